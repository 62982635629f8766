// Aiming a bone chain: reach, clamp, per-bone weights, and aiming at a position.
#include <gtest/gtest.h>

#include "engine/ik/AimIK.h"
#include "tests/engine/ik/IkTestRig.h"

using namespace engine;

namespace {

// Reads the live pose, so call it after the step to measure the solve. The angle is in degrees,
// taken from where the hand ends up, because the solve moves the hand as well as turning it.
float AimError(const AimIK& aim, const Vector3& target) {
    return Angle(aim.AimDirection(), target - aim.AimPosition());
}

TEST(AimIKTest, PointsTheAimAxisAtReachableTargets) {
    struct Case {
        const char* name;
        Vector3 axis;
        Vector3 target;
    };
    const Case cases[] = {
        {"down the arm, up and ahead", Vec3::Right, {0.9f, 1.9f, 0.5f}},
        {"down the arm, low in front", Vec3::Right, {0.4f, 0.6f, 1.5f}},
        {"gun forward, far right", Vec3::Forward, {4.0f, 1.2f, 6.0f}},
        {"gun forward, across the body", Vec3::Forward, {-2.0f, 1.5f, 3.0f}},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, so no case starts from a pose the previous one bent.
        iktest::Rig rig;
        SceneObject& target = rig.Target(c.target);
        AimIK& aim = rig.AddArmAim(&target);
        // Replaces the hand's +x that AddArmAim sets, and must come before the step that solves
        // with it.
        aim.axis = c.axis;
        rig.world.StepFixed();
        EXPECT_LT(AimError(aim, c.target), 0.5f) << c.name;
        // Exact equality: the solver takes the target's position over as it is, even though the
        // aim itself is only close.
        EXPECT_EQ(aim.IKPosition(), c.target) << c.name;
    }
}

TEST(AimIKTest, AShiftAlongTheAimAxisLiesOnTheAimLine) {
    iktest::Rig rig;
    const Vector3 goal{2.0f, 1.0f, 3.0f};
    AimIK& aim = rig.AddArmAim(&rig.Target(goal));
    rig.world.StepFixed();
    // The offset is given in the hand's own axes. The axis has unit length, so the point must lie
    // 0.3 from the aim position, on the line to the goal.
    const Vector3 muzzle = aim.ShiftedAimPosition(aim.axis * 0.3f);
    EXPECT_NEAR(Distance(muzzle, aim.AimPosition()), 0.3f, 1e-4f);
    EXPECT_LT(Angle(muzzle - aim.AimPosition(), goal - aim.AimPosition()), 0.5f);
    EXPECT_EQ(aim.AimFrame(), &rig.BoneTransform(HumanoidBone::RightHand));
}

TEST(AimIKTest, ClampKeepsTheAimWithinItsConeAroundTheAnimatedDirection) {
    iktest::Rig rig;
    const Vector3 behind{-1.0f, 1.4f, -2.0f};
    SceneObject& target = rig.Target(behind);
    AimIK& aim = rig.AddArmAim(&target);
    aim.SetClampWeight(0.5f);  // a cone of 90 degrees
    // Read before the step, since this is the direction the cone is centred on.
    const Vector3 animated = aim.AimDirection();
    const float unclamped = Angle(animated, behind - aim.AimPosition());
    // Guards the set-up: a goal inside the 90 degree cone would let the checks below pass without
    // any clamping.
    ASSERT_GT(unclamped, 120.0f);
    rig.world.StepFixed();
    // The cone bounds the goal seen from the animated hand; the arm's swing moves the
    // hand, so the aim ends somewhat inside it, turned the target's way.
    const float turned = Angle(animated, aim.AimDirection());
    EXPECT_LE(turned, 91.0f);
    EXPECT_GT(turned, 60.0f);
    // A turn of the right size could still go the wrong way. If the goal starts 130 degrees off,
    // less than 85 may remain.
    EXPECT_LT(AimError(aim, behind), unclamped - 45.0f);
}

TEST(AimIKTest, ABoneOfWeightZeroKeepsItsPoseAndTheOthersStillAim) {
    iktest::Rig rig;
    const Vector3 goal{0.9f, 1.2f, 0.6f};
    SceneObject& target = rig.Target(goal);
    AimIK& aim = rig.AddArmAim(&target);
    // Entry 0 is the right upper arm in the chain AddArmAim builds; the lower arm and hand keep
    // weight 1 and have to make up the whole turn.
    aim.bones[0].weight = 0.0f;
    rig.world.StepFixed();
    EXPECT_EQ(rig.BoneTransform(HumanoidBone::RightUpperArm).LocalRotation(), IDENTITY_ROTATION);
    EXPECT_LT(AimError(aim, goal), 0.5f);
}

TEST(AimIKTest, AimsAtIKPositionWithoutATargetAndFollowsATargetThatMoves) {
    iktest::Rig rig;
    AimIK& aim = rig.AddArmAim(nullptr);
    aim.SetIKPosition({1.0f, 0.8f, 1.0f});
    rig.world.StepFixed();
    EXPECT_LT(AimError(aim, {1.0f, 0.8f, 1.0f}), 0.5f);

    SceneObject& target = rig.Target({0.5f, 2.0f, 1.0f});
    // Assigned after a step has already run, without a Rebind: the next step must pick it up in
    // place of the fixed position.
    aim.target = &target;
    for (int frame = 0; frame < 5; ++frame) {
        // Moves x from 0.5 to 1.3 in steps of 0.2. One step per position means the aim may not lag
        // a frame behind.
        target.GetTransform().SetPosition({0.5f + 0.2f * static_cast<float>(frame), 2.0f, 1.0f});
        rig.world.StepFixed();
        EXPECT_LT(AimError(aim, target.GetTransform().Position()), 0.5f) << "frame " << frame;
    }
}

}  // namespace
