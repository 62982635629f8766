#pragma once
// One Bullet collision object and the colliders it stands for: a static collider,
// a trigger, or a Rigidbody with every solid collider it gathered (a compound
// shape when there are several or they are turned). Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct PhysicsBackend;

struct PhysicsBody {
    enum class Kind { Static, Trigger, Rigid };

    // A shape of a rigid body as built, to tell whether a rebuild can keep the Bullet shapes.
    struct BuiltChild {
        ColliderShape shape;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const BuiltChild&) const = default;
    };

    Kind kind = Kind::Static;
    PhysicsBackend* backend = nullptr;
    // Rigid: the body itself. Trigger: the body it rides on, if any. Static: null.
    Rigidbody* rigidbody = nullptr;
    // By compound child index; a single shape has one entry. Entries of colliders that
    // left are null until the body is rebuilt.
    std::vector<Collider*> colliders;
    // Rigid: every collider attached at the last build, triggers with bodies of their own included.
    std::vector<Collider*> attached;
    std::vector<BuiltChild> built;
    // Rigid: the body carries only triggers, on its own shape, without contact response.
    bool triggerOnly = false;
    // Rigid: kept with its Bullet objects, inert, while its Rigidbody is disabled.
    bool parked = false;
    // Rigid: in the world but filtered out of pairs and queries and not simulated (parked,
    // or back from parking until its rebuild).
    bool inert = false;
    int connectedJoints = 0;
    // The backend's step number at which Bullet last saw this body posed or shaped anew
    // (see PhysicsBackend::MarkMoved).
    uint64_t movedAtStep = 0;
    // The same for a shape scaled in place, whose cached contact points no longer hold.
    uint64_t reshapedAtStep = 0;
    // Moved or resized during a step: the step's bounds pass refreshes it.
    bool boundsStale = false;
    // The layer its broadphase pairs were found for (pairs across layers that do not
    // collide are never made); -1 while it is out of the world.
    int pairedLayer = -1;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    // Where the Bullet origin sits in the object's frame (rotated, not scaled):
    // the scaled centre of a single shape, or the centre of mass of a compound.
    Vector3 originOffset{0.0f};
    // The object's pose as last exchanged with Bullet, to notice moves made by game code.
    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 syncedScale{1.0f};
    // The transform's change stamp (Transform::Version) when last exchanged with Bullet.
    uint64_t syncedStamp = 0;
    btVector3 preStepVelocity{0.0f, 0.0f, 0.0f};
    size_t index = 0;  // in PhysicsBackend::bodies, or in PhysicsBackend::parked while parked
    // Depth of the owner in its hierarchy, then the Rigidbody's creation id.
    std::pair<size_t, uint64_t> writeBackKey{0, 0};

    bool IsTriggerBody() const { return kind == Kind::Trigger || triggerOnly; }
    btRigidBody* Rigid() const {
        return kind == Kind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool IsDynamic() const;
    // Whether its pose or shape may differ from what its cached contacts were found with.
    bool MovesThisStep() const;
    bool ReshapedThisStep() const;
    // The object whose transform this body follows or drives.
    SceneObject& Owner() const;
    // The collider of a compound child (or the only one); null for a shapeless body.
    Collider* ColliderAt(int childIndex) const;
    int Layer() const;
    bool DetectsCollisions() const;

    static PhysicsBody* Of(const btCollisionObject* object) {
        return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
    }
};

}  // namespace engine
