// Ragdoll joints keep their bodies together at the anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// An upper part held still and a lower part hanging 1 m below it, joined at 0.5 m.
template <class J>
float GapAfterTwoSeconds(bool withJoint) {
    // At 0.02 s a step, the two seconds below are 100 steps.
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    SceneObject& upper = world.CreateObject("upper");
    upper.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& upperBody = upper.AddComponent<Rigidbody>();
    // Kinematic, so neither gravity nor the pull of the joint moves it, and the expected anchor
    // point stays fixed.
    upperBody.SetKinematic(true);
    upper.AddComponent<BoxCollider>(Vector3{0.3f, 0.8f, 0.3f});
    SceneObject& lower = world.CreateObject("lower");
    lower.GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    lower.AddComponent<Rigidbody>();
    // The boxes are 0.8 m high on centres 1 m apart, which leaves 0.2 m between them: 4.6 is the
    // bottom of the upper one and 4.4 the top of the lower. The joint, not contact, has to hold
    // the lower part.
    lower.AddComponent<BoxCollider>(Vector3{0.3f, 0.8f, 0.3f});
    if (withJoint) {
        auto& joint = lower.AddComponent<J>();
        joint.connectedBody = &upperBody;
        // In the lower object's own space: 4.0 + 0.5 = 4.5, the world point the result is measured
        // from.
        joint.anchor = {0.0f, 0.5f, 0.0f};
        joint.axis = {0.0f, 1.0f, 0.0f};
    }
    // A sideways push makes the part swing, so the joint is tested under load and not just hanging
    // straight.
    lower.GetComponent<Rigidbody>()->SetVelocity({2.0f, 0.0f, 1.0f});
    world.StepSeconds(2.0);
    if (withJoint) {
        EXPECT_TRUE(lower.GetComponent<J>()->IsConnected());
    }
    // How far the lower part's anchor has strayed from where it started; a perfect joint gives 0.
    return Distance(lower.GetTransform().TransformPoint({0.0f, 0.5f, 0.0f}), {0.0f, 4.5f, 0.0f});
}

}  // namespace

TEST(JointTest, ConeTwistJointHoldsTheAnchor) {
    EXPECT_LT(GapAfterTwoSeconds<ConeTwistJoint>(true), 0.05f);
    // Without a joint the part falls about half of 9.81 times 2 squared, some 19.6 m, so 10 m
    // shows that the small gap above is the joint's doing.
    EXPECT_GT(GapAfterTwoSeconds<ConeTwistJoint>(false), 10.0f);
}

TEST(JointTest, HingeJointHoldsTheAnchor) {
    EXPECT_LT(GapAfterTwoSeconds<HingeJoint>(true), 0.05f);
}

TEST(JointTest, DisablingTheJointReleasesTheBody) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    SceneObject& lower = world.CreateObject("lower");
    lower.AddComponent<Rigidbody>();
    lower.AddComponent<BoxCollider>();
    // No connected body is set, so the joint pins the body to a fixed place in the world. Falling
    // freely for the half second below would take it down about 1.2 m.
    auto& joint = lower.AddComponent<ConeTwistJoint>();
    joint.anchor = {0.0f, 0.5f, 0.0f};
    world.StepSeconds(0.5);
    EXPECT_TRUE(joint.IsConnected());
    EXPECT_NEAR(lower.GetTransform().Position().y, 0.0f, 0.05f);
    joint.SetEnabled(false);
    // The connection is dropped at once, without waiting for a step.
    EXPECT_FALSE(joint.IsConnected());
    world.StepSeconds(0.5);
    // Half a second of free fall is about 1.23 m, just past this bound.
    EXPECT_LT(lower.GetTransform().Position().y, -1.0f);
}

// Ragdoll bones: each body's object is a child of its parent bone's object. Writing a
// child's pose before its parent's would let the parent's move drag the child along.
TEST(JointTest, JointedChainKeepsChildrenOnTheirBodiesWhateverTheRegistrationOrder) {
    for (const bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child body registered first" : "parent body registered first");
        World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
        SceneObject& root = world.CreateObject("pelvis");
        root.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        SceneObject& middle = world.CreateObject("thigh", &root);
        middle.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
        SceneObject& end = world.CreateObject("shin", &middle);
        end.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
        SceneObject* bones[] = {&root, &middle, &end};
        // Bodies register in the order their components are added, so the swap gives shin, thigh,
        // pelvis.
        if (childFirst) std::swap(bones[0], bones[2]);
        for (SceneObject* bone : bones) {
            bone->AddComponent<Rigidbody>();
            bone->AddComponent<BoxCollider>(Vector3{0.2f, 0.8f, 0.2f});
        }
        // A separate loop, because a joint needs its parent's Rigidbody, which in the child-first
        // order does not exist until the loop above is done.
        for (SceneObject* child : {&middle, &end}) {
            auto& joint = child->AddComponent<HingeJoint>();
            joint.connectedBody = child->Parent()->GetComponent<Rigidbody>();
            // Bones sit 1 m apart, so 0.5 above the child is the same point as 0.5 below its
            // parent; the gap check below relies on that.
            joint.anchor = {0.0f, 0.5f, 0.0f};
            joint.axis = {0.0f, 0.0f, 1.0f};
        }
        // Falling and swinging: every parent moves each step.
        root.GetComponent<Rigidbody>()->SetAngularVelocity({0.0f, 0.0f, 3.0f});
        float worstOffBody = 0.0f, worstGap = 0.0f;
        for (int step = 0; step < 50; ++step) {
            world.StepFixed(1);
            for (SceneObject* bone : {&middle, &end}) {
                // The drawn pose against the simulated one. A child written before its parent
                // would be carried off its body by the parent's move, and the distance would show
                // it. The worst value over all 50 steps is kept, so a brief slip counts too.
                worstOffBody = std::max(worstOffBody, Distance(bone->GetTransform().Position(),
                                                               bone->GetComponent<Rigidbody>()->Position()));
                const Vector3 ownAnchor = bone->GetTransform().TransformPoint({0.0f, 0.5f, 0.0f});
                const Vector3 parentAnchor =
                    bone->Parent()->GetTransform().TransformPoint({0.0f, -0.5f, 0.0f});
                worstGap = std::max(worstGap, Distance(ownAnchor, parentAnchor));
            }
        }
        EXPECT_LT(worstOffBody, 1e-4f);
        EXPECT_LT(worstGap, 0.05f);
        // One second of fall is about 4.9 m, from 10 to near 5.1.
        EXPECT_LT(root.GetTransform().Position().y, 6.0f);  // it did fall
    }
}

// A ragdoll let loose from an animated pose: the limits hold from the pose the joint
// was made in, not from wherever the animation left the bones.
TEST(JointTest, LimitsKeepTheirRestPoseAcrossAKinematicSwitch) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    // Without gravity, the joint's limit is what turns the lower part back.
    PhysicsSystem::Of(world).SetGravity(Vec3::Zero);
    SceneObject& upper = world.CreateObject("upper");
    auto& upperBody = upper.AddComponent<Rigidbody>();
    upperBody.SetKinematic(true);
    upper.AddComponent<BoxCollider>(Vector3{0.2f, 1.0f, 0.2f});
    SceneObject& lower = world.CreateObject("lower", &upper);
    lower.GetTransform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    auto& lowerBody = lower.AddComponent<Rigidbody>();
    lowerBody.SetKinematic(true);
    lower.AddComponent<BoxCollider>(Vector3{0.2f, 1.0f, 0.2f});
    auto& hinge = lower.AddComponent<HingeJoint>();
    hinge.connectedBody = &upperBody;
    hinge.anchor = {0.0f, 0.5f, 0.0f};
    hinge.axis = {1.0f, 0.0f, 0.0f};
    hinge.minAngle = -10.0f;
    hinge.maxAngle = 10.0f;
    // The joint connects in this straight pose, and its limits of 10 degrees either way are
    // counted from here.
    world.StepFixed(2);
    ASSERT_TRUE(hinge.IsConnected());

    // Animated 60 degrees about the hinge, far past its limit, then let go.
    lower.GetTransform().SetLocalRotation(AngleAxis(60.0f, Vec3::Right));
    world.StepFixed(2);
    // From now on the limit can act on the body, which is 50 degrees beyond it.
    lowerBody.SetKinematic(false);
    world.StepSeconds(2.0);
    EXPECT_TRUE(hinge.IsConnected());
    // The 10 degree limit plus 2 of slack. Had the switch taken a new rest pose, the angle would
    // have stayed near 60.
    EXPECT_LT(Angle(lower.GetTransform().LocalRotation(), IDENTITY_ROTATION), 12.0f);

    // Enabled anew, a joint takes the pose it connects in as its rest.
    hinge.SetEnabled(false);
    lowerBody.SetKinematic(true);
    // Posed and stepped while the joint is off, so 60 degrees is what it finds when it connects
    // again.
    lower.GetTransform().SetLocalRotation(AngleAxis(60.0f, Vec3::Right));
    world.StepFixed(2);
    hinge.SetEnabled(true);
    lowerBody.SetKinematic(false);
    world.StepSeconds(2.0);
    // Now 60 degrees is the rest itself, so the limits leave the bone there.
    EXPECT_NEAR(Angle(lower.GetTransform().LocalRotation(), IDENTITY_ROTATION), 60.0f, 2.0f);
}

// Rescaling a jointed body rebuilds it: the joint stays, its anchor scaled with the body.
TEST(JointTest, RescaledBodyKeepsItsJointAtTheScaledAnchor) {
    World world(WorldOptions{.seed = 1, .fixedDeltaTime = 0.02, .headless = true});
    SceneObject& upper = world.CreateObject("upper");
    upper.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& upperBody = upper.AddComponent<Rigidbody>();
    upperBody.SetKinematic(true);
    upper.AddComponent<BoxCollider>(Vector3{0.3f, 0.8f, 0.3f});
    SceneObject& lower = world.CreateObject("lower");
    lower.GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    lower.AddComponent<Rigidbody>();
    lower.AddComponent<BoxCollider>(Vector3{0.3f, 0.8f, 0.3f});
    auto& joint = lower.AddComponent<ConeTwistJoint>();
    joint.connectedBody = &upperBody;
    joint.anchor = {0.0f, 0.5f, 0.0f};
    world.StepSeconds(0.5);
    ASSERT_TRUE(joint.IsConnected());

    // The anchor stays 0.5 in local units but becomes 1.0 m in the world. The held point is still
    // at 4.5, so the centre must settle at 4.5 - 1.0 = 3.5.
    lower.GetTransform().SetLocalScale(Vector3{2.0f});
    world.StepSeconds(2.0);
    EXPECT_TRUE(joint.IsConnected());
    EXPECT_LT(Distance(lower.GetTransform().TransformPoint(joint.anchor), {0.0f, 4.5f, 0.0f}), 0.05f);
    EXPECT_NEAR(lower.GetTransform().Position().y, 3.5f, 0.05f);
}
