#pragma once
// What the joystick and the swipe share: the curve-shaped value of a drag or a speed,
// and the linear return to zero after release.
#include "engine/AnimationCurve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace InputUtils {

class StickResponse {
public:
    // Along `v` with the strength `curve`(clamp01(|v| / fullLength)); zero when `v` is
    // vanishingly small. A full length of zero or less gives any movement full deflection.
    static engine::Vector2 Shape(engine::Vector2 v, float fullLength, const engine::AnimationCurve& curve);

    // Brings `value` from where it is to zero over `duration` seconds of game time: each frame
    // the value falls linearly and is announced, and so is the final zero. Started by the
    // component that owns `value` and `onChanged`, so both outlive it.
    static engine::Task ReturningToZero(engine::Vector2& value, float duration,
                                        engine::Event<engine::Vector2>& onChanged);
};

}  // namespace InputUtils
