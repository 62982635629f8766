// Looking at a target with the spine, head and eyes: shares of the turn and the cones.
#include <gtest/gtest.h>

#include "engine/ik/LookAtIK.h"
#include "tests/engine/ik/IkTestRig.h"

using namespace engine;

namespace {

Vector3 EyeDirection(const iktest::Rig& rig, HumanoidBone eye) {
    return rig.BoneTransform(eye).Forward();  // the humanoid's eyes look along +z at rest
}

// Weights and clamps stay at their defaults, so a test that depends on a particular value has to
// set it before stepping.
LookAtIK& AddLook(iktest::Rig& rig, SceneObject& target) {
    auto& look = rig.character.AddComponent<LookAtIK>();
    look.SetUpHumanoid(rig.skeleton);
    look.target = &target;
    return look;
}

TEST(LookAtIKTest, HeadAndEyesPointAtTheTargetAndTheSpineTakesItsShare) {
    iktest::Rig rig;
    const Vector3 goal{1.5f, 2.2f, 2.0f};
    LookAtIK& look = AddLook(rig, rig.Target(goal));
    rig.world.StepFixed();
    EXPECT_LT(Angle(look.HeadDirection(), goal - look.HeadPosition()), 0.5f);
    for (HumanoidBone eye : {HumanoidBone::LeftEye, HumanoidBone::RightEye}) {
        // Each eye is measured from its own position. The eyes sit apart, so one shared direction
        // would not be exact for both.
        EXPECT_LT(Angle(EyeDirection(rig, eye), goal - rig.BoneTransform(eye).Position()), 0.5f);
    }
    for (HumanoidBone bone : {HumanoidBone::Spine, HumanoidBone::Chest, HumanoidBone::Neck}) {
        // Local rotations show each bone's own share; a world rotation would include the turn of
        // the bones below it.
        EXPECT_GT(Angle(rig.BoneTransform(bone).LocalRotation(), IDENTITY_ROTATION), 1.0f);
    }
}

TEST(LookAtIKTest, PartWeightsChooseWhichBonesTurn) {
    struct Case {
        const char* name;
        float body, head, eyes;
        bool spineTurns, headTurns, headOnTarget;
    };
    // In the last row the spine takes the whole turn. The head is carried onto the target and has
    // nothing left to add, so headTurns is false while headOnTarget is true. In the first row the
    // head stays off the target and the eyes make up the difference.
    const Case cases[] = {
        {"eyes only", 0.0f, 0.0f, 1.0f, false, false, false},
        {"head and eyes", 0.0f, 1.0f, 1.0f, false, true, true},
        {"the spine does it all", 1.0f, 1.0f, 1.0f, true, false, true},
    };
    for (const Case& c : cases) {
        iktest::Rig rig;
        const Vector3 goal{-1.0f, 1.0f, 2.0f};
        LookAtIK& look = AddLook(rig, rig.Target(goal));
        look.SetBodyWeight(c.body);
        look.SetHeadWeight(c.head);
        look.SetEyesWeight(c.eyes);
        rig.world.StepFixed();
        const float spineTurn =
            Angle(rig.BoneTransform(HumanoidBone::Chest).LocalRotation(), IDENTITY_ROTATION);
        const float headTurn =
            Angle(rig.BoneTransform(HumanoidBone::Head).LocalRotation(), IDENTITY_ROTATION);
        // Comparing with the expected bool checks both ways: a part that should turn must pass 0.1
        // degrees, and one that should not must stay below it.
        EXPECT_EQ(spineTurn > 0.1f, c.spineTurns) << c.name;
        EXPECT_EQ(headTurn > 0.1f, c.headTurns) << c.name;
        EXPECT_EQ(Angle(look.HeadDirection(), goal - look.HeadPosition()) < 0.5f, c.headOnTarget) << c.name;
        const Vector3 eye = rig.BoneTransform(HumanoidBone::LeftEye).Position();
        // Holds for all three rows, since the eyes have weight 1 in each and cover whatever the
        // spine and head leave.
        EXPECT_LT(Angle(EyeDirection(rig, HumanoidBone::LeftEye), goal - eye), 0.5f) << c.name;
    }
}

TEST(LookAtIKTest, TheHeadStopsAtItsConeWhileTheEyesFollowOn) {
    iktest::Rig rig;
    const Vector3 goal{3.0f, 1.62f, -1.7f};  // about 120 degrees to the right
    LookAtIK& look = AddLook(rig, rig.Target(goal));
    look.SetClampWeight(0.5f);
    // Opens the eyes' own limit. The head stops at 90 of about 120 degrees, so the eyes have some
    // 30 degrees left to turn.
    look.SetClampWeightEyes(0.0f);
    // Read before the step, as the cone is centred on the animated direction and not on the solved
    // one.
    const Vector3 animated = look.HeadDirection();
    rig.world.StepFixed();
    // NEAR checks both sides: the head must not pass its cone, but it must also use it up and not
    // stop early.
    EXPECT_NEAR(Angle(animated, look.HeadDirection()), 90.0f, 1.5f);
    const Vector3 eye = rig.BoneTransform(HumanoidBone::RightEye).Position();
    EXPECT_LT(Angle(EyeDirection(rig, HumanoidBone::RightEye), goal - eye), 0.5f);
}

TEST(LookAtIKTest, OverallWeightZeroLeavesThePose) {
    iktest::Rig rig;
    LookAtIK& look = AddLook(rig, rig.Target({1.0f, 2.0f, 2.0f}));
    // Only the overall weight is zero. The body, head and eyes weights keep their defaults, so it
    // has to override them all.
    look.SetLookAtWeight(0.0f);
    const std::vector<Matrix4> animated = rig.LocalPose();
    // The second step shows that the pose also survives a frame that follows an earlier IK pass.
    rig.world.StepFixed(2);
    EXPECT_EQ(rig.LocalPose(), animated);
}

}  // namespace
