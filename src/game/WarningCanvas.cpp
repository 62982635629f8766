/*
 * Runs the sign's blink as one task that Show starts and Hide winds down through a shared flag.
 * Hide stops nothing itself: the task reads the flag between its steps, and a fade-in reads it on
 * each physics step. Fades write the group's alpha, and Opacity reads it back so that a fade-out
 * can begin from there.
 */
#include "game/WarningCanvas.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/WidgetGroup.h"

namespace freefall {

void WarningCanvas::Show() {
    if (_isShowing) return;
    _isShowing = true;
    // A blink hidden a moment ago may still be fading out; left running, it would find the flag
    // set again and carry on beside the new one.
    StopTask(_shower);
    _shower = StartTask(Blinking());
}

void WarningCanvas::Hide() {
    _isShowing = false;
}

float WarningCanvas::Opacity() const {
    const engine::WidgetGroup* group = _group.Get();
    if (group == nullptr) group = GetComponent<engine::WidgetGroup>();
    return group != nullptr ? group->Alpha() : 0.0f;
}

void WarningCanvas::OnPhysicsStep() {
    if (_isShowing) GetTransform().SetRotation(engine::FromToRotation(engine::Vec3::Up, _align));
}

engine::Task WarningCanvas::Blinking() {
    while (_isShowing) {
        SetOpacity(0.0f);
        co_await Fading(0.0f, 1.0f, true);
        if (_isShowing) {
            SetOpacity(1.0f);
            co_await engine::Wait(_stayDuration);
        }
        // From where the fade-in got to when hidden early: no flash to full opacity.
        co_await Fading(Opacity(), 0.0f, false);
        SetOpacity(0.0f);
        if (!_isShowing) co_return;
        co_await engine::Wait(_hideDuration);
    }
}

engine::Task WarningCanvas::Fading(float from, float to, bool whileShowing) {
    const engine::Time& time = GetWorld().GetTime();
    const double startedAt = time.GameTime();
    while (!whileShowing || _isShowing) {
        const double elapsed = time.GameTime() - startedAt;
        // Breaks before `to` is written, so Blinking sets the end values itself. With a 0.5 s
        // fade, 0.2 s in gives t = 0.4.
        if (elapsed >= _fadeDuration) break;
        const float t =
            _fadeDuration > 0.0f ? engine::Clamp01(static_cast<float>(elapsed / _fadeDuration)) : 1.0f;
        SetOpacity(from + (to - from) * t);
        co_await engine::NextPhysicsStep();
    }
}

engine::WidgetGroup* WarningCanvas::Group() {
    if (!_groupLookedUp) {
        // Set before the lookup, so a missing group is searched for and logged once.
        _groupLookedUp = true;
        _group = GetComponent<engine::WidgetGroup>();
        if (!_group)
            engine::Log::Warning("[WarningCanvas] '{0}' has no widget group to fade", Owner().Name());
    }
    return _group.Get();
}

void WarningCanvas::SetOpacity(float opacity) {
    if (engine::WidgetGroup* group = Group()) group->SetAlpha(opacity);
}

}  // namespace freefall
