#pragma once
// Two-finger pinch and turn amounts, recomputed from the current frame's touches.
#include "engine/input/Input.h"

namespace VelmoraTools::TouchInput {

class PinchDetector {
public:
    static constexpr float minPinchDistance = 0.1f;
    static constexpr float minTurnAngle = 0.1f;
    static constexpr float pinchTurnRatio = 1.5707964f;

    static inline float pinchDistance = 0.0f;
    static inline float pinchDistanceDelta = 0.0f;
    static inline float turnAngle = 0.0f;
    static inline float turnAngleDelta = 0.0f;

    // Resets the four values, then fills them when exactly two touches exist and one moved.
    static void Calculate(const engine::Input& input);

    // Counter-clockwise degrees from +x of `to` seen from `from`, 0..360.
    static float DirectionAngle(engine::Vector2 from, engine::Vector2 to);
};

}  // namespace VelmoraTools::TouchInput
