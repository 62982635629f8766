#pragma once
// The physics world of one engine World. It is stepped only by the world's fixed
// physics step (0.02 game seconds, one simulation step each, no sub-stepping), so
// the same inputs always give the same results.
//
// Each step: registrations and moved transforms are brought into the simulation,
// kinematic targets applied, the simulation stepped, dynamic poses written back to
// their transforms, then trigger exits, trigger enters and collision enters are
// delivered, each list ordered by the colliders' creation order. Both objects of a
// pair are told, and so is the Rigidbody's object when the collider sits on a child.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/WorldSystem.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class World;
struct PhysicsBackend;

class PhysicsSystem : public WorldSystem {
public:
    static constexpr SystemOrder ORDER = SystemOrder::Physics;
    static constexpr int LAYER_COUNT = 32;

    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's physics system, added on first use.
    static PhysicsSystem& Of(World& world);

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity);

    // The layer collision matrix: symmetric, everything collides by default.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // Whether queries asked to follow the global setting report triggers (default on).
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

    // Whether every query first pulls moved transforms into the simulation (default on).
    // Off, queries see transforms as of the last physics step or SyncTransforms call,
    // which saves a pass over every body per query when many queries run per frame.
    bool AutoSyncTransforms() const { return m_autoSyncTransforms; }
    void SetAutoSyncTransforms(bool autoSync) { m_autoSyncTransforms = autoSync; }

    // Brings new, changed and moved colliders and bodies into the simulation now.
    // Queries do this themselves; call it only to read Bullet-side state early.
    void SyncTransforms();
    // The same, skipping the pass over every body when no transform of `world` has
    // changed since the last sync or step.
    void SyncTransformsIfMoved(const World& world);

    size_t BodyCount() const;
    size_t StepCount() const { return m_stepCount; }

    void OnPhysicsStep(World& world, double stepSeconds) override;

    // The Bullet side, opaque outside the physics sources.
    PhysicsBackend& Backend() { return *m_backend; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend class Physics;
    friend struct PhysicsBackend;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);

    std::unique_ptr<PhysicsBackend> m_backend;
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    uint32_t m_layerMatrix[LAYER_COUNT];
    bool m_queriesHitTriggers = true;
    bool m_autoSyncTransforms = true;
    size_t m_stepCount = 0;
    uint64_t m_syncedTransformVersion = ~uint64_t{0};
};

}  // namespace engine
