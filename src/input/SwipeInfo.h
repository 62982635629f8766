#pragma once
// The swipe of the finger that went down last; one record reused for every touch.
#include <cstdint>

#include "engine/Math.h"

namespace VelmoraTools::TouchInput {

struct SwipeInfo {
    enum class Direction : int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

    int id = 0;
    engine::Vector2 start{0.0f};
    engine::Vector2 end{0.0f};
    float angle = 0.0f;   // degrees clockwise from up: up 0, right 90, down 180, left 270
    float length = 0.0f;  // pixels
    Direction direction = Direction::UP;
    bool started = false;
    bool ended = false;
    bool cancelled = false;

    void Start(int fingerId, engine::Vector2 position);
    void End(engine::Vector2 position);
    void Cancel();
    float Angle() const;
    float Length() const;

    static Direction DirectionOf(float angleDegrees);
    static const char* ToString(Direction direction);
};

}  // namespace VelmoraTools::TouchInput
