/*
 * Injects touches, keys and mouse events into a headless world and checks what Input reports after
 * each fixed step. The fixture holds one world with references to its input system, its injected
 * source and its read side, and gtest builds it afresh for each test. Injected events queue up
 * until a step applies them, and a frame shows a finger or key in a single phase. Events that
 * would skip a phase therefore wait for a later frame.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    // The three references below are initialised in declaration order, each from a member above
    // it, so world must stay first and system must come before inject and input.
    engine::InputSystem& system = engine::InputSystem::Of(world);
    engine::InjectedInputSource& inject = system.Injected();
    const engine::Input& input = system.GetInput();

    // Phase of `finger` after the next frame, or nullopt when it is not reported.
    std::optional<TouchPhase> StepAndPhase(int finger) {
        world.StepFixed(1);
        // Looked up again after the step, because a finger that has gone gives a null pointer,
        // reported here as nullopt.
        const engine::Touch* touch = input.FindTouch(finger);
        return touch ? std::optional<TouchPhase>(touch->phase) : std::nullopt;
    }
};

TEST_F(InputTest, OfReturnsTheSameSystem) {
    EXPECT_EQ(&engine::InputSystem::Of(world), &system);
}

TEST_F(InputTest, TouchGoesBeganMovedStationaryEndedThenDisappears) {
    inject.BeginTouch(0, {100, 200});
    world.StepFixed(1);
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 200));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    // The delta is taken from the previous frame's position: 110 - 100 = 10 and 195 - 200 = -5.
    inject.MoveTouch(0, {110, 195});
    world.StepFixed(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, -5));

    // With no new event the touch stays listed, but its delta drops back to zero instead of
    // repeating the last move.
    world.StepFixed(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    // Ending at a new position still counts as movement: 120 - 110 = 10 across, 0 down. The start
    // position stays where the finger first landed.
    inject.EndTouch(0, {120, 195});
    world.StepFixed(1);
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 0));
    EXPECT_EQ(input.GetTouch(0).startPosition, Vector2(100, 200));

    world.StepFixed(1);
    EXPECT_EQ(input.TouchCount(), 0u);
}

TEST_F(InputTest, DeltaSumsEveryMoveOfTheFrame) {
    inject.BeginTouch(3, {0, 0});
    world.StepFixed(1);
    // Two moves in one frame add up: (5, 5) and then (3, -4) give (8, 1).
    inject.MoveTouch(3, {5, 5});
    inject.MoveTouch(3, {8, 1});
    world.StepFixed(1);
    EXPECT_EQ(input.FindTouch(3)->deltaPosition, Vector2(8, 1));
    // Moving away and back within a frame is no movement.
    inject.MoveTouch(3, {20, 20});
    inject.MoveTouch(3, {8, 1});
    EXPECT_EQ(StepAndPhase(3), TouchPhase::Stationary);
}

TEST_F(InputTest, TapWithinOneFrameIsNeverLost) {
    inject.BeginTouch(0, {50, 60});
    // Begin and end arrive together, yet the frame shows Began alone; the end is held back for the
    // next step, so code that polls once a frame still sees the tap.
    inject.EndTouch(0);
    EXPECT_EQ(StepAndPhase(0), TouchPhase::Began);
    EXPECT_EQ(StepAndPhase(0), TouchPhase::Ended);
    EXPECT_EQ(StepAndPhase(0), std::nullopt);
}

TEST_F(InputTest, SecondTapOfTheSameFingerInOneFrameWaitsItsTurn) {
    inject.BeginTouch(0, {50, 60});
    world.StepFixed(1);
    // Three events wait here: the end of the first tap, then a whole second tap. One phase per
    // frame spreads them over three steps.
    inject.EndTouch(0);
    inject.BeginTouch(0, {52, 61});
    inject.EndTouch(0);
    EXPECT_EQ(StepAndPhase(0), TouchPhase::Ended);
    EXPECT_EQ(StepAndPhase(0), TouchPhase::Began);
    // The second tap lands close to the first and right after it, so it counts as tap two.
    EXPECT_EQ(input.FindTouch(0)->tapCount, 2);
    EXPECT_EQ(input.FindTouch(0)->position, Vector2(52, 61));
    EXPECT_EQ(StepAndPhase(0), TouchPhase::Ended);
    EXPECT_EQ(StepAndPhase(0), std::nullopt);
}

TEST_F(InputTest, CancelIsReportedOnceThenRemoved) {
    inject.BeginTouch(1, {10, 10});
    world.StepFixed(1);
    inject.CancelTouch(1);
    EXPECT_EQ(StepAndPhase(1), TouchPhase::Canceled);
    EXPECT_EQ(StepAndPhase(1), std::nullopt);
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhasesAndOrder) {
    inject.BeginTouch(0, {10, 10});
    world.StepFixed(1);
    inject.BeginTouch(1, {300, 400});
    // Finger 1 began before this move was injected, but finger 0 is still listed first, as it has
    // been down longer.
    inject.MoveTouch(0, {12, 10});
    world.StepFixed(1);
    ASSERT_EQ(input.TouchCount(), 2u);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(12, 10));

    inject.EndTouch(0);
    world.StepFixed(1);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
    world.StepFixed(1);
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    // Once finger 0 is gone the remaining touch becomes the primary pointer, so the position jumps
    // from (12, 10) to (300, 400).
    EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(300, 400));
}

TEST_F(InputTest, TouchTimeIsTheRealTimeOfItsLastChange) {
    world.StepFixed(2);
    inject.BeginTouch(0, {1, 1});
    world.StepFixed(1);
    const double began = world.GetTime().RealTime();
    EXPECT_DOUBLE_EQ(input.GetTouch(0).time, began);
    // Stationary frames leave the time alone, though the world's clock runs on for three steps.
    world.StepFixed(3);
    EXPECT_DOUBLE_EQ(input.GetTouch(0).time, began);
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    inject.PressKey(KeyCode::Space);
    world.StepFixed(1);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));

    // The down flag lasts one frame while the held state carries on until the release.
    world.StepFixed(1);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));

    inject.ReleaseKey(KeyCode::Space);
    world.StepFixed(1);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));

    world.StepFixed(1);
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.AnyKey());
}

TEST_F(InputTest, KeyPressedAndReleasedInOneFrameIsDownThenUp) {
    inject.PressKey(KeyCode::F1);
    // As with a quick tap of a finger, the release waits a frame, so down and up are not reported
    // together.
    inject.ReleaseKey(KeyCode::F1);
    world.StepFixed(1);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::F1));
    EXPECT_FALSE(input.GetKeyUp(KeyCode::F1));
    world.StepFixed(1);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::F1));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::F1));
    EXPECT_FALSE(input.GetKey(KeyCode::F1));
}

TEST_F(InputTest, MouseIsThePrimaryPointerWithoutTouches) {
    inject.MoveMouse({40, 30});
    inject.PressMouseButton(1);
    world.StepFixed(1);
    EXPECT_EQ(input.MousePosition(), Vector2(40, 30));
    EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(40, 30));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, MisuseIsLoggedAndSkipped) {
    LogCapture log;
    // Finger 7 was not down, and finger 2 begins twice: two warnings. The second begin is dropped,
    // so the touch keeps (1, 1) rather than (5, 5).
    inject.MoveTouch(7, {1, 1});
    inject.BeginTouch(2, {1, 1});
    inject.BeginTouch(2, {5, 5});
    world.StepFixed(1);
    EXPECT_EQ(log.Warnings().size(), 2u);
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(1, 1));
    EXPECT_EQ(input.GetTouch(5).phase, TouchPhase::Ended);  // out of range reads an ended touch
    // The one error comes from reading index 5 while a single touch is listed.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(InputTest, FrameEventsListWhatWasApplied) {
    inject.BeginTouch(0, {1, 2});
    inject.PressKey(KeyCode::A);
    world.StepFixed(1);
    ASSERT_EQ(system.FrameEvents().size(), 2u);
    EXPECT_EQ(system.FrameEvents()[0].kind, engine::InputEvent::Kind::TouchBegin);
    // The list covers the latest frame alone, so a step without input leaves it empty.
    world.StepFixed(1);
    EXPECT_TRUE(system.FrameEvents().empty());
}

}  // namespace
