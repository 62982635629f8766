// Every solver at weights 0, 0.5 and 1: 0 leaves the pose exactly as it was, 1 reaches
// the target, 0.5 goes about halfway.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "engine/ik/BipedIK.h"
#include "engine/ik/IkSolver.h"
#include "engine/ik/LookAtIK.h"
#include "tests/engine/ik/IkTestRig.h"

using namespace engine;

namespace {

enum class Solver { Aim, LookAt, Leg };

// Forms part of the generated test names, so each solver needs its own text, made of characters
// gtest accepts in a name.
std::string SolverName(Solver solver) {
    switch (solver) {
        case Solver::Aim:
            return "Aim";
        case Solver::LookAt:
            return "LookAt";
        case Solver::Leg:
            return "Leg";
    }
    // No default case above, so a compiler can point out an enumerator that was forgotten; this
    // return covers values outside the enum.
    return "?";
}

struct Outcome {
    bool poseUnchanged = false;
    // Aim and look: the look direction before and after; leg: the foot position.
    Vector3 before{0.0f};
    Vector3 after{0.0f};
    float miss = 0.0f;  // degrees off the target for aim and look, metres for the leg
};

// Builds its own rig for each call, so a run at weight 0.5 can be compared with one at weight 1
// from the same starting pose.
Outcome Solve(Solver solver, float weight) {
    iktest::Rig rig;
    // Taken before a solver is added, as the reference for poseUnchanged.
    const std::vector<Matrix4> animated = rig.LocalPose();
    Outcome outcome;
    switch (solver) {
        case Solver::Aim: {
            SceneObject& target = rig.Target({0.9f, 1.9f, 0.5f});
            AimIK& aim = rig.AddArmAim(&target);
            aim.SetIKPositionWeight(weight);
            // The direction has to be read before the step, which overwrites the pose. The look
            // case does the same with the head.
            outcome.before = aim.AimDirection();
            rig.world.StepFixed();
            outcome.after = aim.AimDirection();
            outcome.miss = Angle(aim.AimDirection(), target.GetTransform().Position() - aim.AimPosition());
            break;
        }
        case Solver::LookAt: {
            SceneObject& target = rig.Target({1.5f, 2.2f, 2.0f});
            auto& look = rig.character.AddComponent<LookAtIK>();
            look.SetUpHumanoid(rig.skeleton);
            look.target = &target;
            look.SetIKPositionWeight(weight);
            outcome.before = look.HeadDirection();
            rig.world.StepFixed();
            outcome.after = look.HeadDirection();
            outcome.miss =
                Angle(look.HeadDirection(), target.GetTransform().Position() - look.HeadPosition());
            break;
        }
        case Solver::Leg: {
            const Vector3 ankle = rig.BoneTransform(HumanoidBone::LeftFoot).Position();
            // The goal is relative to the animated ankle and within reach, so at weight 1 the miss
            // should be close to zero.
            SceneObject& target = rig.Target(ankle + Vector3{0.1f, 0.3f, 0.25f});
            auto& biped = rig.character.AddComponent<BipedIK>();
            biped.SetUpHumanoid(rig.skeleton);
            biped.leftFoot.target = &target;
            // The leg is weighted on its effector, while aim and look have one weight for the
            // whole solver.
            biped.leftFoot.positionWeight = weight;
            outcome.before = ankle;
            rig.world.StepFixed();
            outcome.after = rig.BoneTransform(HumanoidBone::LeftFoot).Position();
            outcome.miss = Distance(outcome.after, target.GetTransform().Position());
            break;
        }
    }
    // Compares each bone's local matrix exactly, so even a rotation rewritten with a rounding
    // error counts as a change.
    outcome.poseUnchanged = rig.LocalPose() == animated;
    return outcome;
}

class IkSolverWeightTest : public testing::TestWithParam<std::tuple<Solver, float>> {};

TEST_P(IkSolverWeightTest, ZeroKeepsThePoseOneReachesHalfGoesHalfway) {
    const auto [solver, weight] = GetParam();
    const Outcome outcome = Solve(solver, weight);
    // Comparing floats with == is fine here: 0, 0.5 and 1 are exact and arrive unchanged from the
    // parameter list.
    if (weight == 0.0f) {
        EXPECT_TRUE(outcome.poseUnchanged);
        return;
    }
    if (weight == 1.0f) {
        // The limits differ because the units do: 0.01 metres for the leg, 0.5 degrees for aim and
        // look.
        EXPECT_LT(outcome.miss, solver == Solver::Leg ? 0.01f : 0.5f);
        return;
    }
    // Halfway between the animated pose and the full solve: for the leg along the
    // straight line to the target, for aim and look about half the angle turned.
    const Outcome full = Solve(solver, 1.0f);
    if (solver == Solver::Leg) {
        // The goal offset of (0.1, 0.3, 0.25) should give a foot moved by (0.05, 0.15, 0.125).
        // Blending the joint rotations instead would take the foot along a curve.
        EXPECT_LT(Distance(outcome.after, Lerp(full.before, full.after, weight)), 0.01f);
    } else {
        // Compares angles turned rather than directions. If the full solve turns 40 degrees, the
        // half solve must turn between 18 and 22.
        EXPECT_NEAR(Angle(outcome.before, outcome.after) / Angle(full.before, full.after), weight, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, IkSolverWeightTest,
                         testing::Combine(testing::Values(Solver::Aim, Solver::LookAt, Solver::Leg),
                                          testing::Values(0.0f, 0.5f, 1.0f)),
                         [](const testing::TestParamInfo<std::tuple<Solver, float>>& info) {
                             // Gives names such as Aim_0, LookAt_50 and Leg_100. The weight
                             // becomes a whole percentage because a decimal point is not allowed
                             // in a test name.
                             return SolverName(std::get<0>(info.param)) + "_" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param) * 100.0f));
                         });

}  // namespace

namespace {

TEST(IkSolverTest, ATargetAtNaNLeavesThePoseAndTheSolversPickUpOnceItIsBack) {
    iktest::Rig rig;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only x is NaN, so checking a single other component would not be enough to catch it.
    SceneObject& target = rig.Target({nan, 1.0f, 1.0f});
    AimIK& aim = rig.AddArmAim(&target);
    auto& look = rig.character.AddComponent<LookAtIK>();
    look.SetUpHumanoid(rig.skeleton);
    look.target = &target;
    auto& biped = rig.character.AddComponent<BipedIK>();
    biped.SetUpHumanoid(rig.skeleton);
    // The body is included because moving the hips to NaN would carry the whole skeleton with it.
    for (IkEffector* effector : {&biped.leftFoot, &biped.rightFoot, &biped.body}) {
        effector->target = &target;
        effector->positionWeight = 1.0f;
    }
    const std::vector<Matrix4> animated = rig.LocalPose();
    rig.world.StepFixed(2);
    // NaN compares unequal to everything, so this fails both for a bone that moved and for one
    // that turned NaN.
    EXPECT_EQ(rig.LocalPose(), animated);

    // Released before the target returns, or the body effector would pull the hips to the target
    // as well and the feet would chase it.
    biped.leftFoot.positionWeight = biped.rightFoot.positionWeight = biped.body.positionWeight = 0.0f;
    target.GetTransform().SetPosition({0.9f, 1.9f, 0.5f});
    rig.world.StepFixed();
    // Passes only if the NaN frames left nothing behind in the aim solver or in the pose it starts
    // from.
    EXPECT_LT(Angle(aim.AimDirection(), target.GetTransform().Position() - aim.AimPosition()), 0.5f);
}

}  // namespace
