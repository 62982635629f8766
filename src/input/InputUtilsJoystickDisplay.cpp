/*
 * The joystick's events drive the panel: touch-down places the ring and fades it in, a changed
 * value moves the knob, and release fades the panel out. OnStart makes these subscriptions and
 * leaves the group transparent. Both fades share one task handle, and each stops the previous task
 * before starting its own.
 */
#include "input/InputUtilsJoystickDisplay.h"

#include "foundation/Tool.h"
#include "input/Joystick.h"

namespace InputUtils {

using engine::Vector2;

void JoystickDisplay::OnStart() {
    if (!_joystick) _joystick = Joystick::Instance();
    if (Joystick* joystick = _joystick.Get()) {
        joystick->OnJoystickDown.Add(this, &JoystickDisplay::JoystickDown);
        joystick->OnInputChanged.Add(this, &JoystickDisplay::SetInput);
        joystick->OnJoystickUp.Add(this, &JoystickDisplay::JoystickUp);
    }
    if (engine::WidgetGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksTouches(false);
    }
    SetVisible(_startsVisible);
}

void JoystickDisplay::SetVisible(bool visible) {
    // The flag starts false, so a display authored as hidden returns here from OnStart.
    if (visible == _visible) return;
    _visible = visible;
    const Joystick* joystick = _joystick.Get();
    // With the stick off only the flag changes; the next touch-down reads it through Show.
    if (joystick == nullptr || !joystick->IsOn()) return;
    if (visible) {
        Show();
    } else {
        Hide();
    }
}

float JoystickDisplay::Radius() const {
    const engine::LayoutRect* border = _border.Get();
    // A ring 200 units wide with a limit of 1 lets the knob travel 100 units from its rest
    // position.
    return border != nullptr ? _stickLimit * border->Rect().width * 0.5f : 0.0f;
}

void JoystickDisplay::Show() {
    StopTask(_transitioner);
    if (!_visible || !_canvasGroup) return;
    _transitioner = StartTask(WexTools::Tool::FadeIn(*_canvasGroup, FADE_IN_DURATION));
}

void JoystickDisplay::Hide() {
    StopTask(_transitioner);
    if (!_canvasGroup) return;
    _transitioner = StartTask(WexTools::Tool::FadeOut(*_canvasGroup, FADE_OUT_DURATION));
}

void JoystickDisplay::JoystickDown() {
    _targetInput = Vector2(0.0f);
    const Joystick* joystick = _joystick.Get();
    const Vector2 scale = PanelScale();
    // A panel squashed to nothing has no place for the ring; it stays where it was.
    if (engine::LayoutRect* border = _border.Get();
        border != nullptr && joystick != nullptr && scale.x > engine::EPSILON && scale.y > engine::EPSILON) {
        // The origin is in pixels and the anchored position in panel units: (300, 200) at scale 2
        // becomes (150, 100).
        border->SetAnchoredPosition(joystick->Origin() / scale);
    }
    Show();
}

void JoystickDisplay::JoystickUp() {
    _targetInput = Vector2(0.0f);
    Hide();
}

void JoystickDisplay::SetInput(Vector2 input) {
    _targetInput = input;
    // The radius is read on each change, so a resized ring takes effect with the next value.
    if (engine::LayoutRect* stick = _stick.Get()) stick->SetAnchoredPosition(input * Radius());
}

Vector2 JoystickDisplay::PanelScale() const {
    const engine::UiLayoutFrame frame = engine::LayoutRect::FrameOf(Owner());
    // The length of a matrix column is the scale along that axis, even when the panel is rotated.
    return {glm::length(glm::vec2(frame.toSurface[0])), glm::length(glm::vec2(frame.toSurface[1]))};
}

}  // namespace InputUtils
