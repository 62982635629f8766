#pragma once
// One finger followed by the touch manager from touch-down to release.
#include "engine/Math.h"

namespace VelmoraTools::TouchInput {

struct FingerTouch {
    int id = 0;
    engine::Vector2 current{0.0f};
    engine::Vector2 previous{0.0f};
    engine::Vector2 start{0.0f};
    double holdDuration = 0.0;  // seconds, summed in the clock's own type
    bool isOverUI = false;

    // Movement since the previous processing.
    engine::Vector2 delta() const { return current - previous; }
    // Total displacement since touch-down.
    engine::Vector2 diff() const { return current - start; }
};

}  // namespace VelmoraTools::TouchInput
