/*
 * Compares the distance and direction between two touches with those of the previous positions,
 * which are rebuilt from each touch's deltaPosition. No history is kept between calls, but the
 * results stay until the next call, so Calculate has to run every frame. Pinch and turn have
 * separate thresholds, and either can be zeroed while the other is reported.
 */
#include "input/PinchDetector.h"

#include <cmath>

#include "engine/Math.h"

namespace VelmoraTools::TouchInput {

float PinchDetector::DirectionAngle(engine::Vector2 from, engine::Vector2 to) {
    const engine::Vector2 d = to - from;
    // Coincident points have no direction and count as angle 0.
    if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
    const float unsignedAngle =
        static_cast<float>(std::atan2(std::fabs(static_cast<double>(d.y)), static_cast<double>(d.x)) *
                           (180.0 / 3.14159265358979323846));
    // The absolute y gives 0..180, and points below are mirrored: straight down measures 90 and
    // becomes 270.
    return to.y < from.y ? 360.0f - unsignedAngle : unsignedAngle;
}

void PinchDetector::Calculate(const engine::Input& input) {
    pinchDistance = pinchDistanceDelta = turnAngle = turnAngleDelta = 0.0f;
    if (input.TouchCount() != 2) return;
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    const bool moved = first.phase == engine::TouchPhase::Moved || second.phase == engine::TouchPhase::Moved;
    if (!moved) return;

    const engine::Vector2 firstPrevious = first.position - first.deltaPosition;
    const engine::Vector2 secondPrevious = second.position - second.deltaPosition;

    pinchDistance = glm::distance(first.position, second.position);
    pinchDistanceDelta = pinchDistance - glm::distance(firstPrevious, secondPrevious);
    if (std::fabs(pinchDistanceDelta) <= minPinchDistance) {
        pinchDistance = 0.0f;
        pinchDistanceDelta = 0.0f;
    }

    turnAngle = DirectionAngle(first.position, second.position);
    const float previousAngle = DirectionAngle(firstPrevious, secondPrevious);
    // Angles wrap at 360, so plain subtraction would read a turn from 350 to 10 as -340.
    turnAngleDelta = engine::DeltaAngle(previousAngle, turnAngle);
    if (std::fabs(turnAngleDelta) > minTurnAngle) {
        // Only the delta is scaled, after the threshold test; turnAngle stays in degrees.
        turnAngleDelta *= pinchTurnRatio;
    } else {
        turnAngle = 0.0f;
        turnAngleDelta = 0.0f;
    }
}

}  // namespace VelmoraTools::TouchInput
