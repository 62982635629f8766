// The head's watch target: forced and chosen automatically, and the timed transitions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ik/LookAtIK.h"
#include "player/IkLookAt.h"
#include "tests/LogCapture.h"
#include "tests/player/IkHelperFixture.h"

using namespace engine;
using freefall::IkLookAt;

namespace {

// A humanoid with the look-at solver on its spine, head and eyes, watched over by IkLookAt.
struct LookRig : player_test::IkHelperRig {
    LookRig() {
        solver.SetUpHumanoid(skeleton);
        // The solver's member initializer has already run by the time this body does, so the
        // solver is on the character before IkLookAt is added. That order matters: IkLookAt
        // reports a missing solver as soon as it is added.
        look = &character.AddComponent<IkLookAt>();
    }

    // A tolerance of 0 asks for exact equality. The tests use it where a fade has ended or not
    // begun, and the default where a weight is part way.
    void ExpectWeights(float head, float eyes, float position, float tolerance = 1e-4f) const {
        EXPECT_NEAR(solver.HeadWeight(), head, tolerance);
        EXPECT_NEAR(solver.EyesWeight(), eyes, tolerance);
        EXPECT_NEAR(solver.IKPositionWeight(), position, tolerance);
    }
    float LookError(const SceneObject& target) const {
        return Angle(solver.HeadDirection(), target.GetTransform().Position() - solver.HeadPosition());
    }

    LookAtIK& solver = character.AddComponent<LookAtIK>();
    IkLookAt* look = nullptr;
};

class IkLookAtTest : public ::testing::Test, public LookRig {
protected:
    // Both stand in front of the character. On the flat, left is about 2.15 away and right about
    // 2.66, so automatic choice prefers left.
    SceneObject& left = Target("left", {-0.8f, 1.6f, 2.0f});
    SceneObject& right = Target("right", {0.9f, 1.9f, 2.5f});
};

TEST_F(IkLookAtTest, AtCreationNothingIsWatchedAndNothingBends) {
    // The overall weight is full from the start; the zero head, eyes and position weights are what
    // keep the pose unbent.
    EXPECT_EQ(solver.LookAtWeight(), 1.0f);
    ExpectWeights(0.0f, 0.0f, 0.0f, 0.0f);
    StepFrames(3);
    EXPECT_EQ(Bone(HumanoidBone::Chest).GetTransform().LocalRotation(), IDENTITY_ROTATION);
}

TEST_F(IkLookAtTest, ForcingATargetFadesItInOverTheTransitionTime) {
    // With no earlier target there is nothing to fade out, so the solver gets the new one at once.
    // A transition time of 1 s is 50 physics steps, so 25 steps give half weight.
    look->ForceWatchTarget(&left);
    EXPECT_FALSE(look->Refresh);
    EXPECT_TRUE(look->IsTransitioning());
    EXPECT_EQ(solver.target.Get(), &left);
    StepPhysics(25);
    ExpectWeights(0.5f, 0.5f, 0.5f);
    StepPhysics(25);  // 1 s
    ExpectWeights(1.0f, 1.0f, 1.0f, 0.0f);
    StepFrames(1);
    EXPECT_LT(LookError(left), 1.0f);
    // A further transition time passes before the transition counts as over.
    StepSeconds(0.95);
    // About 1.97 s have passed since the target was forced; the next 0.1 s crosses the 2 s mark,
    // one second of fading and one of waiting.
    EXPECT_TRUE(look->IsTransitioning());
    StepSeconds(0.1);
    EXPECT_FALSE(look->IsTransitioning());
}

TEST_F(IkLookAtTest, AfterTheFadeInEveryWeightTakesItsFullValueWhateverTheCurveEndsAt) {
    look->_transitionCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.8f);
    look->_headWeight = 0.7f;
    look->_eyesWeight = 0.9f;
    look->ForceWatchTarget(&left);
    StepPhysics(49);
    // Step 49 of 50 is 0.98 of the way, where the curve gives 0.784: head 0.549, eyes 0.706,
    // position 0.784. The last step must jump to the full values, not stop at 0.8 of them.
    ExpectWeights(0.7f * 0.8f * 0.98f, 0.9f * 0.8f * 0.98f, 0.8f * 0.98f);
    StepPhysics(1);
    ExpectWeights(0.7f, 0.9f, 1.0f, 0.0f);
}

TEST_F(IkLookAtTest, ChangingTargetFadesTheOldOneOutThenTheNewOneInTakingTwoTransitionTimes) {
    look->ForceWatchTarget(&left);
    StepSeconds(3.0);
    ASSERT_FALSE(look->IsTransitioning());
    look->ForceWatchTarget(&right);
    StepPhysics(25);
    // The solver keeps the old target while it fades out. The swap comes at step 50, when the
    // weights are zero, so the head does not snap across.
    EXPECT_EQ(solver.target.Get(), &left);
    ExpectWeights(0.5f, 0.5f, 0.5f);
    StepPhysics(25);  // 1 s: out
    EXPECT_EQ(solver.target.Get(), &right);
    ExpectWeights(0.0f, 0.0f, 0.0f, 0.0f);
    StepPhysics(25);
    ExpectWeights(0.5f, 0.5f, 0.5f);
    StepPhysics(25);  // 2 s: in
    ExpectWeights(1.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(look->IsTransitioning());
    StepSeconds(1.05);
    EXPECT_FALSE(look->IsTransitioning());
    EXPECT_LT(LookError(right), 1.0f);
}

TEST_F(IkLookAtTest, ClearingFadesTheTargetOutAndEmptiesTheList) {
    look->AddWatchTarget(&left);
    StepSeconds(3.0);
    ASSERT_EQ(solver.target.Get(), &left);
    look->ClearWatchTargets();
    EXPECT_TRUE(look->WatchTargets().empty());
    StepPhysics(50);
    EXPECT_FALSE(solver.target);
    ExpectWeights(0.0f, 0.0f, 0.0f, 0.0f);
    // The weights are already zero; one more frame lets the solver leave the head in its rest
    // pose.
    StepFrames(1);
    EXPECT_EQ(Bone(HumanoidBone::Head).GetTransform().LocalRotation(), IDENTITY_ROTATION);
}

TEST(IkLookAtChoice, TheNearestWatchTargetInFrontIsChosen) {
    struct Case {
        const char* name;
        std::vector<Vector3> watched;
        int expected;  // index into watched, -1: none
        float maxAngle = 90.0f;
    };
    // Nearness is measured on the flat: in the third case the distances are 1 and 2 despite the
    // height of 5. In the fifth, the target at the side is nearer (2.24 against 5) but lies about
    // 63 degrees off forward, outside the 30 degree limit.
    const Case cases[] = {
        {"the nearer of two in front", {{0.0f, 1.6f, 3.0f}, {0.5f, 1.6f, 1.5f}}, 1},
        {"one behind is no candidate", {{0.0f, 1.6f, -1.0f}, {0.0f, 1.6f, 4.0f}}, 1},
        {"height does not count towards nearness", {{0.0f, 5.0f, 1.0f}, {0.0f, 1.6f, 2.0f}}, 0},
        {"a tie goes to the first in the list", {{1.0f, 1.6f, 2.0f}, {-1.0f, 1.6f, 2.0f}}, 0},
        {"a narrower cone leaves out one to the side", {{2.0f, 0.0f, 1.0f}, {0.0f, 1.6f, 5.0f}}, 1, 30.0f},
        {"none within the cone", {{0.0f, 1.6f, -2.0f}, {-3.0f, 0.0f, -0.5f}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookRig rig;
        rig.look->_watchMaxAngle = c.maxAngle;
        std::vector<SceneObject*> targets;
        for (const Vector3& position : c.watched) {
            targets.push_back(&rig.Target("watched", position));
            rig.look->AddWatchTarget(targets.back());
        }
        // Two steps are enough for a choice but far short of the 50-step fade, so a transition is
        // still running exactly when something was chosen.
        rig.StepPhysics(2);
        EXPECT_EQ(rig.solver.target.Get(), c.expected < 0 ? nullptr : targets[c.expected]);
        EXPECT_EQ(rig.look->IsTransitioning(), c.expected >= 0);
    }
}

TEST(IkLookAtChoice, TheTargetIsDroppedWhenNothingQualifiesAnyMore) {
    enum class Change { EmptyList, Disable, MoveBehind };
    for (const Change change : {Change::EmptyList, Change::Disable, Change::MoveBehind}) {
        SCOPED_TRACE(static_cast<int>(change));
        LookRig rig;
        SceneObject& watched = rig.Target("watched", {0.0f, 1.6f, 2.0f});
        rig.look->AddWatchTarget(&watched);
        // Longer than the fade-in and the wait after it, so the change below meets a settled
        // target.
        rig.StepSeconds(2.5);
        ASSERT_EQ(rig.solver.target.Get(), &watched);
        ASSERT_FALSE(rig.look->IsTransitioning());
        switch (change) {
            case Change::EmptyList:
                rig.look->RemoveWatchTarget(&watched);
                break;
            case Change::Disable:
                // Disabling must not freeze the head mid-look: the fade-out still has to run to
                // its end.
                rig.look->SetIsEnabled(false);
                break;
            case Change::MoveBehind:
                watched.GetTransform().SetPosition({0.0f, 1.6f, -2.0f});
                break;
        }
        rig.StepPhysics(1);
        EXPECT_TRUE(rig.look->IsTransitioning());
        rig.StepPhysics(50);
        EXPECT_FALSE(rig.solver.target);
        rig.ExpectWeights(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(IkLookAtTest, AutomaticChoiceWaitsOutTheTransition) {
    look->AddWatchTarget(&left);
    StepSeconds(2.5);
    look->AddWatchTarget(&Target("near", {0.1f, 1.6f, 1.0f}));
    StepPhysics(1);
    SceneObject* nearer = look->WatchTargets().back().Get();
    EXPECT_TRUE(look->IsTransitioning());
    // Fading left out and the nearer one in takes 2 s, so this lands just inside the wait that
    // lasts until about 3 s.
    StepSeconds(2.1);
    ASSERT_EQ(solver.target.Get(), nearer);
    // The nearer one goes, but nothing changes while the transition waits.
    look->RemoveWatchTarget(nearer);
    StepSeconds(0.8);
    EXPECT_EQ(solver.target.Get(), nearer);
    EXPECT_TRUE(look->IsTransitioning());
    // Then it turns back to the one left: out of the nearer one, into it.
    StepSeconds(1.2);
    EXPECT_TRUE(look->IsTransitioning());
    // The wait ended at about 3 s and the fade-out at about 4 s. At about 4.1 s left has just been
    // handed to the solver and is fading in.
    EXPECT_EQ(solver.target.Get(), &left);
}

TEST_F(IkLookAtTest, AForcedTargetTurnsAutomaticChoiceOffForGood) {
    look->ForceWatchTarget(&right);
    look->AddWatchTarget(&left);
    StepSeconds(5.0);
    // Left is nearer and in the list, so automatic choice would have switched to it within these 5
    // s.
    EXPECT_EQ(solver.target.Get(), &right);
    look->ForceWatchTarget(nullptr);
    StepSeconds(3.0);
    // Forcing null fades the target out without turning automatic choice back on; left is still
    // listed but is not picked up.
    EXPECT_FALSE(solver.target);
}

TEST_F(IkLookAtTest, AWatchGroupIsSavedAndLoadedBack) {
    SceneObject& third = Target("third", {0.0f, 1.0f, 5.0f});
    look->AddWatchTarget(&left);
    look->AddWatchTarget(&right);
    look->AddWatchTarget(&left);  // already watched
    ASSERT_EQ(look->WatchTargets().size(), 2u);
    look->SaveWatchGroup();
    look->ClearWatchTargets();
    look->AddWatchTarget(&third);
    // This edits only the saved group, which clearing the live list left alone. Loading then
    // replaces the live list, so third goes and right alone remains.
    look->RemoveFromSave(&left);
    look->LoadWatchGroup();
    ASSERT_EQ(look->WatchTargets().size(), 1u);
    EXPECT_EQ(look->WatchTargets()[0].Get(), &right);
}

TEST(IkLookAtAlone, WithoutASolverItIsReportedAndDoesNothing) {
    World world{WorldOptions{.fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    // The capture must exist before the component is added, because the warning comes during the
    // adding.
    LogCapture log;
    SceneObject& diver = world.CreateObject("Diver");
    auto& look = diver.AddComponent<IkLookAt>();
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Diver'"), std::string::npos);
    look.ForceWatchTarget(&world.CreateObject("target"));
    // Half a second is shorter than one transition time, so a transition wrongly started would
    // still be running when checked.
    world.StepFixed(30);
    EXPECT_FALSE(look.IsTransitioning());
    EXPECT_EQ(look.RunningTaskCount(), 0u);
}

}  // namespace
