/*
 * Builds the ragdoll rows for a humanoid of a given height. Small helpers fill in a row's shape
 * and then its joint; Table assembles the rows at reference size and rescales them all in one
 * final pass. New rows therefore belong before that pass, written in reference-size units.
 */
#include "engine/physics/HumanoidRagdoll.h"

#include "engine/Log.h"

namespace engine {

namespace {

using B = HumanoidBone;

RagdollBoneSpec Torso(B bone, const Vector3& size, const Vector3& center, float mass) {
    RagdollBoneSpec spec;
    spec.bone = HumanoidSkeleton::Path(bone);
    spec.shape = RagdollShape::Box;
    spec.size = size;
    spec.center = center;
    spec.mass = mass;
    return spec;
}

// Sets no length itself: lengthTo names the bone at the far end and lengthScale stretches that
// span.
RagdollBoneSpec Limb(B bone, B end, float lengthScale, float radius, float mass) {
    RagdollBoneSpec spec;
    spec.bone = HumanoidSkeleton::Path(bone);
    spec.shape = RagdollShape::Capsule;
    spec.lengthTo = HumanoidSkeleton::Path(end);
    spec.lengthScale = lengthScale;
    spec.radius = radius;
    spec.mass = mass;
    return spec;
}

// Changes the row in place and returns it, so it works both on a row already in the table and
// inside push_back. One swing value fills both directions, which makes the cone symmetric.
RagdollBoneSpec& Cone(RagdollBoneSpec& spec, const Vector3& axis, float swing, float twist) {
    spec.joint = RagdollJointType::ConeTwist;
    spec.axis = axis;
    spec.swing1 = swing;
    spec.swing2 = swing;
    spec.twist = twist;
    return spec;
}

RagdollBoneSpec& Hinge(RagdollBoneSpec& spec, const Vector3& axis, float minAngle, float maxAngle) {
    spec.joint = RagdollJointType::Hinge;
    spec.axis = axis;
    spec.minAngle = minAngle;
    spec.maxAngle = maxAngle;
    return spec;
}

}  // namespace

std::vector<RagdollBoneSpec> HumanoidRagdoll::Table(float height) {
    // The negated test also catches NaN, which would otherwise spread into every size and mass.
    if (!(height > 0.0f)) {
        Log::Error("HumanoidRagdoll: height {0} must be above zero; using {1}", height,
                   HumanoidSkeleton::REFERENCE_HEIGHT);
        height = HumanoidSkeleton::REFERENCE_HEIGHT;
    }
    std::vector<RagdollBoneSpec> rows;
    // Three torso and head rows, plus two for each of four limbs.
    rows.reserve(11);
    // Sizes for the 1.8 m reference: the pelvis box reaches from below the hip joints
    // to the spine, the chest box from the spine to the neck.
    rows.push_back(Torso(B::Hips, {0.30f, 0.20f, 0.20f}, {0.0f, -0.02f, 0.0f}, 10.0f));
    rows.push_back(Torso(B::Chest, {0.32f, 0.38f, 0.20f}, {0.0f, 0.01f, 0.0f}, 15.0f));
    // Edits the chest row just pushed, so nothing may be pushed between the two lines.
    Cone(rows.back(), Vec3::Up, 25.0f, 15.0f);

    RagdollBoneSpec head;
    head.bone = HumanoidSkeleton::Path(B::Head);
    head.shape = RagdollShape::Sphere;
    head.radius = 0.11f;
    head.center = {0.0f, 0.07f, 0.0f};
    head.mass = 5.0f;
    rows.push_back(Cone(head, Vec3::Up, 35.0f, 40.0f));

    // Arms lie along x in the T-pose; elbows bend forward (+z), about +y on the left
    // and -y on the right. Knees bend backward, about +x on both sides.
    for (bool left : {true, false}) {
        // The left arm points along -x. Negating side for the elbow axis gives +y on the left and
        // -y on the right, so the same 0 to 140 degree range bends both forward.
        const float side = left ? -1.0f : 1.0f;
        RagdollBoneSpec upperArm = Limb(left ? B::LeftUpperArm : B::RightUpperArm,
                                        left ? B::LeftLowerArm : B::RightLowerArm, 1.0f, 0.05f, 2.5f);
        rows.push_back(Cone(upperArm, {side, 0.0f, 0.0f}, 70.0f, 40.0f));
        // The forearm body carries the hand as well.
        RagdollBoneSpec lowerArm = Limb(left ? B::LeftLowerArm : B::RightLowerArm,
                                        left ? B::LeftHand : B::RightHand, 1.3f, 0.04f, 1.5f);
        rows.push_back(Hinge(lowerArm, {0.0f, -side, 0.0f}, 0.0f, 140.0f));
    }
    for (bool left : {true, false}) {
        RagdollBoneSpec upperLeg = Limb(left ? B::LeftUpperLeg : B::RightUpperLeg,
                                        left ? B::LeftLowerLeg : B::RightLowerLeg, 1.0f, 0.07f, 7.0f);
        rows.push_back(Cone(upperLeg, Vec3::Down, 50.0f, 20.0f));
        RagdollBoneSpec lowerLeg = Limb(left ? B::LeftLowerLeg : B::RightLowerLeg,
                                        left ? B::LeftFoot : B::RightFoot, 1.0f, 0.05f, 3.5f);
        rows.push_back(Hinge(lowerLeg, Vec3::Right, 0.0f, 130.0f));
    }

    const float scale = height / HumanoidSkeleton::REFERENCE_HEIGHT;
    // Mass follows volume: at half the reference height, scale is 0.5 and massScale 0.125, so the
    // 59 kg total becomes 7.375 kg. Angles and lengthScale are left alone because they don't
    // depend on size.
    const float massScale = scale * scale * scale;
    for (RagdollBoneSpec& row : rows) {
        row.radius *= scale;
        row.height *= scale;
        row.size *= scale;
        row.center *= scale;
        row.mass *= massScale;
    }
    return rows;
}

}  // namespace engine
