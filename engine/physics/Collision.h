#pragma once
// Passed to OnCollisionEnter: the other side of a new contact, seen from the receiver.
#include <vector>

#include "engine/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Collider& collider;              // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's attached body, if any
    // The other body's velocity minus the receiver's, taken before the step that made the contact.
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0.0f};  // total impulse the solver applied to the receiver in that step

    SceneObject& Other() const;
};

}  // namespace engine
