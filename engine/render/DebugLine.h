#pragma once
// A world-space line segment the renderer draws on top of the scene (debug views).
#include "engine/Math.h"

namespace engine {

struct DebugLine {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Color color = Colors::White;
};

}  // namespace engine
