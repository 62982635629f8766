#pragma once
// Small resumable tasks for components to start on themselves: fading a widget
// group, easing the global time scale, a delayed action, and a minutes:seconds text.
// Each operation only makes the task: start it with StartTask and keep the handle,
// so that a running fade can be stopped before the opposite one starts. A stopped
// task leaves its target at the value it last set.
#include <functional>
#include <optional>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/WidgetGroup.h"

namespace WexTools {

class Tool {
public:
    using Curve = std::optional<engine::AnimationCurve>;

    // Waits `delay` seconds of game time, then calls `action` (if any).
    static engine::Task ActionIn(float delay, std::function<void()> action);

    // Brings the group's alpha to 1 over `duration` game seconds, shortened by the
    // alpha it already has; `curve` (if any) reshapes the progress.
    static engine::Task FadeIn(engine::WidgetGroup& group, float duration, Curve curve = std::nullopt);
    static engine::Task FadeIn(engine::WidgetGroup& group, float duration, Curve curve,
                               std::function<void()> onEnd);
    // Brings the group's alpha to 0, shortened likewise.
    static engine::Task FadeOut(engine::WidgetGroup& group, float duration, Curve curve = std::nullopt);
    static engine::Task FadeOut(engine::WidgetGroup& group, float duration, Curve curve,
                                std::function<void()> onEnd);

    // Eases the global time scale to `target` over `inTime` seconds of real time.
    static engine::Task TimeScaling(float target, float inTime, Curve curve = std::nullopt);

    // "m:ss" of the time rounded up to whole seconds ("0:06" for 5.2, "10:00" for 600).
    static std::string GetTimeString(float time);

private:
    static engine::Task Fading(engine::Ref<engine::WidgetGroup> group, float targetAlpha, float duration,
                               Curve curve, std::function<void()> onEnd);
};

}  // namespace WexTools
