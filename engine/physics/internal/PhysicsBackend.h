#pragma once
// The Bullet world behind a PhysicsSystem and the bookkeeping that ties colliders,
// bodies and joints to Bullet objects. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsBody.h"

namespace engine {

class Collider;
class Joint;
class PhysicsSystem;
class Rigidbody;
class SceneObject;

// Decides which pairs of objects Bullet considers at all.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's world, refreshing only the bounds that can have changed: those of awake
// dynamic bodies and of bodies the backend moved or resized during the step. Bullet
// itself refreshes every object every step, which keeps unmoved bodies out of its
// broadphase's settled tree and makes each one cost a tree update.
class BoundsAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;

protected:
    // Bullet's own, except that a kinematic body standing still is given zero velocity
    // without working it out from two equal poses.
    void saveKinematicState(btScalar timeStep) override;
};

struct PhysicsBackend {
    explicit PhysicsBackend(PhysicsSystem& owner);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // Structure: create, rebuild and remove Bullet objects for what changed.
    void Flush();
    // Pulls moved transforms into Bullet; with `stepSeconds` > 0 also applies kinematic targets.
    void SyncFromTransforms(float stepSeconds);
    void Step(float stepSeconds);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    // Mass or kinematic changed: the body's Bullet side is rebuilt at the next flush.
    void RequestRebuild(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    // A disabled Rigidbody is destroyed: its parked body goes too.
    void DiscardParked(Rigidbody& body);
    // The collider's shape or trigger flag changed, or it may belong to another body now:
    // it finds its body again at the next flush.
    void NeedsAssign(Collider& collider);

    // Layers `a` and `b` collide again: bodies on them look for pairs anew at the next sync.
    void LayersWidened(int a, int b);

    // Whether two bodies may touch now (layer matrix, detect collisions).
    bool MayCollideNow(const PhysicsBody& a, const PhysicsBody& b) const;
    static bool MayPair(const PhysicsBody& a, const PhysicsBody& b);

    PhysicsSystem& system;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BoundsAwareWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter pairFilter;
    // Scratch of the near callback, kept so that it allocates nothing once warm.
    btManifoldArray manifoldScratch;
    ContactTracker contacts;

    // Registered components; each knows its slot, so leaving costs no search.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> rigidbodies;
    std::vector<Joint*> joints;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // in the world
    // Bodies of disabled Rigidbodies, kept for their next enable (pooled copies).
    std::vector<std::unique_ptr<PhysicsBody>> parked;
    // Work for the next flush.
    std::vector<Collider*> pendingAssign;
    std::vector<Rigidbody*> pendingRebuild;
    std::vector<Joint*> unconnectedJoints;
    bool structureDirty = false;
    // Dynamic bodies, parents before children (then by creation), so that writing a
    // parent's pose back never drags a child already written.
    std::vector<PhysicsBody*> writeBackOrder;
    bool writeBackOrderDirty = true;
    // World::HierarchyVersion() when the colliders' bodies were last checked.
    uint64_t hierarchyVersion = 0;
    float lastStep = 0.02f;
    // Whether `Step` is running: Bullet then updates the bounds of moving bodies itself.
    bool stepping = false;
    // Steps begun so far; bodies posed between steps count as moved in the next one.
    uint64_t stepNumber = 0;
    // Bit per layer whose bodies must look for pairs anew (see LayersWidened).
    uint32_t repairLayers = 0;

private:
    // Scratch of RebuildRigid, kept so that rebuilding allocates nothing once warm.
    std::vector<Collider*> m_gathered;
    std::vector<PhysicsBody::BuiltChild> m_children;
    std::vector<Collider*> m_assigning;

    template <class T>
    static void AddToRegistry(std::vector<T*>& registry, T& item);
    template <class T>
    static void RemoveFromRegistry(std::vector<T*>& registry, T& item);
    // The registered body of a Rigidbody in the world, or null (disabled or parked).
    static PhysicsBody* ActiveBody(const Rigidbody& rigidbody);

    PhysicsBody& NewBody(PhysicsBody::Kind kind);
    void DestroyBody(PhysicsBody& body);
    void Park(Rigidbody& rigidbody);
    void Unpark(Rigidbody& rigidbody);
    void MakeInert(PhysicsBody& body);
    void Revive(PhysicsBody& body);
    void ReleaseAttached(PhysicsBody& body);
    void GatherAttached(Rigidbody& rigidbody);
    void AddToWorld(PhysicsBody& body);
    void RemoveFromWorld(PhysicsBody& body);
    // Takes the body out of the broadphase and back in, so that it pairs by its layer as it is now.
    void Repair(PhysicsBody& body);
    Rigidbody* FindRigidbodyFor(const Collider& collider) const;
    // After SetParent anywhere: colliders whose body changed are assigned again.
    void NoticeReparenting();
    void DetachCollider(Collider& collider);
    void CreateColliderBody(Collider& collider);
    void RefreshColliderShape(PhysicsBody& body, const Vector3& scale);
    void RebuildRigid(Rigidbody& body);
    static PhysicsBody::BuiltChild ChildOf(const Collider& collider, const SceneObject& bodyObject);
    void ApplyMassProperties(Rigidbody& body);
    void DropConstraint(Joint& joint);
    void DisconnectJointsOf(const PhysicsBody& body);
    void JointFrames(Joint& joint, const PhysicsBody& own, const PhysicsBody* other, btTransform& frameA,
                     btTransform& frameB);
    void TryConnect(Joint& joint);
    void RefreshJointFrames(const PhysicsBody& body);
    void CheckBrokenJoints();
    void SyncStaticBody(PhysicsBody& body);
    void SyncRigidBody(PhysicsBody& body, float stepSeconds);
    bool RescaleInPlace(PhysicsBody& body);
    void NotePreStepVelocity(PhysicsBody& body, float stepSeconds);
    void MarkMoved(PhysicsBody& body) const { body.movedAtStep = stepping ? stepNumber : stepNumber + 1; }
    void MarkReshaped(PhysicsBody& body) const {
        MarkMoved(body);
        body.reshapedAtStep = body.movedAtStep;
    }
    // After the body's pose or shape changed: its bounds now, or in the step's own pass.
    void RefreshBounds(PhysicsBody& body);
    void SortWriteBackOrder();
    void WriteBack();
};

}  // namespace engine
