/*
 * Each ramp notes its starting value and the clock, recomputes the value once a frame from the
 * share of time elapsed, and sets the exact target at the end. The four fade entry points differ
 * only in target alpha and end callback, and all run through Fading. Fades follow the scaled game
 * clock, the time scale ramp the real one.
 */
#include "foundation/Tool.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace WexTools {

engine::Task Tool::ActionIn(float delay, std::function<void()> action) {
    co_await engine::Wait(delay);
    if (action) action();
}

engine::Task Tool::FadeIn(engine::WidgetGroup& group, float duration, Curve curve) {
    return Fading(engine::Ref<engine::WidgetGroup>(group), 1.0f, duration, std::move(curve), {});
}

engine::Task Tool::FadeIn(engine::WidgetGroup& group, float duration, Curve curve,
                          std::function<void()> onEnd) {
    return Fading(engine::Ref<engine::WidgetGroup>(group), 1.0f, duration, std::move(curve),
                  std::move(onEnd));
}

engine::Task Tool::FadeOut(engine::WidgetGroup& group, float duration, Curve curve) {
    return Fading(engine::Ref<engine::WidgetGroup>(group), 0.0f, duration, std::move(curve), {});
}

engine::Task Tool::FadeOut(engine::WidgetGroup& group, float duration, Curve curve,
                           std::function<void()> onEnd) {
    return Fading(engine::Ref<engine::WidgetGroup>(group), 0.0f, duration, std::move(curve),
                  std::move(onEnd));
}

// The arguments come by value because a coroutine keeps its own copies across suspensions; a
// reference could outlive what it names.
engine::Task Tool::Fading(engine::Ref<engine::WidgetGroup> group, float targetAlpha, float duration,
                          Curve curve, std::function<void()> onEnd) {
    engine::World* world = engine::World::Current();
    // With no world or no group the task ends here and onEnd is not called.
    if (world == nullptr || !group) co_return;
    const double startTime = world->GetTime().GameTime();
    const float startAlpha = group->Alpha();
    // A half-visible group takes half the time.
    const float effective = std::fabs(targetAlpha - startAlpha) * duration;
    for (;;) {
        const double now = world->GetTime().GameTime();
        // A group already at its target gives an effective time of 0, so the loop ends here,
        // before the division by it.
        if (!(now < startTime + effective)) break;
        float t = static_cast<float>((now - startTime) / effective);
        if (curve) t = curve->Evaluate(t);
        // Clamped after the curve, so one that overshoots to 1.2 still stops at the target alpha.
        group->SetAlpha(engine::LerpUnclamped(startAlpha, targetAlpha, engine::Clamp01(t)));
        co_await engine::NextFrame();
        if (!group) co_return;  // the group went away with its object
    }
    group->SetAlpha(targetAlpha);
    if (onEnd) onEnd();
}

engine::Task Tool::TimeScaling(float target, float inTime, Curve curve) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) co_return;
    engine::Time& time = world->GetTime();
    const double startScale = time.TimeScale();
    const double startTime = time.RealTime();  // unscaled, so the ramp does not slow itself
    for (;;) {
        const double now = time.RealTime();
        if (!(now < startTime + inTime)) break;
        float t = static_cast<float>((now - startTime) / inTime);
        if (curve) t = curve->Evaluate(t);
        time.SetTimeScale(engine::LerpUnclamped(static_cast<float>(startScale), target, engine::Clamp01(t)));
        co_await engine::NextFrame();
    }
    // This is the whole effect when inTime is 0 or less, as the loop then sets no scale.
    time.SetTimeScale(target);
}

std::string Tool::GetTimeString(float time) {
    // A negative or undefined duration reads as nothing left rather than "0:0-5".
    if (!(time > 0.0f)) time = 0.0f;
    // Rounded up before the split, so the carry reaches the minutes: 59.2 becomes 60, then 1 and
    // 0, giving "1:00".
    const int64_t whole = static_cast<int64_t>(std::ceil(static_cast<double>(time)));
    const int64_t seconds = whole % 60;
    const int64_t minutes = whole / 60;
    if (seconds == 0) return fmt::format("{0}:00", minutes);
    return fmt::format("{0}:{1:02}", minutes, seconds);
}

}  // namespace WexTools
