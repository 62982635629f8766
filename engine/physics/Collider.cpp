/*
 * Ties a collider's lifetime to the physics system: enabling registers it, while disabling,
 * destroying or destructing takes it out. A non-null m_system marks membership, and the other
 * methods test it before touching physics state. Shape edits are only queued, so the queries bring
 * the physics world up to date before they read it.
 */
#include "engine/physics/Collider.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBackend.h"

namespace engine {

// The runtime links keep their null defaults; copying them would make the copy's destructor
// unregister a collider that was never registered.
Collider::Collider(const Collider& other)
    : Component(other), m_isTrigger(other.m_isTrigger), m_center(other.m_center) {}

Collider::~Collider() {
    Unregister();
}

void Collider::SetTrigger(bool isTrigger) {
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    m_center = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (m_system == nullptr) return nullptr;
    // Has to precede the read, because queued changes may still alter which body the collider
    // belongs to.
    m_system->m_backend->Flush();
    return m_attached;
}

void Collider::Bounds(Vector3& min, Vector3& max) const {
    min = max = GetTransform().Position();
    if (m_system == nullptr) return;
    m_system->SyncTransforms();
    if (m_body == nullptr) return;
    const btCollisionObject& object = *m_body->object;
    btVector3 low, high;
    if (const auto* compound = dynamic_cast<const btCompoundShape*>(object.getCollisionShape())) {
        // Child shapes are matched by index, so colliders and the compound's children must keep
        // the same order.
        for (size_t i = 0; i < m_body->colliders.size(); ++i) {
            if (m_body->colliders[i] != this) continue;
            const int child = static_cast<int>(i);
            compound->getChildShape(child)->getAabb(
                object.getWorldTransform() * compound->getChildTransform(child), low, high);
        }
    } else {
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    }
    min = FromBullet(low);
    max = FromBullet(high);
}

void Collider::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    m_system = &system;
    system.Register(*this);
}

void Collider::OnDisable() {
    Unregister();
}

void Collider::OnDestroy() {
    Unregister();
}

void Collider::ShapeChanged() {
    if (m_system == nullptr) return;
    // Queued, not only flagged: a flagged collider left off the queue would never be
    // rebuilt and would be dropped from its body's shape.
    m_system->m_backend->NeedsAssign(*this);
}

// Clearing m_system makes repeat calls do nothing, as when OnDisable is followed by the
// destructor.
void Collider::Unregister() {
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
    m_body = nullptr;
    m_attached = nullptr;
}

}  // namespace engine
