#pragma once
// A body moved by the physics simulation. It gathers the colliders of its object
// and of descendants that have no Rigidbody of their own. Dynamic bodies write
// their pose back to the transform after every physics step; kinematic bodies
// follow their transform or MovePosition/MoveRotation and push dynamic bodies.
//
// A body whose colliders are all triggers carries them itself, touching nothing.
// Disabling a body (a pooled copy going back) takes it out of the simulation but
// keeps it built; enabling it again puts it back at the transform's pose.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsSystem;
struct PhysicsBody;
struct PhysicsBackend;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // Copies authored fields only (mass, drag, flags, constraints).
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return m_mass; }
    // Must be above zero; other values are logged and ignored.
    void SetMass(float mass);
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    // Linear and angular damping per second; negative values are clamped to zero.
    float Drag() const { return m_drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    // When off the body still moves but touches nothing and reports no contacts.
    bool DetectCollisions() const { return m_detectCollisions; }
    void SetDetectCollisions(bool detect);
    RigidbodyConstraints Constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // No force beyond `radius`; inside it, force x (1 - distance / radius) along the
    // direction from the centre to the body. `upwardsModifier` lowers the centre used
    // for the direction, lifting bodies more.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to this pose at the next physics step (kinematic bodies sweep
    // there and push what is in the way; dynamic ones are placed there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Recomputes the inertia from the colliders and the mass.
    void ResetInertiaTensor();
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Pose of the object as simulated (the transform outside physics steps).
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 WorldCenterOfMass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsBackend;
    PhysicsBody* LiveBody() const;
    void Unregister();
    void PropertiesChanged();

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_detectCollisions = true;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;

    // Runtime state, owned by the physics system.
    PhysicsSystem* m_system = nullptr;
    PhysicsBody* m_body = nullptr;
    bool m_needsRebuild = false;
    std::optional<Vector3> m_pendingPosition;
    std::optional<Quaternion> m_pendingRotation;
    // Velocities set before the body joins the world are applied when it does.
    Vector3 m_startVelocity{0.0f};
    Vector3 m_startAngularVelocity{0.0f};
    size_t m_slot = 0;  // in the physics system's registry
    // Where the body waits while this component is disabled (see PhysicsBody::parked).
    PhysicsBackend* m_parkedIn = nullptr;
};

}  // namespace engine
