// The gun arm easing onto targets and off them, and the enabled switch.
#include <gtest/gtest.h>

#include "engine/ik/AimIK.h"
#include "player/IkAimAt.h"
#include "tests/LogCapture.h"
#include "tests/player/IkHelperFixture.h"

using namespace engine;
using freefall::IkAimAt;

namespace {

// Checks a helper that steers an aim solver on the right arm by setting its target and easing its
// weight between zero and the aim weight. The fixture wires the solver to three arm bones and
// steps one frame, then tests call AimAt or StopAim and count frames of 1/60 s. Going in takes
// three quarters of a 0.15 s aim-in time, changing target first spends the other quarter going
// out, and StopAim takes 0.25 s. The target is changed or dropped when the weight has reached
// zero, so the arm does not jump.
class IkAimAtTest : public player_test::IkHelperFixture {
protected:
    // The solver, the helper and the targets are declared further down but are built before this
    // body runs, so they can be wired here.
    IkAimAtTest() {
        // The right arm aims down its own +x, so the T-pose points right.
        solver.bones = {{&Bone(HumanoidBone::RightUpperArm), 1.0f},
                        {&Bone(HumanoidBone::RightLowerArm), 1.0f},
                        {&Bone(HumanoidBone::RightHand), 1.0f}};
        solver.aimTransform = &Bone(HumanoidBone::RightHand);
        solver.axis = Vec3::Right;
        solver.SetClampWeight(0.0f);
        aim._aimIK = &solver;
        StepFrames(1);
    }

    // Degrees between the hand's aim line and the direction to `target`.
    float AimError(const SceneObject& target) const {
        // Measured from the solver's own aim position, because the hand moves as the arm turns
        // towards the target.
        return Angle(solver.AimDirection(), target.GetTransform().Position() - solver.AimPosition());
    }

    AimIK& solver = character.AddComponent<AimIK>();
    IkAimAt& aim = character.AddComponent<IkAimAt>();
    SceneObject& ahead = Target("ahead", {0.6f, 1.5f, 2.0f});
    SceneObject& above = Target("above", {0.4f, 3.0f, 0.2f});
};

TEST_F(IkAimAtTest, NothingToAimAtLeavesTheArmRelaxed) {
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    EXPECT_FALSE(aim.IsAiming());
    EXPECT_EQ(Bone(HumanoidBone::RightUpperArm).GetTransform().LocalRotation(), IDENTITY_ROTATION);
}

TEST_F(IkAimAtTest, AimingRaisesTheWeightOverThreeQuartersOfTheAimInTime) {
    aim.AimAt(&ahead);
    // The state and the target change within the call; just the weight waits for frames.
    EXPECT_TRUE(aim.IsAiming());
    EXPECT_EQ(solver.target.Get(), &ahead);
    // 0.75 x 0.15 s = 0.1125 s: six frames fall short, the seventh reaches it.
    StepFrames(3);
    // Three frames are 0.05 s, and 0.05 / 0.1125 gives about 0.44. Six give 0.89, and the seventh
    // would pass 1, so it is held there.
    EXPECT_NEAR(solver.IKPositionWeight(), (3.0f / 60.0f) / 0.1125f, 1e-4f);
    StepFrames(3);
    EXPECT_LT(solver.IKPositionWeight(), 1.0f);
    StepFrames(1);
    EXPECT_EQ(solver.IKPositionWeight(), 1.0f);
    EXPECT_LT(AimError(ahead), 0.5f);
}

TEST_F(IkAimAtTest, StoppingLowersTheWeightOverTheAimOutTimeAndDropsTheTarget) {
    aim.AimAt(&ahead);
    StepSeconds(0.5);
    ASSERT_EQ(solver.IKPositionWeight(), 1.0f);
    aim.StopAim();
    EXPECT_FALSE(aim.IsAiming());
    StepFrames(6);
    // 0.1 s of 0.25 s takes the weight from 1 to 0.6. The target is still set, as the arm needs it
    // to aim with the weight that is left.
    EXPECT_NEAR(solver.IKPositionWeight(), 1.0f - (6.0f / 60.0f) / 0.25f, 1e-4f);
    EXPECT_EQ(solver.target.Get(), &ahead);
    StepFrames(8);
    EXPECT_GT(solver.IKPositionWeight(), 0.0f);
    StepFrames(1);  // 15 frames: 0.25 s
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    EXPECT_FALSE(solver.target);
    // The easing task must end once the weight is down, not idle on.
    EXPECT_EQ(aim.RunningTaskCount(), 0u);
    // Back in the animated pose.
    StepFrames(1);
    EXPECT_EQ(Bone(HumanoidBone::RightUpperArm).GetTransform().LocalRotation(), IDENTITY_ROTATION);
}

TEST_F(IkAimAtTest, SwitchingTargetsTakesAQuarterOutAndThreeQuartersIn) {
    aim.AimAt(&ahead);
    StepSeconds(0.5);
    aim.AimAt(&above);
    // Out over 0.0375 s (three frames) still on the first target.
    StepFrames(2);
    EXPECT_EQ(solver.target.Get(), &ahead);
    // Two frames are 0.0333 s of the 0.0375 s way out, leaving about 0.11. The third frame reaches
    // zero and swaps the target within the same frame.
    EXPECT_NEAR(solver.IKPositionWeight(), 1.0f - (2.0f / 60.0f) / 0.0375f, 1e-4f);
    StepFrames(1);
    EXPECT_EQ(solver.target.Get(), &above);
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    EXPECT_TRUE(aim.IsAiming());
    StepFrames(6);
    EXPECT_LT(solver.IKPositionWeight(), 1.0f);
    StepFrames(1);
    EXPECT_EQ(solver.IKPositionWeight(), 1.0f);
    EXPECT_LT(AimError(above), 0.5f);
}

TEST_F(IkAimAtTest, AimWeightBelowOneIsHeldOnceReached) {
    aim._aimWeight = 0.6f;
    aim.AimAt(&ahead);
    StepSeconds(1.0);
    // Compared exactly: the rise has to stop on the aim weight itself, not near it or at 1.
    EXPECT_EQ(solver.IKPositionWeight(), 0.6f);
}

TEST_F(IkAimAtTest, WhileDisabledTheArmStaysRelaxedAndAimRequestsAreIgnored) {
    aim.AimAt(&ahead);
    StepFrames(4);
    ASSERT_GT(solver.IKPositionWeight(), 0.0f);
    // Disabling relaxes the arm at once, with no frame stepped, unlike StopAim, which eases out.
    aim.SetIsEnabled(false);
    EXPECT_FALSE(aim.IsEnabled());
    EXPECT_FALSE(aim.IsAiming());
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    aim.AimAt(&above);
    StepSeconds(0.5);
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    EXPECT_FALSE(aim.IsAiming());
    EXPECT_NE(solver.target.Get(), &above);

    aim.SetIsEnabled(true);
    // The target is requested again after enabling; the test does not count on the refused request
    // being remembered.
    aim.AimAt(&above);
    StepSeconds(0.5);
    EXPECT_EQ(solver.IKPositionWeight(), 1.0f);
    EXPECT_TRUE(aim.IsAiming());
}

TEST_F(IkAimAtTest, AimingAtNothingEndsTheAim) {
    aim.AimAt(&ahead);
    StepSeconds(0.5);
    aim.AimAt(nullptr);
    EXPECT_FALSE(aim.IsAiming());
    // Six frames are enough here, though StopAim would still be at 0.6 after the same 0.1 s. AimAt
    // with nullptr goes out faster than StopAim does.
    StepSeconds(0.1);
    EXPECT_EQ(solver.IKPositionWeight(), 0.0f);
    EXPECT_FALSE(solver.target);
}

TEST_F(IkAimAtTest, RealAimPositionIsTheShiftAlongTheAimTransformsAxes) {
    Transform& hand = Bone(HumanoidBone::RightHand).GetTransform();
    hand.SetRotation(Euler(0.0f, 90.0f, 0.0f));  // the hand's +x now points along world -z
    const Vector3 real = aim.GetAimRealPosition({0.2f, 0.0f, 0.1f});
    // The turn sends the hand's +x to world -z and its +z to world +x, so a shift of (0.2, 0, 0.1)
    // becomes (0.1, 0, -0.2).
    const Vector3 expected = hand.Position() + Vector3{0.1f, 0.0f, -0.2f};
    EXPECT_LT(Distance(real, expected), 1e-5f);
}

TEST(IkAimAtAlone, WithoutASolverAimingIsReportedAndSkipped) {
    World world{WorldOptions{.fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    SceneObject& diver = world.CreateObject("Diver");
    auto& aim = diver.AddComponent<IkAimAt>();
    SceneObject& target = world.CreateObject("target");
    LogCapture log;
    aim.AimAt(&target);
    world.StepFixed(10);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Diver'"), std::string::npos);
    // With no solver there is no aim transform to shift from, so the answer is zero instead of the
    // offset.
    EXPECT_EQ(aim.GetAimRealPosition({1.0f, 0.0f, 0.0f}), Vec3::Zero);
    EXPECT_EQ(aim.RunningTaskCount(), 0u);
}

}  // namespace
