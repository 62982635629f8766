#include <gtest/gtest.h>

#include "AmbientFixture.h"
#include "LogCapture.h"
#include "ambient/MoverCycle.h"
#include "engine/Math.h"

namespace {

using freefall::MoverCycle;
using freefall::Rotator;

class MoverCycleTest : public ambient_test::AmbientFixture {
protected:
    engine::SceneObject& object = MakeInactive("Mover");
    engine::SceneObject& child = world.CreateObject("Arm", &object);
    MoverCycle& mover = object.AddComponent<MoverCycle>();

    // Linear strokes of 1 s with half-second waits: home 0 → 0.5 s wait, stroke to 1.5 s,
    // wait to 2 s, stroke back to 3 s.
    void AuthorMove() {
        object.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        mover._shift = {2.0f, 0.0f, -4.0f};
        mover._waitTime = 0.5f;
    }
    void AuthorRotation(bool backAndForth) {
        mover._useMove = false;
        mover._useRotation = true;
        mover._backAndForth = backAndForth;
        mover._rotationTransform = &child;
        mover._targetAngle = 90.0f;
        mover._axis = Rotator::Axis::Y;
        mover._rotateWaitTime = 0.5f;
        child.GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    }
    float ChildYaw() const { return child.GetTransform().LocalEulerAngles().y; }
    engine::Vector3 Position() const { return object.GetTransform().LocalPosition(); }
};

TEST_F(MoverCycleTest, ShuttlesBetweenHomeAndTheShiftedPlaceOverOneCycle) {
    AuthorMove();
    object.SetActive(true);
    StepSeconds(0.4);
    EXPECT_EQ(Position(), (engine::Vector3{1.0f, 0.0f, 0.0f}));  // still waiting
    StepSeconds(0.6);                                            // about halfway
    EXPECT_NEAR(Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(Position().z, -2.0f, 0.2f);
    StepSeconds(0.7);  // the stroke ended exactly at the shifted place
    EXPECT_EQ(Position(), (engine::Vector3{3.0f, 0.0f, -4.0f}));
    EXPECT_TRUE(mover.Shifted());
    StepSeconds(1.4);  // back home
    EXPECT_EQ(Position(), (engine::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(mover.Shifted());
    EXPECT_TRUE(mover.IsMoving());
}

TEST_F(MoverCycleTest, StopMoveLetsTheStrokeFinishThenEnds) {
    AuthorMove();
    object.SetActive(true);
    StepSeconds(1.0);
    mover.StopMove();
    StepSeconds(3.0);
    EXPECT_EQ(Position(), (engine::Vector3{3.0f, 0.0f, -4.0f}));
    EXPECT_EQ(mover.RunningTaskCount(), 0u);
    mover.Move();  // starts again from the shifted end
    StepSeconds(2.0);
    EXPECT_EQ(Position(), (engine::Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(MoverCycleTest, MoveDuringAPendingStopKeepsOneTask) {
    AuthorMove();
    object.SetActive(true);
    StepSeconds(1.0);
    mover.StopMove();
    mover.Move();
    EXPECT_EQ(mover.RunningTaskCount(), 1u);
    StepSeconds(2.2);  // the stop was called off: the cycle went on and came back home
    EXPECT_EQ(Position(), (engine::Vector3{1.0f, 0.0f, 0.0f}));
}

TEST_F(MoverCycleTest, AlternativeDurationIsPickedUpByTheRunningStroke) {
    AuthorMove();
    mover._altMoveDuration = 0.25f;
    object.SetActive(true);
    StepSeconds(0.6);
    mover.SetAltDuration();
    StepSeconds(0.3);  // well before the 1 s stroke would have ended
    EXPECT_EQ(Position(), (engine::Vector3{3.0f, 0.0f, -4.0f}));
}

TEST_F(MoverCycleTest, SwingsTheChildBackAndForth) {
    AuthorRotation(/*backAndForth=*/true);
    object.SetActive(true);
    world.StepFixed(1);  // the ends are noted at the first frame
    EXPECT_NEAR(mover.OriginalEuler().y, 10.0f, 1e-4f);
    EXPECT_NEAR(mover.TargetEuler().y, 100.0f, 1e-4f);
    StepSeconds(1.0 - FRAME);
    EXPECT_NEAR(ChildYaw(), 55.0f, 3.0f);
    StepSeconds(0.7);
    EXPECT_NEAR(ChildYaw(), 100.0f, 1e-3f);
    StepSeconds(0.8);  // the second stroke runs back
    EXPECT_NEAR(ChildYaw(), 55.0f, 3.0f);
    StepSeconds(0.7);
    EXPECT_NEAR(ChildYaw(), 10.0f, 1e-3f);
}

TEST_F(MoverCycleTest, WithoutBackAndForthEveryStrokeStartsAgainFromTheOriginalAngles) {
    AuthorRotation(/*backAndForth=*/false);
    object.SetActive(true);
    StepSeconds(1.7);
    EXPECT_NEAR(ChildYaw(), 100.0f, 1e-3f);
    StepSeconds(0.35);  // the second stroke has just begun: snapped back to the start
    EXPECT_NEAR(ChildYaw(), 10.0f, 6.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(ChildYaw(), 55.0f, 6.0f);  // and heads for the target again
    StepSeconds(0.6);
    EXPECT_NEAR(ChildYaw(), 100.0f, 1e-3f);
    EXPECT_FALSE(mover.RotateShifted());
}

TEST_F(MoverCycleTest, DeactivationEndsBothTasksAndMoveStartsAgainAfterwards) {
    AuthorMove();
    mover._useRotation = true;
    mover._rotationTransform = &child;
    object.SetActive(true);
    StepSeconds(0.2);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(mover.IsRotating());
    object.SetActive(false);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_FALSE(mover.IsRotating());
    object.SetActive(true);
    mover.Move();
    EXPECT_EQ(mover.RunningTaskCount(), 1u);
}

TEST_F(MoverCycleTest, RotationWithoutAChildIsReportedAndMovementStillRuns) {
    AuthorMove();
    mover._useRotation = true;
    LogCapture log;
    object.SetActive(true);
    StepSeconds(1.7);
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_FALSE(mover.IsRotating());
    EXPECT_EQ(Position(), (engine::Vector3{3.0f, 0.0f, -4.0f}));
}

}  // namespace
