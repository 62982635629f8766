#pragma once
// One animated value of a transition: where it stands `elapsed` seconds after the
// transition started, given its own delay and duration. Alpha is clamped to its bounds;
// positions and scales follow the curve past them, so an overshooting curve bounces.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

namespace VelmoraTools::Menus {

class TransitionTrack {
public:
    // The curve's factor at normalised time `t`, or `t` itself without a curve.
    static float Factor(const std::optional<engine::AnimationCurve>& curve, float t) {
        return curve ? curve->Evaluate(t) : t;
    }

    // Normalised time of a track, or nothing before the track has started. Past its end,
    // and for a track of no duration once started, it is 1.
    static std::optional<float> Progress(double elapsed, double delay, double duration) {
        if (elapsed < delay) return std::nullopt;
        if (duration <= 0.0 || elapsed >= delay + duration) return 1.0f;
        return static_cast<float>((elapsed - delay) / duration);
    }

    static float Alpha(float from, float to, float factor) {
        return from + (to - from) * engine::Clamp01(factor);
    }

    template <class V>
    static V Pose(const V& from, const V& to, float factor) {
        return from + (to - from) * factor;
    }

    // A delayed track's value `elapsed` seconds in: nothing before it starts, exactly
    // `to` once it has ended.
    static std::optional<float> AlphaAt(double elapsed, double delay, double duration, float from, float to,
                                        const std::optional<engine::AnimationCurve>& curve) {
        const std::optional<float> t = Progress(elapsed, delay, duration);
        if (!t) return std::nullopt;
        return *t >= 1.0f ? to : Alpha(from, to, Factor(curve, *t));
    }
    template <class V>
    static std::optional<V> PoseAt(double elapsed, double delay, double duration, const V& from, const V& to,
                                   const std::optional<engine::AnimationCurve>& curve) {
        const std::optional<float> t = Progress(elapsed, delay, duration);
        if (!t) return std::nullopt;
        return *t >= 1.0f ? to : Pose(from, to, Factor(curve, *t));
    }
};

}  // namespace VelmoraTools::Menus
