#pragma once
// One hit on a character: how much damage, where it landed, and how hard the body
// is pushed if the hit kills it. Passed by value, so each listener has its own copy.
#include "engine/Math.h"

namespace freefall {

struct HitData {
    float Damage = 0.0f;
    engine::Vector3 Position{0.0f};  // world point of the hit
    float Impulse = 0.0f;            // push given to the ragdoll on death

    HitData() = default;
    HitData(const engine::Vector3& position, float damage, float impulse)
        : Damage(damage), Position(position), Impulse(impulse) {}
};

}  // namespace freefall
