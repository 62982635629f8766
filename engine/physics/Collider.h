#pragma once
// Base of the collision shapes. A collider joins the physics world while it is
// enabled on a running object. With a Rigidbody on its object or an ancestor it
// becomes part of that body; without one it is a static collider that follows
// its transform when moved.
//
// Triggers report OnTriggerEnter/OnTriggerExit and never push anything. Disabling
// or destroying a collider that is inside a trigger sends no OnTriggerExit to
// either side; enabling it again while still overlapping sends a new enter.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct PhysicsBody;
struct PhysicsBackend;
class ContactTracker;

class Collider : public Component {
public:
    Collider() = default;
    // Copies authored fields only: the copy joins the physics world on its own when enabled.
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);
    // Centre of the shape in the object's local space.
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);

    // Enabled on a running object and so part of the physics world.
    bool InPhysicsWorld() const { return m_system != nullptr; }
    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned box around the shape (empty at the object's position
    // while the collider is not in the physics world).
    void Bounds(Vector3& min, Vector3& max) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Call after changing a shape field so that the physics world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend struct PhysicsBackend;
    friend class ContactTracker;
    friend class Physics;
    // The collider's shape at this world scale, centre not applied.
    virtual ColliderShape ShapeAt(const Vector3& scale) const = 0;
    void Unregister();

    bool m_isTrigger = false;
    Vector3 m_center{0.0f};

    // Runtime links, owned by the physics system.
    PhysicsSystem* m_system = nullptr;
    PhysicsBody* m_body = nullptr;
    Rigidbody* m_attached = nullptr;
    bool m_needsAssign = false;
    size_t m_slot = 0;  // in the physics system's registry
};

}  // namespace engine
