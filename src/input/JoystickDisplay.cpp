/*
 * Notifications from the manager call Show and Hide, and the physics step moves the knob while
 * _isShowing holds. Show raises that flag at once, but with a group to fade it falls only when the
 * fade-out ends, so the knob keeps easing as the panel disappears. _isVisible is a separate
 * permission that Show checks first.
 */
#include "input/JoystickDisplay.h"

#include "engine/render/Screen.h"
#include "foundation/Tool.h"
#include "input/InputManager.h"

namespace freefall {

using engine::Vector2;
using engine::Vector3;

void JoystickDisplay::OnStart() {
    if (!_inputManager) _inputManager = InputUtils::InputManager::Instance();
    if (engine::WidgetGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    if (InputUtils::InputManager* manager = _inputManager.Get()) {
        manager->AddActionOnJoystickOn(this, &JoystickDisplay::Show);
        manager->AddActionOnJoystickOff(this, &JoystickDisplay::Hide);
    }
    // Control mode does not wait for a touch, so it is shown from the start.
    if (_displayMode == DisplayMode::Control) Show();
}

void JoystickDisplay::OnPhysicsStep() {
    if (_isShowing) SetJoystickPosition();
}

void JoystickDisplay::Show() {
    if (!_isVisible || _displayMode == DisplayMode::None) return;
    if (_displayMode == DisplayMode::Joystick) ShowJoystick();
    _isShowing = true;
    // A fade-out still running has to go first, or its end callback would clear _isShowing under
    // the new fade-in.
    StopTask(_fader);
    if (_canvasGroup) _fader = StartTask(WexTools::Tool::FadeIn(*_canvasGroup, _fadeDuration, _fadeCurve));
}

void JoystickDisplay::ShowJoystick() {
    if (engine::LayoutRect* display = _displayTransform.Get()) {
        const Vector3 origin = GetJoystickOrigin();
        display->SetAnchoredPosition(Vector2(origin.x, origin.y));
    }
}

void JoystickDisplay::Hide() {
    StopTask(_fader);
    // Without a group there is no fade whose end could lower the flag, so it is lowered here.
    if (!_canvasGroup) {
        _isShowing = false;
        return;
    }
    _fader = StartTask(
        WexTools::Tool::FadeOut(*_canvasGroup, _fadeDuration, _fadeCurve, [this] { _isShowing = false; }));
}

void JoystickDisplay::SetVisible(bool onOff) {
    _isVisible = onOff;
    // Repeated from OnStart because this may be called before it has run.
    if (!_inputManager) _inputManager = InputUtils::InputManager::Instance();
    if (!onOff) {
        if (_isShowing) Hide();
        return;
    }
    const InputUtils::InputManager* manager = _inputManager.Get();
    // Permission regained in the middle of a touch shows the display at once instead of waiting
    // for the next touch-down.
    if (!_isShowing && _displayMode == DisplayMode::Joystick && manager != nullptr &&
        manager->JoystickIsOn()) {
        Show();
    }
}

void JoystickDisplay::SetJoystickPosition() {
    const InputUtils::InputManager* manager = _inputManager.Get();
    engine::LayoutRect* knob = _joystickTransform.Get();
    if (manager == nullptr || knob == nullptr) return;
    Vector2 value = _displayMode == DisplayMode::Control ? manager->GetControl() : manager->GetJoystick();
    // Limits the knob to a circle: a value of (1, 1) becomes about (0.71, 0.71), while shorter
    // values keep their length.
    if (glm::length(value) > 1.0f) value = glm::normalize(value);
    // Maps -1..1 to the anchor range 0..1, so (1, 0) becomes (1, 0.5).
    const Vector2 target = value * 0.5f + Vector2(0.5f);
    // With _smoothStick at 0.75 each step covers a quarter of the remaining way: a gap of 1
    // shrinks to 0.75, then 0.5625. A value of 1 or more freezes the knob.
    const float t = engine::Clamp01(1.0f - _smoothStick);
    knob->SetAnchorMin(knob->AnchorMin() + (target - knob->AnchorMin()) * t);
    knob->SetAnchorMax(knob->AnchorMax() + (target - knob->AnchorMax()) * t);
}

Vector3 JoystickDisplay::GetJoystickOrigin() const {
    const InputUtils::InputManager* manager = _inputManager.Get();
    const engine::Canvas* canvas = _canvas.Get();
    if (manager == nullptr) return Vector3(0.0f);
    const Vector2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
    // A missing canvas or a scale of zero or less counts as 1, which keeps the division below
    // valid.
    const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    // The manager's origin is used as a fraction of the screen. On 1000 x 800 at scale 2, (0.75,
    // 0.5) is pixel (750, 400), or (125, 0) from the centre in canvas units.
    const Vector2 origin = (manager->JoystickOrigin() * screen - screen * 0.5f) / scale;
    return {origin.x, origin.y, 0.0f};
}

}  // namespace freefall
