#pragma once
// One point of contact between two colliders, seen from the receiving side.
#include "engine/Math.h"

namespace engine {

struct ContactPoint {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};     // points from the other collider towards the receiver
    float separation = 0.0f;  // negative while penetrating
};

}  // namespace engine
