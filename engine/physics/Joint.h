#pragma once
// Connects the Rigidbody of its object to `connectedBody` (or to a fixed point in
// the world when that is empty). The constraint exists while the joint is enabled
// and both bodies are in the physics world; it is rebuilt if either body's shape
// changes. Anchors are in the local space of each body's object.
//
// The pose the two bodies hold to each other when the joint first connects is its
// rest pose, which the limits are measured from. Rebuilding a body (a kinematic
// switch, a new mass or shape) reconnects the joint at that same rest pose, so a
// ragdoll let loose from a bent animated pose keeps the limits of its bind pose.
// Enabling the joint again takes the bodies' pose at that moment as the new rest.
#include <cstdint>
#include <limits>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
struct PhysicsBackend;
struct JointConstraint;

class Joint : public Component {
public:
    Joint() = default;
    // Copies authored fields; a connected body inside a copied hierarchy is remapped by Ref.
    Joint(const Joint& other);
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    // Anchor in this object's local space.
    Vector3 anchor{0.0f};
    // Joint axis in this object's local space (hinge axis, or twist axis of a cone).
    Vector3 axis{1.0f, 0.0f, 0.0f};
    // When off, the anchor on the connected body is placed where `anchor` is when the joint is made.
    bool useConnectedAnchor = false;
    Vector3 connectedAnchor{0.0f};
    bool enableCollision = false;
    // Impulse over one step beyond which the joint breaks (infinite: never).
    float breakForce = std::numeric_limits<float>::infinity();

    bool IsConnected() const { return m_constraint != nullptr; }
    bool IsBroken() const { return m_broken; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsBackend;
    // The kind of constraint this joint makes and its limits.
    virtual JointLimits Limits() const = 0;
    void Unregister();

    PhysicsSystem* m_system = nullptr;
    JointConstraint* m_constraint = nullptr;  // owned by the physics system
    // The joint frame on the connected body (in its object's unscaled local space,
    // or in the world without one) from the first connection since enabling.
    bool m_hasRestFrame = false;
    uint64_t m_restFrameBodyId = 0;  // the connected body's instance id, 0 for the world
    Vector3 m_restFramePosition{0.0f};
    Quaternion m_restFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_broken = false;
    size_t m_slot = 0;  // in the physics system's registry
};

}  // namespace engine
