/*
 * Keeps a finger's press and release points and turns them into an angle, a length and one of four
 * directions. Start opens the record, and End or Cancel closes it; length and direction change
 * only in End, so until then they hold older values.
 */
#include "input/SwipeInfo.h"

#include <cmath>

namespace VelmoraTools::TouchInput {

void SwipeInfo::Start(int fingerId, engine::Vector2 position) {
    id = fingerId;
    start = position;
    end = position;
    started = true;
    ended = false;
    cancelled = false;
}

// Leaves cancelled as it was, so a release that follows Cancel, and is measured from the zeroed
// start, can still be told apart.
void SwipeInfo::End(engine::Vector2 position) {
    started = false;
    ended = true;
    end = position;
    angle = Angle();
    length = Length();
    direction = DirectionOf(angle);
}

void SwipeInfo::Cancel() {
    started = false;
    start = engine::Vector2(0.0f);
    end = engine::Vector2(0.0f);
    ended = false;
    cancelled = true;
    angle = 0.0f;
}

float SwipeInfo::Angle() const {
    // In double through atan2, so diagonals land on the 45-degree boundaries exactly.
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    if (dx * dx + dy * dy < 1e-12) return 0.0f;
    // Measured from up, with fabs keeping it within 0 to 180; leftward swipes are then mirrored,
    // so a move of (-10, 0) gives 90 here and returns 270.
    const double fromUp = std::atan2(std::fabs(dx), dy) * (180.0 / 3.14159265358979323846);
    const float unsignedAngle = static_cast<float>(fromUp);
    return end.x < start.x ? 360.0f - unsignedAngle : unsignedAngle;
}

float SwipeInfo::Length() const {
    return glm::distance(start, end);
}

SwipeInfo::Direction SwipeInfo::DirectionOf(float angleDegrees) {
    // UP spans the wrap at 0, hence the "or"; 45 already counts as RIGHT and 315 as UP.
    if (angleDegrees >= 315.0f || angleDegrees < 45.0f) return Direction::UP;
    if (angleDegrees < 135.0f) return Direction::RIGHT;
    if (angleDegrees < 225.0f) return Direction::DOWN;
    return Direction::LEFT;
}

const char* SwipeInfo::ToString(Direction direction) {
    switch (direction) {
        case Direction::UP:
            return "UP";
        case Direction::RIGHT:
            return "RIGHT";
        case Direction::DOWN:
            return "DOWN";
        case Direction::LEFT:
            return "LEFT";
    }
    return "UP";
}

}  // namespace VelmoraTools::TouchInput
