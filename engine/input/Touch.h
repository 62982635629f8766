#pragma once
// One finger as seen during one frame. Positions are in pixels with the origin at
// the bottom-left of the screen.
#include "engine/Math.h"
#include "engine/input/TouchPhase.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    // Position on the touch's first frame.
    Vector2 startPosition{0.0f, 0.0f};
    // position - last frame's position (zero on the frame the touch began).
    Vector2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::Began;
    // Quick taps of the same finger near the same place count up from 1.
    int tapCount = 1;
    // Real time of the frame in which the touch was last updated.
    double time = 0.0;
};

}  // namespace engine
