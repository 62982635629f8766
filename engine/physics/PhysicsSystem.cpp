/*
 * Keeps a world's gravity, layer matrix and transform-sync state, and hands the simulation work to
 * a PhysicsBackend. Colliders, bodies and joints enter and leave through Register and Unregister,
 * and OnPhysicsStep advances them. The stored transform version links steps and queries: both
 * record it once synced, so a query needs only a flush while nothing has moved since.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBackend.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsSystem::LAYER_COUNT;
}
}  // namespace

// All bits start set, so every pair of layers collides. The rows are filled before the backend is
// built, since it receives this object.
PhysicsSystem::PhysicsSystem() {
    for (uint32_t& row : m_layerMatrix) row = 0xFFFFFFFFu;
    m_backend = std::make_unique<PhysicsBackend>(*this);
}

PhysicsSystem::~PhysicsSystem() = default;

// Adds the system on first use, so callers need no setup of their own.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    return world.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    m_gravity = gravity;
    m_backend->world.setGravity(ToBullet(gravity));
}

void PhysicsSystem::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("SetLayerCollision: layers {0} and {1} must be in 0..31; unchanged", layerA, layerB);
        return;
    }
    if (collide) {
        // Must run before the bits are set, while GetLayerCollision can still tell a newly allowed
        // pair from one already allowed.
        if (!GetLayerCollision(layerA, layerB)) m_backend->LayersWidened(layerA, layerB);
        // Both rows change together to keep the matrix symmetric: layers 2 and 5 set bit 5 of row
        // 2 and bit 2 of row 5.
        m_layerMatrix[layerA] |= 1u << layerB;
        m_layerMatrix[layerB] |= 1u << layerA;
    } else {
        m_layerMatrix[layerA] &= ~(1u << layerB);
        m_layerMatrix[layerB] &= ~(1u << layerA);
    }
}

bool PhysicsSystem::GetLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (m_layerMatrix[layerA] & (1u << layerB)) != 0;
}

void PhysicsSystem::SyncTransforms() {
    m_backend->SyncFromTransforms(0.0f);
}

void PhysicsSystem::SyncTransformsIfMoved(const World& world) {
    if (world.TransformVersion() == m_syncedTransformVersion) {
        m_backend->Flush();  // added, removed or reparented colliders still count
        return;
    }
    m_backend->SyncFromTransforms(0.0f);
    // Read after the sync, so a version change made during it does not cause another.
    m_syncedTransformVersion = world.TransformVersion();
}

size_t PhysicsSystem::BodyCount() const {
    return m_backend->bodies.size();
}

void PhysicsSystem::OnPhysicsStep(World& world, double stepSeconds) {
    m_backend->Step(static_cast<float>(stepSeconds));
    // The step synced every body and wrote the dynamic ones back: Bullet and the transforms agree.
    m_syncedTransformVersion = world.TransformVersion();
    ++m_stepCount;
}

void PhysicsSystem::Register(Collider& collider) {
    m_backend->AddCollider(collider);
}
void PhysicsSystem::Unregister(Collider& collider) {
    m_backend->RemoveCollider(collider);
}
void PhysicsSystem::Register(Rigidbody& body) {
    m_backend->AddRigidbody(body);
}
void PhysicsSystem::Unregister(Rigidbody& body) {
    m_backend->RemoveRigidbody(body);
}
void PhysicsSystem::Register(Joint& joint) {
    m_backend->AddJoint(joint);
}
void PhysicsSystem::Unregister(Joint& joint) {
    m_backend->RemoveJoint(joint);
}

}  // namespace engine
