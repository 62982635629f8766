/*
 * Registers a joint with the physics system while it is enabled and withdraws it on disable,
 * destroy or destruction.
 */
#include "engine/physics/Joint.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Registration, constraint, rest frame and broken flag start at their defaults, so the copy shares
// no constraint with the original.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      useConnectedAnchor(other.useConnectedAnchor),
      connectedAnchor(other.connectedAnchor),
      enableCollision(other.enableCollision),
      breakForce(other.breakForce) {}

Joint::~Joint() {
    Unregister();
}

void Joint::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    m_system = &system;
    system.Register(*this);
}

void Joint::OnDisable() {
    Unregister();
}

void Joint::OnDestroy() {
    Unregister();
}

void Joint::Unregister() {
    // Null means not registered, which lets several teardown paths call this in turn.
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
}

}  // namespace engine
