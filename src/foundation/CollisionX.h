#pragma once
// Averages over the contacts of a collision. Without contacts they are not numbers;
// call them on real contacts only.
#include "engine/Math.h"

namespace engine {
struct Collision;
}

namespace VelmoraTools {

class CollisionX {
public:
    static engine::Vector3 GetAverageNormal(const engine::Collision& collision);
    static engine::Vector3 GetAverageCenter(const engine::Collision& collision);
};

}  // namespace VelmoraTools
