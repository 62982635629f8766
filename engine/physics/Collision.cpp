/*
 * Finds the other object of a collision through its collider's owner.
 */
#include "engine/physics/Collision.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject& Collision::Other() const {
    return collider.Owner();
}

}  // namespace engine
