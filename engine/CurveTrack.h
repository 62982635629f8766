#pragma once
// One value animated between two ends over time: it starts after `delay`, runs for
// `duration` and follows `curve` (normalised time to factor; without a curve the factor
// is the time itself). A clamped track keeps the factor within 0..1, so it never leaves
// its ends (alphas, volumes); an unclamped one follows an overshooting curve past them
// (a bouncing scale or position). Plain data: whatever plays it keeps its own clock.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

namespace engine {

template <class V>
struct CurveTrack {
    V from{};
    V to{};
    double delay = 0.0;
    double duration = 0.0;
    std::optional<AnimationCurve> curve;
    bool clamped = false;

    double End() const { return delay + duration; }

    // Normalised time `elapsed` seconds after the start, or nothing before the track has
    // started. Past its end, and for a track of no duration once started, it is 1.
    std::optional<float> Progress(double elapsed) const {
        if (elapsed < delay) return std::nullopt;
        if (duration <= 0.0 || elapsed >= End()) return 1.0f;
        return static_cast<float>((elapsed - delay) / duration);
    }

    float Factor(float t) const {
        const float factor = curve ? curve->Evaluate(t) : t;
        return clamped ? Clamp01(factor) : factor;
    }

    // The value at normalised time `t`; exactly `to` from 1 on.
    V Evaluate(float t) const {
        if (t >= 1.0f) return to;
        return from + (to - from) * Factor(t);
    }

    // The value `elapsed` seconds after the start: nothing before the track starts.
    std::optional<V> At(double elapsed) const {
        const std::optional<float> t = Progress(elapsed);
        if (!t) return std::nullopt;
        return Evaluate(*t);
    }
};

}  // namespace engine
