/*
 * Sums a vector over the contacts and divides by their count; the normal is then scaled back to
 * unit length.
 */
#include "foundation/CollisionX.h"

#include "engine/physics/Collision.h"

namespace VelmoraTools {

engine::Vector3 CollisionX::GetAverageNormal(const engine::Collision& collision) {
    engine::Vector3 sum(0.0f);
    for (const engine::ContactPoint& contact : collision.contacts) sum += contact.normal;
    // Averaging shortens the vector: (1,0,0) and (0,1,0) give (0.5,0.5,0), about 0.71 long, hence
    // the normalize.
    return glm::normalize(sum / static_cast<float>(collision.contacts.size()));
}

engine::Vector3 CollisionX::GetAverageCenter(const engine::Collision& collision) {
    engine::Vector3 sum(0.0f);
    for (const engine::ContactPoint& contact : collision.contacts) sum += contact.point;
    return sum / static_cast<float>(collision.contacts.size());
}

}  // namespace VelmoraTools
