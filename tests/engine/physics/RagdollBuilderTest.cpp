// Ragdolls built from a table on the standard humanoid: the bodies and joints the
// table asks for, the hand-over between animated bones and physics, and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollBuilder.h"
#include "engine/physics/RagdollRig.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/LogCapture.h"

using namespace engine;

namespace {

constexpr int RAGDOLL_LAYER = 9;

World MakeWorld() {
    return World(WorldOptions{.seed = 7, .fixedDeltaTime = 0.02, .headless = true});
}

void AddGround(World& world) {
    SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>(Vector3{60.0f, 1.0f, 60.0f});
}

RagdollRig& MakeCharacter(World& world, SceneObject& root, bool kinematic = true) {
    HumanoidSkeleton::Build(world, root);
    const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table();
    RagdollRig* rig = RagdollBuilder::Build(
        root, table, RagdollBuildOptions{.layer = RAGDOLL_LAYER, .kinematic = kinematic});
    EXPECT_NE(rig, nullptr);
    return *rig;
}

SceneObject& Bone(SceneObject& root, HumanoidBone bone) {
    return *root.FindChild(HumanoidSkeleton::Path(bone));
}

// How far a joint's two bodies have turned from their rest pose against each other,
// split into the swing of the joint axis and the twist about it (degrees).
struct JointTurn {
    float swing = 0.0f;
    float twist = 0.0f;  // signed, about the axis
};

JointTurn MeasureTurn(const Joint& joint, const Quaternion& restRelative) {
    const Quaternion parent = joint.connectedBody->Owner().GetTransform().Rotation();
    const Quaternion child = joint.Owner().GetTransform().Rotation();
    // The child's turn from rest, in its own rest frame, and the parent's turn seen from
    // the child, which is what the limits bound: split into a swing of the axis after a
    // twist about it.
    const Quaternion turn = glm::normalize(glm::inverse(restRelative) * glm::inverse(parent) * child);
    const Quaternion seen = glm::inverse(turn);
    const Vector3 axis = Normalized(joint.axis);
    JointTurn result;
    result.swing = Angle(axis, seen * axis);
    const Quaternion swing = FromToRotation(axis, seen * axis);
    const Quaternion twist = glm::normalize(glm::inverse(swing) * seen);
    const float about = glm::dot(Vector3{twist.x, twist.y, twist.z}, axis);
    // Signed as the child turns about the axis.
    result.twist = -2.0f * std::atan2(about, twist.w) * RAD2DEG;
    if (result.twist > 180.0f) result.twist -= 360.0f;
    if (result.twist < -180.0f) result.twist += 360.0f;
    return result;
}

// The farthest each joint has gone past its limits (degrees).
float LimitExcess(const Joint& joint, const Quaternion& restRelative) {
    const JointTurn turn = MeasureTurn(joint, restRelative);
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        const float below = hinge->minAngle - turn.twist;
        const float above = turn.twist - hinge->maxAngle;
        return std::max({turn.swing, below, above, 0.0f});
    }
    const auto& cone = dynamic_cast<const ConeTwistJoint&>(joint);
    return std::max({turn.swing - std::max(cone.swingSpan1, cone.swingSpan2),
                     std::abs(turn.twist) - cone.twistSpan, 0.0f});
}

Quaternion RestRelative(const Joint& joint) {
    return glm::inverse(joint.connectedBody->Owner().GetTransform().Rotation()) *
           joint.Owner().GetTransform().Rotation();
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Potential energy above y = 0 plus linear kinetic energy of every body.
float Energy(const RagdollRig& rig, float gravity) {
    float energy = 0.0f;
    for (const Ref<Rigidbody>& body : rig.bodies) {
        const Vector3 v = body->Velocity();
        energy += body->Mass() * (gravity * body->WorldCenterOfMass().y + 0.5f * glm::dot(v, v));
    }
    return energy;
}

// Moves the character root along +z and bends the left elbow and right knee, like an animation would.
class WalkingPose : public Component {
public:
    float speed = 2.0f;
    bool driving = true;
    float elbowDegrees = 0.0f;

protected:
    void OnUpdate() override {
        if (!driving) return;
        Transform& root = GetTransform();
        root.SetPosition(root.Position() + Vector3{0.0f, 0.0f, speed * 0.02f});
        elbowDegrees = std::min(elbowDegrees + 3.0f, 90.0f);
        Bone(Owner(), HumanoidBone::LeftLowerArm)
            .GetTransform()
            .SetLocalRotation(AngleAxis(elbowDegrees, Vec3::Up));
        // The right knee bends back as far as the elbow forward, up to 60 degrees.
        Bone(Owner(), HumanoidBone::RightLowerLeg)
            .GetTransform()
            .SetLocalRotation(AngleAxis(std::min(elbowDegrees, 60.0f), Vec3::Right));
    }
};

}  // namespace

TEST(RagdollBuilderTest, HumanoidTableGivesElevenBodiesSizedFromTheBones) {
    World world = MakeWorld();
    for (float height : {1.8f, 0.9f}) {
        SceneObject& root = world.CreateObject("Character");
        RagdollRig* rig = nullptr;
        HumanoidSkeleton::Build(world, root, height);
        const std::vector<RagdollBoneSpec> table = HumanoidRagdoll::Table(height);
        rig = RagdollBuilder::Build(root, table, RagdollBuildOptions{.layer = RAGDOLL_LAYER});
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(rig->bodies.size(), 11u);
        ASSERT_EQ(rig->colliders.size(), 11u);
        ASSERT_EQ(rig->joints.size(), 11u);
        EXPECT_EQ(&rig->bodies[0]->Owner(), &Bone(root, HumanoidBone::Hips));
        EXPECT_FALSE(rig->joints[0]);  // the root body hangs on nothing
        const float scale = height / HumanoidSkeleton::REFERENCE_HEIGHT;
        EXPECT_NEAR(rig->TotalMass(), HumanoidRagdoll::TOTAL_MASS * scale * scale * scale, 1e-3f);
        // The same proportions at another weight: the head keeps its share.
        SceneObject& heavy = world.CreateObject("Heavy");
        HumanoidSkeleton::Build(world, heavy, height);
        RagdollRig* heavyRig = RagdollBuilder::Build(heavy, table, RagdollBuildOptions{.totalMass = 90.0f});
        ASSERT_NE(heavyRig, nullptr);
        EXPECT_NEAR(heavyRig->TotalMass(), 90.0f, 1e-3f);
        EXPECT_NEAR(heavyRig->bodies[2]->Mass() / 90.0f, rig->bodies[2]->Mass() / rig->TotalMass(), 1e-5f);
        world.Destroy(heavy);

        int cones = 0;
        int hinges = 0;
        for (size_t i = 1; i < rig->joints.size(); ++i) {
            ASSERT_TRUE(rig->joints[i]) << i;
            cones += dynamic_cast<ConeTwistJoint*>(rig->joints[i].Get()) != nullptr;
            hinges += dynamic_cast<HingeJoint*>(rig->joints[i].Get()) != nullptr;
            EXPECT_TRUE(rig->bodies[i]->IsKinematic());
            EXPECT_EQ(rig->bodies[i]->Owner().Layer(), RAGDOLL_LAYER);
        }
        EXPECT_EQ(cones, 6);  // spine, neck, shoulders, hips
        EXPECT_EQ(hinges, 4);

        // The left upper arm spans shoulder to elbow along -x; the head joint sits at the neck.
        auto* upperArm = Bone(root, HumanoidBone::LeftUpperArm).GetComponent<CapsuleCollider>();
        ASSERT_NE(upperArm, nullptr);
        EXPECT_EQ(upperArm->Direction(), CapsuleCollider::Axis::X);
        EXPECT_NEAR(upperArm->Height(), 0.28f * scale, 1e-5f);
        EXPECT_NEAR(upperArm->Center().x, -0.14f * scale, 1e-5f);
        auto* elbow = Bone(root, HumanoidBone::LeftLowerArm).GetComponent<HingeJoint>();
        ASSERT_NE(elbow, nullptr);
        EXPECT_EQ(elbow->connectedBody.Get(),
                  Bone(root, HumanoidBone::LeftUpperArm).GetComponent<Rigidbody>());
        auto* neck = Bone(root, HumanoidBone::Head).GetComponent<ConeTwistJoint>();
        ASSERT_NE(neck, nullptr);
        EXPECT_EQ(neck->connectedBody.Get(), Bone(root, HumanoidBone::Chest).GetComponent<Rigidbody>());
        EXPECT_NEAR(neck->anchor.y, -0.1f * scale, 1e-5f);
        world.Destroy(root);
    }
}

TEST(RagdollBuilderTest, BadRowsAreLoggedAndSkipped) {
    World world = MakeWorld();
    SceneObject& root = world.CreateObject("Character");
    HumanoidSkeleton::Build(world, root);
    RagdollBoneSpec good;
    good.bone = HumanoidSkeleton::Path(HumanoidBone::Hips);
    good.shape = RagdollShape::Box;
    RagdollBoneSpec noBone = good;
    noBone.bone = "Hips/Tail";
    RagdollBoneSpec noEnd = good;
    noEnd.bone = HumanoidSkeleton::Path(HumanoidBone::LeftUpperLeg);
    noEnd.lengthTo = "Hips/Knee";
    RagdollBoneSpec backwards = noEnd;
    backwards.lengthTo = HumanoidSkeleton::Path(HumanoidBone::LeftLowerLeg);
    backwards.lengthScale = -1.0f;
    RagdollBoneSpec noMass = noEnd;
    noMass.lengthTo.clear();
    noMass.mass = 0.0f;
    RagdollBoneSpec noSize = noMass;
    noSize.mass = 1.0f;
    noSize.shape = RagdollShape::Capsule;
    noSize.radius = -1.0f;
    // The hips ask for a joint with no body above them: they keep their body, without it.
    good.joint = RagdollJointType::ConeTwist;
    RagdollBoneSpec twice = good;
    RagdollBoneSpec head = good;
    head.bone = HumanoidSkeleton::Path(HumanoidBone::Head);
    RagdollBoneSpec hand = good;
    hand.bone = HumanoidSkeleton::Path(HumanoidBone::LeftHand);
    hand.joint = RagdollJointType::ConeTwist;
    hand.axis = Vec3::Zero;
    const std::vector<RagdollBoneSpec> rows = {good,   noBone, noEnd, backwards, noMass,
                                               noSize, twice,  head,  hand};

    LogCapture log;
    RagdollRig* rig = RagdollBuilder::Build(root, rows);
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->bodies.size(), 3u);  // hips, head and hand
    EXPECT_FALSE(rig->joints[0]);
    EXPECT_TRUE(rig->joints[1]);  // the head hangs on the hips
    EXPECT_FALSE(rig->joints[2]);
    EXPECT_EQ(log.Errors().size(), 7u);  // no bone, no end, backwards, no mass, no size, twice, no axis
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(Bone(root, HumanoidBone::LeftUpperLeg).GetComponent<Rigidbody>(), nullptr);

    // A second ragdoll on the same character, or an empty table, builds nothing.
    log.Clear();
    EXPECT_EQ(RagdollBuilder::Build(root, rows), nullptr);
    SceneObject& other = world.CreateObject("Other");
    EXPECT_EQ(RagdollBuilder::Build(other, std::vector<RagdollBoneSpec>{}), nullptr);
    EXPECT_EQ(RagdollBuilder::Build(other, rows, RagdollBuildOptions{.layer = 40}), nullptr);
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(RagdollBuilderTest, DroppedRagdollSettlesWithinItsLimits) {
    World world = MakeWorld();
    AddGround(world);
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    RagdollRig& rig = MakeCharacter(world, root, false);
    std::vector<Quaternion> rest;
    for (const Ref<Joint>& joint : rig.joints)
        rest.push_back(joint ? RestRelative(*joint) : IDENTITY_ROTATION);

    world.StepFixed(1);
    // A tumbling push, uneven across the body, so that the joints are worked.
    rig.AddExplosionForce(4.0f, root.GetTransform().Position() + Vector3{0.5f, 0.5f, -0.5f}, 5.0f, 0.0f,
                          ForceMode::VelocityChange);
    const float gravity = -PhysicsSystem::Of(world).Gravity().y;
    const float startEnergy = Energy(rig, gravity);
    float highestEnergy = startEnergy;
    // Bullet's limits are soft: the landing itself may bend a joint past its limit for a
    // few steps. In the air and once at rest they hold.
    float worstInAir = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        world.StepFixed(1);
        bool inAir = true;
        for (const Ref<Rigidbody>& body : rig.bodies) {
            ASSERT_TRUE(Finite(body->Position())) << body->Owner().Name() << " at frame " << frame;
            ASSERT_TRUE(Finite(body->Velocity())) << body->Owner().Name() << " at frame " << frame;
            inAir = inAir && body->WorldCenterOfMass().y > 0.5f;
        }
        highestEnergy = std::max(highestEnergy, Energy(rig, gravity));
        for (size_t i = 1; inAir && i < rig.joints.size(); ++i) {
            worstInAir = std::max(worstInAir, LimitExcess(*rig.joints[i], rest[i]));
        }
    }
    EXPECT_LT(worstInAir, 6.0f);
    for (size_t i = 1; i < rig.joints.size(); ++i) {
        EXPECT_LT(LimitExcess(*rig.joints[i], rest[i]), 3.0f) << rig.joints[i]->Owner().Name();
    }
    EXPECT_LE(highestEnergy, startEnergy * 1.02f);
    for (const Ref<Rigidbody>& body : rig.bodies) {
        EXPECT_LT(Magnitude(body->Velocity()), 0.1f) << body->Owner().Name();
        const float y = body->WorldCenterOfMass().y;
        EXPECT_GT(y, -0.05f) << body->Owner().Name();
        EXPECT_LT(y, 0.6f) << body->Owner().Name();
    }
    // Still in one piece.
    for (size_t i = 1; i < rig.joints.size(); ++i) EXPECT_TRUE(rig.joints[i]->IsConnected());
    const Transform& upperLeg = Bone(root, HumanoidBone::LeftUpperLeg).GetTransform();
    EXPECT_LT(Distance(Bone(root, HumanoidBone::LeftLowerLeg).GetTransform().Position(),
                       upperLeg.TransformPoint({0.0f, -0.44f, 0.0f})),
              0.02f);
}

TEST(RagdollBuilderTest, KinematicBodiesFollowTheAnimatedBones) {
    World world = MakeWorld();
    SceneObject& root = world.CreateObject("Character");
    RagdollRig& rig = MakeCharacter(world, root);
    auto& pose = root.AddComponent<WalkingPose>();
    world.StepFixed(2);
    for (int frame = 0; frame < 40; ++frame) {
        // Poses as the animation left them before this frame's physics step.
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
        for (const Ref<Rigidbody>& body : rig.bodies) {
            positions.push_back(body->GetTransform().Position());
            rotations.push_back(body->GetTransform().Rotation());
        }
        world.StepFixed(1);
        for (size_t i = 0; i < rig.bodies.size(); ++i) {
            EXPECT_LT(Distance(rig.bodies[i]->Position(), positions[i]), 1e-4f) << i;
            EXPECT_LT(Angle(rig.bodies[i]->Rotation(), rotations[i]), 0.05f) << i;
        }
    }
    EXPECT_NEAR(pose.elbowDegrees, 90.0f, 1e-3f);
    // They move as the bones do, so that they push what they meet.
    EXPECT_NEAR(rig.bodies[0]->Velocity().z, pose.speed, 0.01f);
}

TEST(RagdollBuilderTest, LimpBodiesKeepTheirSpeedAndPoseTheBones) {
    World world = MakeWorld();
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    RagdollRig& rig = MakeCharacter(world, root);
    auto& pose = root.AddComponent<WalkingPose>();
    world.StepFixed(40);  // walking, elbow bent to 90 degrees

    pose.driving = false;
    rig.SetKinematic(false);
    world.StepFixed(1);
    for (const Ref<Rigidbody>& body : rig.bodies) {
        EXPECT_NEAR(body->Velocity().z, pose.speed, 0.3f) << body->Owner().Name();
        EXPECT_LT(Magnitude(body->AngularVelocity()), 3.0f) << body->Owner().Name();
    }
    SceneObject& hips = Bone(root, HumanoidBone::Hips);
    const float hipsStart = hips.GetTransform().Position().y;
    const float rootStart = root.GetTransform().Position().y;
    world.StepSeconds(1.0);
    // The bones fell with their bodies, the root stayed where the animation left it.
    EXPECT_NEAR(hips.GetTransform().Position().y, hipsStart - 4.9f, 0.3f);
    EXPECT_EQ(root.GetTransform().Position().y, rootStart);
    // Bones without bodies ride on their parents: the neck stays on the chest.
    const Transform& chest = Bone(root, HumanoidBone::Chest).GetTransform();
    EXPECT_LT(Distance(Bone(root, HumanoidBone::Neck).GetTransform().Position(),
                       chest.TransformPoint({0.0f, 0.22f, 0.0f})),
              1e-4f);
    // The bent elbow holds together and keeps its bend.
    const Transform& upperArm = Bone(root, HumanoidBone::LeftUpperArm).GetTransform();
    const Transform& lowerArm = Bone(root, HumanoidBone::LeftLowerArm).GetTransform();
    EXPECT_LT(Distance(lowerArm.Position(), upperArm.TransformPoint({-0.28f, 0.0f, 0.0f})), 0.02f);
    EXPECT_NEAR(Angle(upperArm.Rotation(), lowerArm.Rotation()), 90.0f, 10.0f);
    const Transform& thigh = Bone(root, HumanoidBone::RightUpperLeg).GetTransform();
    const Transform& shin = Bone(root, HumanoidBone::RightLowerLeg).GetTransform();
    EXPECT_NEAR(Angle(thigh.Rotation(), shin.Rotation()), 60.0f, 10.0f);
}

TEST(RagdollBuilderTest, CopiesOfATemplateGetRagdollsOfTheirOwn) {
    World world = MakeWorld();
    AddGround(world);
    SceneObject& original = world.CreateTemplate("Enemy");
    MakeCharacter(world, original);

    std::vector<SceneObject*> copies;
    for (float x : {-3.0f, 3.0f}) {
        copies.push_back(world.Instantiate(original, {x, 3.0f, 0.0f}, IDENTITY_ROTATION));
    }
    world.StepFixed(1);
    EXPECT_EQ(PhysicsSystem::Of(world).BodyCount(), 1u + 2u * 11u);  // the template has none
    for (SceneObject* copy : copies) {
        auto* rig = copy->GetComponent<RagdollRig>();
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(rig->bodies.size(), 11u);
        for (size_t i = 0; i < rig->bodies.size(); ++i) {
            SceneObject* owner = &rig->bodies[i]->Owner();
            while (owner->Parent() != nullptr) owner = owner->Parent();
            EXPECT_EQ(owner, copy) << i;
            if (!rig->joints[i]) continue;
            EXPECT_EQ(&rig->joints[i]->Owner(), &rig->bodies[i]->Owner());
            Rigidbody* parent = rig->joints[i]->connectedBody.Get();
            EXPECT_NE(std::find_if(rig->bodies.begin(), rig->bodies.end(),
                                   [parent](const Ref<Rigidbody>& body) { return body.Get() == parent; }),
                      rig->bodies.end())
                << i;
            EXPECT_TRUE(rig->joints[i]->IsConnected()) << i;
        }
        rig->SetKinematic(false);
    }
    world.StepSeconds(4.0);
    for (SceneObject* copy : copies) {
        const Vector3 hips = Bone(*copy, HumanoidBone::Hips).GetTransform().Position();
        EXPECT_LT(hips.y, 0.5f);
        EXPECT_NEAR(hips.x, copy->GetTransform().Position().x, 1.0f);
        const Transform& upperLeg = Bone(*copy, HumanoidBone::RightUpperLeg).GetTransform();
        EXPECT_LT(Distance(Bone(*copy, HumanoidBone::RightLowerLeg).GetTransform().Position(),
                           upperLeg.TransformPoint({0.0f, -0.44f, 0.0f})),
                  0.02f);
    }
}

// What a character's death and reuse do with the rig: colliders that were triggers
// while alive turn solid, a push throws the bodies, and putting the bones back into
// their rest pose brings the bodies along, still limp.
TEST(RagdollBuilderTest, DeathPushAndRestPoseReset) {
    World world = MakeWorld();
    AddGround(world);
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    RagdollRig& rig = MakeCharacter(world, root);
    for (Ref<Collider>& collider : rig.colliders) collider->SetTrigger(true);
    struct Rest {
        Transform* bone;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Rest> rest;
    for (Ref<Rigidbody>& body : rig.bodies) {
        Transform& bone = body->GetTransform();
        rest.push_back({&bone, bone.LocalPosition(), bone.LocalRotation()});
    }
    world.StepFixed(10);
    EXPECT_NEAR(Bone(root, HumanoidBone::Hips).GetTransform().Position().y, 2.0f, 1e-4f);

    for (size_t i = 0; i < rig.bodies.size(); ++i) {
        rig.bodies[i]->SetKinematic(false);
        rig.colliders[i]->SetEnabled(true);
        rig.colliders[i]->SetTrigger(false);
    }
    const Vector3 blast =
        Bone(root, HumanoidBone::Chest).GetTransform().Position() + Vector3{0.0f, 0.0f, -0.5f};
    rig.AddExplosionForce(3.0f, blast, 5.0f, 0.0f, ForceMode::VelocityChange);
    world.StepFixed(1);
    for (Ref<Rigidbody>& body : rig.bodies) {
        EXPECT_GT(body->Velocity().z, 0.5f) << body->Owner().Name();  // thrown away from the blast
    }
    world.StepSeconds(3.0);
    const float hipsY = Bone(root, HumanoidBone::Hips).GetTransform().Position().y;
    EXPECT_GT(hipsY, 0.0f);  // on the ground, not through it
    EXPECT_LT(hipsY, 0.5f);

    for (const Rest& pose : rest) {
        pose.bone->SetLocalPosition(pose.position);
        pose.bone->SetLocalRotation(pose.rotation);
    }
    rig.ZeroVelocities();
    for (Ref<Rigidbody>& body : rig.bodies) body->ResetInertiaTensor();
    world.StepFixed(1);
    for (const Rest& pose : rest) {
        EXPECT_LT(Distance(pose.bone->LocalPosition(), pose.position), 0.01f) << pose.bone->Owner().Name();
        EXPECT_LT(Angle(pose.bone->LocalRotation(), pose.rotation), 1.0f) << pose.bone->Owner().Name();
    }
    for (Ref<Rigidbody>& body : rig.bodies) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_LT(Magnitude(body->Velocity()), 0.5f) << body->Owner().Name();
    }
}

// Shrinking the corpse away: kinematic bodies without gravity, the hips scaled to nothing.
TEST(RagdollBuilderTest, KinematicRagdollShrinksAway) {
    World world = MakeWorld();
    SceneObject& root = world.CreateObject("Character");
    RagdollRig& rig = MakeCharacter(world, root, false);
    world.StepFixed(5);
    rig.SetKinematic(true);
    rig.SetUseGravity(false);
    Transform& hips = Bone(root, HumanoidBone::Hips).GetTransform();
    const Vector3 start = hips.Position();
    LogCapture log;
    for (int frame = 1; frame <= 20; ++frame) {
        const float u = frame / 20.0f;
        hips.SetLocalScale(Vector3{1.0f - u});
        hips.SetPosition(start + Vec3::Down * (2.0f * u));
        world.StepFixed(1);
    }
    world.StepFixed(5);
    EXPECT_TRUE(log.Errors().empty());
    for (Ref<Rigidbody>& body : rig.bodies) {
        EXPECT_TRUE(Finite(body->Position())) << body->Owner().Name();
        EXPECT_LT(Distance(body->Position(), hips.Position()), 1e-3f) << body->Owner().Name();
    }
}

// The whole hand-over with the animation pass: an animator swings the arm and bends
// the knee while the bodies follow; at death the animator is switched off and the
// bodies take the bones.
TEST(RagdollBuilderTest, AnimatorPosesKinematicBodiesUntilDeath) {
    World world = MakeWorld();
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
    RagdollRig& rig = MakeCharacter(world, root);
    auto clip = std::make_shared<AnimationClip>("swing");
    const std::string arm = HumanoidSkeleton::Path(HumanoidBone::LeftUpperArm);
    const std::string knee = HumanoidSkeleton::Path(HumanoidBone::RightLowerLeg);
    clip->AddEulerKey(arm, 0.0f, {0.0f, -40.0f, 0.0f})
        .AddEulerKey(arm, 0.5f, {0.0f, 40.0f, 0.0f})
        .AddEulerKey(arm, 1.0f, {0.0f, -40.0f, 0.0f})
        .AddEulerKey(knee, 0.0f, {0.0f, 0.0f, 0.0f})
        .AddEulerKey(knee, 0.5f, {60.0f, 0.0f, 0.0f})
        .AddEulerKey(knee, 1.0f, {0.0f, 0.0f, 0.0f});
    auto controller = std::make_shared<AnimatorController>("alive");
    controller->BaseLayer().AddState("Swing", clip);
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    world.StepFixed(5);

    Rigidbody& armBody = *Bone(root, HumanoidBone::LeftUpperArm).GetComponent<Rigidbody>();
    Rigidbody& shinBody = *Bone(root, HumanoidBone::RightLowerLeg).GetComponent<Rigidbody>();
    float armTurned = 0.0f;
    float kneeBent = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        const Quaternion armPose = armBody.GetTransform().Rotation();
        const Vector3 shinPose = shinBody.GetTransform().Position();
        world.StepFixed(1);
        EXPECT_LT(Angle(armBody.Rotation(), armPose), 0.05f) << frame;
        EXPECT_LT(Distance(shinBody.Position(), shinPose), 1e-4f) << frame;
        armTurned = std::max(armTurned, Angle(armPose, IDENTITY_ROTATION));
        kneeBent = std::max(kneeBent, Angle(shinBody.Rotation(), IDENTITY_ROTATION));
    }
    EXPECT_GT(armTurned, 35.0f);
    EXPECT_GT(kneeBent, 55.0f);

    animator.SetEnabled(false);
    rig.SetKinematic(false);
    const float hipsStart = Bone(root, HumanoidBone::Hips).GetTransform().Position().y;
    world.StepSeconds(1.0);
    EXPECT_NEAR(Bone(root, HumanoidBone::Hips).GetTransform().Position().y, hipsStart - 4.9f, 0.3f);
    EXPECT_LT(Distance(armBody.Position(), armBody.GetTransform().Position()), 1e-4f);
}
