/*
 * A table of rows becomes bodies, colliders and joints in two passes. The first pass finds each
 * row's bone and checks its mass and shape before changing anything, so a skipped row leaves its
 * bone untouched. The second pass adds the joints once all the bodies exist, which is why a child
 * row may come before its parent's. Both passes keep one order, so index i means the same bone in
 * the rig's bodies, colliders and joints.
 */
#include "engine/physics/RagdollBuilder.h"

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Range comparisons alone would let infinity through.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The shape of a row in its bone's local space, checked before anything is added.
struct ShapePlan {
    RagdollShape shape = RagdollShape::Capsule;
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    Vector3 size{0.0f};
    Vector3 center{0.0f};
};

// Starts from the row's own sizes, then lets `lengthTo` override those that follow the bone. It
// adds nothing to the scene, and logs the reason before it returns false.
bool PlanShape(SceneObject& root, SceneObject& bone, const RagdollBoneSpec& row, ShapePlan& plan) {
    plan.shape = row.shape;
    plan.radius = row.radius;
    plan.height = row.height;
    plan.direction = row.direction;
    plan.size = row.size;
    plan.center = row.center;
    if (!row.lengthTo.empty()) {
        // Written as a negated comparison so that NaN is rejected too; the tests on length, mass
        // and axis use the same form.
        if (!(row.lengthScale > 0.0f) || !std::isfinite(row.lengthScale)) {
            Log::Error("Ragdoll bone '{0}': length scale {1} must be above zero; row skipped", row.bone,
                       row.lengthScale);
            return false;
        }
        SceneObject* end = root.FindChild(row.lengthTo);
        if (end == nullptr) {
            Log::Error("Ragdoll bone '{0}': no bone '{1}' to take its length from; row skipped", row.bone,
                       row.lengthTo);
            return false;
        }
        // Measured in the bone's local space, where colliders are described. With the end at local
        // (0, 0.4, 0.1) and a scale of 0.9, the offset is (0, 0.36, 0.09): length about 0.371,
        // direction 1 (y) and centre (0, 0.18, 0.045).
        const Vector3 offset =
            bone.GetTransform().InverseTransformPoint(end->GetTransform().Position()) * row.lengthScale;
        const float length = Magnitude(offset);
        // An end lying on the bone itself gives no line to choose an axis from.
        if (!(length > 1e-5f) || !std::isfinite(length)) {
            Log::Error("Ragdoll bone '{0}': length to '{1}' is {2}; row skipped", row.bone, row.lengthTo,
                       length);
            return false;
        }
        const Vector3 reach = glm::abs(offset);
        // Ties go to the earlier axis: reach (0.3, 0.3, 0) picks x. The centre below stays on the
        // real line even though the axis is snapped.
        plan.direction = reach.x >= reach.y && reach.x >= reach.z ? 0 : (reach.y >= reach.z ? 1 : 2);
        plan.center = offset * 0.5f;
        plan.height = length;
        // Just the edge along the bone is replaced; a box keeps its other two edges from the row.
        plan.size[plan.direction] = length;
        if (row.shape == RagdollShape::Sphere && row.radius == 0.0f) plan.radius = length * 0.5f;
    }
    // The whole plan is checked whatever the shape, so a value the shape does not use must still
    // be in range.
    const bool sizesOk = std::isfinite(plan.radius) && plan.radius > 0.0f && std::isfinite(plan.height) &&
                         plan.height >= 0.0f && Finite(plan.size) && plan.size.x >= 0.0f &&
                         plan.size.y >= 0.0f && plan.size.z >= 0.0f && Finite(plan.center);
    if (!sizesOk || plan.direction < 0 || plan.direction > 2) {
        Log::Error("Ragdoll bone '{0}': shape sizes or direction out of range; row skipped", row.bone);
        return false;
    }
    return true;
}

// Expects a plan that PlanShape accepted, because the direction is cast to the capsule axis
// unchecked.
Collider& AddShape(SceneObject& bone, const ShapePlan& plan) {
    switch (plan.shape) {
        case RagdollShape::Box:
            return bone.AddComponent<BoxCollider>(plan.size, plan.center);
        case RagdollShape::Sphere:
            return bone.AddComponent<SphereCollider>(plan.radius, plan.center);
        case RagdollShape::Capsule:
            break;
    }
    auto& capsule = bone.AddComponent<CapsuleCollider>(plan.radius, plan.height,
                                                       static_cast<CapsuleCollider::Axis>(plan.direction));
    capsule.SetCenter(plan.center);
    return capsule;
}

// Borrowed pointers for the duration of one Build call; `row` points into the caller's table.
struct BuiltBone {
    const RagdollBoneSpec* row;
    SceneObject* bone;
    Rigidbody* body;
};

// Needs every body of the table in `all`. With bodies on Hips and Chest in Hips/Spine/Chest, the
// walk from Chest passes Spine, stops at Hips, and anchors the joint at Spine's position. The walk
// ends before `root`, so a body on the root is never joined to.
Joint* AddJoint(SceneObject& root, const BuiltBone& built, const std::vector<BuiltBone>& all) {
    const RagdollBoneSpec& row = *built.row;
    // Up the hierarchy to the nearest bone with a body of this table, noting where the
    // chain leaves it: the joint sits there.
    SceneObject* chainTop = built.bone;
    Rigidbody* parentBody = nullptr;
    for (SceneObject* object = built.bone->Parent(); object != nullptr && object != &root;
         object = object->Parent()) {
        // Searches this table's bodies only, so a Rigidbody that came from elsewhere is passed
        // over.
        for (const BuiltBone& other : all) {
            if (other.bone == object) parentBody = other.body;
        }
        if (parentBody != nullptr) break;
        // Moved up only after the object proved to have no body, so it ends as the direct child of
        // the parent body's bone.
        chainTop = object;
    }
    if (parentBody == nullptr) {
        Log::Warning("Ragdoll bone '{0}': no body above it to join to; no joint", row.bone);
        return nullptr;
    }
    const float axisLength = Magnitude(row.axis);
    if (!(axisLength > 1e-6f) || !std::isfinite(axisLength)) {
        Log::Error("Ragdoll bone '{0}': joint axis has no direction; no joint", row.bone);
        return nullptr;
    }
    Joint* joint = nullptr;
    if (row.joint == RagdollJointType::Hinge) {
        auto& hinge = built.bone->AddComponent<HingeJoint>();
        hinge.useLimits = true;
        hinge.minAngle = row.minAngle;
        hinge.maxAngle = row.maxAngle;
        joint = &hinge;
    } else {
        // Build does not call this for a joint type of None, which leaves the cone for this
        // branch.
        auto& cone = built.bone->AddComponent<ConeTwistJoint>();
        cone.swingSpan1 = row.swing1;
        cone.swingSpan2 = row.swing2;
        cone.twistSpan = row.twist;
        joint = &cone;
    }
    // Anchor and axis are both local to the bone that owns the joint. Dividing by the length makes
    // the axis a unit vector: (0, 2, 0) becomes (0, 1, 0).
    joint->anchor = built.bone->GetTransform().InverseTransformPoint(chainTop->GetTransform().Position());
    joint->axis = row.axis / axisLength;
    joint->connectedBody = parentBody;
    return joint;
}

}  // namespace

RagdollRig* RagdollBuilder::Build(SceneObject& root, std::span<const RagdollBoneSpec> table,
                                  const RagdollBuildOptions& options) {
    if (root.GetComponent<RagdollRig>() != nullptr) {
        Log::Error("Ragdoll on '{0}': it already has one; nothing built", root.Name());
        return nullptr;
    }
    if (options.layer < -1 || options.layer >= PhysicsSystem::LAYER_COUNT) {
        Log::Error("Ragdoll on '{0}': layer {1} must be in 0..31 (or -1 to keep); nothing built", root.Name(),
                   options.layer);
        return nullptr;
    }
    float massScale = 1.0f;
    if (options.totalMass > 0.0f) {
        float tableMass = 0.0f;
        // Sums the whole table, including rows skipped later. Masses 10, 20 and 5 with a total of
        // 70 give a scale of 2; if the last row is then skipped, the bodies add up to 60.
        for (const RagdollBoneSpec& row : table) tableMass += std::isfinite(row.mass) ? row.mass : 0.0f;
        if (tableMass > 0.0f) massScale = options.totalMass / tableMass;
    }

    std::vector<BuiltBone> built;
    built.reserve(table.size());
    std::vector<Collider*> colliders;
    colliders.reserve(table.size());
    for (const RagdollBoneSpec& row : table) {
        SceneObject* bone = row.bone.empty() ? nullptr : root.FindChild(row.bone);
        if (bone == nullptr) {
            Log::Error("Ragdoll on '{0}': no bone '{1}'; row skipped", root.Name(), row.bone);
            continue;
        }
        // Also catches a second row for the same bone: the first row has already added its body,
        // so the first one wins.
        if (bone->GetComponent<Rigidbody>() != nullptr) {
            Log::Error("Ragdoll bone '{0}' already has a body; row skipped", row.bone);
            continue;
        }
        const float mass = row.mass * massScale;
        if (!(mass > 0.0f) || !std::isfinite(mass)) {
            Log::Error("Ragdoll bone '{0}': mass {1} must be above zero; row skipped", row.bone, row.mass);
            continue;
        }
        ShapePlan plan;
        // The last check that can reject a row; the bone is changed only from here on.
        if (!PlanShape(root, *bone, row, plan)) continue;
        if (options.layer >= 0) bone->SetLayer(options.layer);
        auto& body = bone->AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetKinematic(options.kinematic);
        colliders.push_back(&AddShape(*bone, plan));
        built.push_back({&row, bone, &body});
    }
    if (built.empty()) {
        Log::Error("Ragdoll on '{0}': no row of the table could be built", root.Name());
        return nullptr;
    }

    // Added only after at least one body was built, so a failed build leaves no rig behind to
    // block another attempt.
    auto& rig = root.AddComponent<RagdollRig>();
    for (size_t i = 0; i < built.size(); ++i) {
        // A row without a joint still adds an empty entry, which keeps the three lists aligned.
        Joint* joint =
            built[i].row->joint == RagdollJointType::None ? nullptr : AddJoint(root, built[i], built);
        rig.bodies.emplace_back(built[i].body);
        rig.colliders.emplace_back(colliders[i]);
        rig.joints.emplace_back(joint);
    }
    return &rig;
}

}  // namespace engine
