#pragma once
// The shape a collider stands for at a given world scale, in the engine's terms;
// the physics sources turn it into the simulation's own shape.
#include "engine/Math.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f};    // box
    float radius = 0.5f;          // sphere and capsule
    float cylinderLength = 0.0f;  // capsule: the straight part between the caps
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
