/*
 * Settings live in the component's fields and reach a Bullet body only while the component is
 * registered with a PhysicsSystem, from OnEnable until it is disabled or destroyed. Calls that
 * touch the body get it through LiveBody, which flushes the backend's queued work first. Mass and
 * kinematic changes request a rebuild, while drag, gravity and constraints are applied to the
 * existing body. Without a live body, velocities are held as start values, poses come from the
 * Transform, and forces are skipped with a warning.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBackend.h"

namespace engine {

// Copies settings only. The system, the Bullet body and the velocities are not taken over, so a
// copy never shares its source's body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      m_mass(other.m_mass),
      m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag),
      m_useGravity(other.m_useGravity),
      m_isKinematic(other.m_isKinematic),
      m_detectCollisions(other.m_detectCollisions),
      m_constraints(other.m_constraints) {}

// Unregister has to come first: it parks the body, and the discard then drops it. In the other
// order, a body parked by Unregister would be left behind.
Rigidbody::~Rigidbody() {
    Unregister();
    if (m_parkedIn != nullptr) m_parkedIn->DiscardParked(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    // A non-null m_system doubles as the mark of being registered, which the other methods test.
    m_system = &system;
    system.Register(*this);
}

void Rigidbody::OnDisable() {
    Unregister();
}

void Rigidbody::OnDestroy() {
    Unregister();
    if (m_parkedIn != nullptr) m_parkedIn->DiscardParked(*this);
}

void Rigidbody::Unregister() {
    // Makes repeated calls harmless, as when OnDisable, OnDestroy and the destructor follow one
    // another.
    if (m_system == nullptr) return;
    // The body stays parked for the next enable (m_body kept, m_parkedIn set).
    m_system->Unregister(*this);
    m_system = nullptr;
}

// Null when not registered, so callers must test the result. m_body is read after the flush
// because queued work may change it.
PhysicsBody* Rigidbody::LiveBody() const {
    if (m_system == nullptr) return nullptr;
    m_system->m_backend->Flush();
    return m_body;
}

// Does not flush. With no body yet, the new value simply stays in its field.
void Rigidbody::PropertiesChanged() {
    if (m_system != nullptr && m_body != nullptr) m_system->m_backend->ApplyBodySettings(*this);
}

// Zero, negative, infinite and NaN masses are refused and the old mass is kept. Bullet's inertia
// depends on mass as well as shape, hence a rebuild and not just ApplyBodySettings.
void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody '{0}': mass {1} must be above zero; kept {2}", Owner().Name(), mass, m_mass);
        return;
    }
    m_mass = mass;
    if (m_system != nullptr) m_system->m_backend->RequestRebuild(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same state again costs no rebuild.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // Kinematic and dynamic bodies pair differently, so the body re-enters the world.
    if (m_system != nullptr) m_system->m_backend->RequestRebuild(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    PropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag is stored as 0.
    m_drag = std::max(drag, 0.0f);
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    m_angularDrag = std::max(angularDrag, 0.0f);
    PropertiesChanged();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    m_detectCollisions = detect;
    // Bullet skips collision between two bodies when neither is active, so a sleeping body is
    // woken for the change to be noticed.
    if (PhysicsBody* body = LiveBody()) body->Rigid()->activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    PropertiesChanged();
}

Vector3 Rigidbody::Velocity() const {
    if (PhysicsBody* body = LiveBody()) return FromBullet(body->Rigid()->getLinearVelocity());
    return m_startVelocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (PhysicsBody* body = LiveBody()) {
        body->Rigid()->setLinearVelocity(ToBullet(velocity));
        // Bullet's velocity setters do not wake a body by themselves, and a sleeping one would not
        // move.
        body->Rigid()->activate(true);
    } else {
        m_startVelocity = velocity;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (PhysicsBody* body = LiveBody()) return FromBullet(body->Rigid()->getAngularVelocity());
    return m_startAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (PhysicsBody* body = LiveBody()) {
        body->Rigid()->setAngularVelocity(ToBullet(angularVelocity));
        body->Rigid()->activate(true);
    } else {
        m_startAngularVelocity = angularVelocity;
    }
}

namespace {
// The dynamic Bullet body forces act on, or null (kinematic bodies ignore forces).
btRigidBody* ForceTarget(const Rigidbody& rigidbody, PhysicsBody* body, const char* operation) {
    // A missing body is worth a warning; a kinematic one is skipped silently, since that is its
    // normal behaviour.
    if (body == nullptr) {
        Log::Warning("Rigidbody '{0}': {1} needs the body in the physics world; skipped",
                     rigidbody.Owner().Name(), operation);
        return nullptr;
    }
    if (rigidbody.IsKinematic()) return nullptr;
    btRigidBody* rigid = body->Rigid();
    rigid->activate(true);
    return rigid;
}
}  // namespace

// Bullet divides by mass, so the mass-independent modes multiply by it first. For a mass of 2, an
// Acceleration of 3 becomes a force of 6, adding 0.06 to the speed over a 0.02 second step.
// Impulses change the speed at once: 8 on a mass of 4 adds 2.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* rigid = ForceTarget(*this, LiveBody(), "AddForce");
    if (rigid == nullptr) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            rigid->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rigid->applyCentralForce(f * m_mass);
            break;
        case ForceMode::Impulse:
            rigid->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rigid->applyCentralImpulse(f * m_mass);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // The local axes are those of the Transform, not of the Bullet pose that Rotation reads.
    AddForce(GetTransform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    btRigidBody* rigid = ForceTarget(*this, LiveBody(), "AddForceAtPosition");
    if (rigid == nullptr) return;
    const btVector3 f = ToBullet(force);
    // Bullet expects the point relative to the centre of mass, in world axes. A point at (1, 2, 0)
    // with the centre at (1, 1, 0) gives an arm of (0, 1, 0); a zero arm causes no spin.
    const btVector3 arm = ToBullet(worldPosition) - rigid->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rigid->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rigid->applyForce(f * m_mass, arm);
            break;
        case ForceMode::Impulse:
            rigid->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rigid->applyImpulse(f * m_mass, arm);
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* rigid = ForceTarget(*this, LiveBody(), "AddTorque");
    if (rigid == nullptr) return;
    const btVector3 t = ToBullet(torque);
    // m_system cannot be null here, because ForceTarget returned a body and LiveBody yields one
    // only while registered.
    const float step = m_system->m_backend->lastStep;
    switch (mode) {
        case ForceMode::Force:
            rigid->applyTorque(t);
            break;
        case ForceMode::Impulse:
            rigid->applyTorqueImpulse(t);
            break;
        // Mass-independent modes change the spin directly: over one step for an acceleration.
        case ForceMode::Acceleration:
            // Setting the velocity directly bypasses the angular factor that Bullet applies to
            // torques, so it is multiplied in: an axis with factor 0 gains no spin. A torque of 10
            // over a 0.02 second step adds 0.2 radians per second.
            rigid->setAngularVelocity(rigid->getAngularVelocity() + t * rigid->getAngularFactor() * step);
            break;
        case ForceMode::VelocityChange:
            rigid->setAngularVelocity(rigid->getAngularVelocity() + t * rigid->getAngularFactor());
            break;
    }
}

// Strength falls off linearly with the distance to the centre of mass: force 100 with radius 4
// gives 75 at distance 1, and nothing from distance 4 on.
void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!(radius > 0.0f)) {
        Log::Error("Rigidbody '{0}': explosion radius {1} must be above zero; skipped", Owner().Name(),
                   radius);
        return;
    }
    const Vector3 bodyCentre = WorldCenterOfMass();
    const float distance = Distance(center, bodyCentre);
    if (distance >= radius) return;
    // Lowering the centre tilts the push upwards without weakening it, since the strength uses the
    // real distance. With the centre at the origin, the body at (2, 0, 0) and a modifier of 2, the
    // push points along (1, 1, 0).
    Vector3 direction = Normalized(bodyCentre - (center - Vec3::Up * upwardsModifier));
    // A body exactly at the lowered centre has no direction of its own.
    if (SqrMagnitude(direction) == 0.0f) direction = Vec3::Up;
    AddForce(direction * (force * (1.0f - distance / radius)), mode);
}

// Outside the simulation the Transform moves at once. Otherwise the target is only stored, so a
// later call before it is used replaces it; rotation has its own target and can be set separately.
void Rigidbody::MovePosition(const Vector3& position) {
    if (m_system == nullptr) {
        GetTransform().SetPosition(position);
        return;
    }
    m_pendingPosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (m_system == nullptr) {
        GetTransform().SetRotation(rotation);
        return;
    }
    m_pendingRotation = rotation;
}

// The flush carries out the rebuild now, not at the next access to the body.
void Rigidbody::ResetInertiaTensor() {
    if (LiveBody() == nullptr) return;
    m_system->m_backend->RequestRebuild(*this);
    m_system->m_backend->Flush();
}

void Rigidbody::Sleep() {
    if (PhysicsBody* body = LiveBody()) {
        if (m_isKinematic) return;
        btRigidBody* rigid = body->Rigid();
        // Cleared first, so that the body does not carry on with its old motion when woken.
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (PhysicsBody* body = LiveBody()) body->Rigid()->activate(true);
}

bool Rigidbody::IsSleeping() const {
    PhysicsBody* body = LiveBody();
    // A component with no body in the simulation reports false, not asleep.
    return body != nullptr && !body->Rigid()->isActive();
}

Vector3 Rigidbody::Position() const {
    PhysicsBody* body = LiveBody();
    if (body == nullptr) return GetTransform().Position();
    const btTransform& pose = body->Rigid()->getWorldTransform();
    // Bullet's pose is centred on the mass, so the rotated offset is taken off to get the object's
    // origin. With the centre at (0, 2, 0) and an offset of (0, 0.5, 0), an unrotated body gives
    // (0, 1.5, 0); turned 90 degrees about z it gives (0.5, 2, 0).
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * body->originOffset;
}

Quaternion Rigidbody::Rotation() const {
    PhysicsBody* body = LiveBody();
    if (body == nullptr) return GetTransform().Rotation();
    return FromBullet(body->Rigid()->getWorldTransform().getRotation());
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    PhysicsBody* body = LiveBody();
    // With no body to ask, the object's origin stands in for the centre of mass.
    if (body == nullptr) return GetTransform().Position();
    return FromBullet(body->Rigid()->getCenterOfMassPosition());
}

}  // namespace engine
