/*
 * Checks the joystick's value from touch-down through drag, release and return to zero. The
 * fixture records every announced value, so the tests can compare both the current input and the
 * sequence that listeners saw. While a finger is held, the value follows the drag from the
 * touch-down point through a response curve; after release it falls to zero over 0.25 s of game
 * time. The tests count frames of 1/60 s, which makes that return 15 frames long at normal speed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TouchFixture.h"
#include "engine/ui/LayoutRect.h"
#include "input/InputUtilsJoystickDisplay.h"
#include "input/Joystick.h"

using engine::Vector2;

namespace {

// Adds a joystick with a recognisable response curve to the touch world and collects what it
// announces. The touch handler is started before the joystick is created.
class JoystickTest : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        StartHandler();
        joystick = &world.CreateObject("Joystick").AddComponent<InputUtils::Joystick>();
        // Starts at 0.2 so the strength shows where the curve was read: 0.2 + 0.8 x fraction.
        joystick->_responseCurve = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
        joystick->OnInputChanged.Add([this](Vector2 value) { announced.push_back(value); });
    }

    static void ExpectNear(Vector2 actual, Vector2 expected) {
        // The other coordinate is added to the message because a failure in x alone would not show
        // which vector was wrong.
        EXPECT_NEAR(actual.x, expected.x, 1e-5f) << "y " << actual.y << " against " << expected.y;
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    }

    // Down at `from`, held at `to` for one frame, released there.
    void DragAndRelease(Vector2 from, Vector2 to) {
        Touches().BeginTouch(0, from);
        world.StepFixed(1);
        Touches().MoveTouch(0, to);
        world.StepFixed(1);
        Touches().EndTouch(0);
        // The release frame is stepped here, so callers that count frames of the return start from
        // the frame after it.
        world.StepFixed(1);
    }

    InputUtils::Joystick* joystick = nullptr;
    std::vector<Vector2> announced;
};

}  // namespace

TEST_F(JoystickTest, DragFromTheTouchDownIsShapedByTheResponseCurve) {
    struct Case {
        Vector2 drag;
        Vector2 expected;
    };
    // _size 200: a drag of 100 reads the curve at 0.5 (0.6), 200 and more at 1.
    const Case cases[] = {
        {{100, 0}, {0.6f, 0.0f}},     {{0, -100}, {0.0f, -0.6f}}, {{400, 0}, {1.0f, 0.0f}},
        {{-120, 160}, {-0.6f, 0.8f}}, {{0, 0}, {0.0f, 0.0f}},
    };
    // The origin lies away from the screen's corner, so a value computed from the absolute
    // position instead of the drag would fail.
    const Vector2 origin(130, 500);
    int downs = 0;
    joystick->OnJoystickDown.Add([&] { ++downs; });
    Touches().BeginTouch(0, origin);
    world.StepFixed(1);
    EXPECT_TRUE(joystick->IsOn());
    EXPECT_EQ(joystick->Origin(), origin);
    EXPECT_EQ(downs, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        Touches().MoveTouch(0, origin + c.drag);
        world.StepFixed(1);
        // The drag's direction is kept and only its length is shaped: (-120, 160) is 200 long,
        // reads 1 and gives (-0.6, 0.8). A zero drag has no direction, so it gives zero although
        // the curve starts at 0.2.
        ExpectNear(joystick->Input(), c.expected);
        ExpectNear(announced.back(), c.expected);
    }
    EXPECT_EQ(InputUtils::Joystick::Instance(), joystick);
}

TEST_F(JoystickTest, AfterReleaseTheValueFallsLinearlyToZeroAndAnnouncesTheZero) {
    int ups = 0;
    joystick->OnJoystickUp.Add([&] { ++ups; });
    DragAndRelease({200, 500}, {200, 700});  // full deflection up
    EXPECT_FALSE(joystick->IsOn());
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(joystick->Graviting().IsRunning());
    // Drops what the drag announced, so index 0 is the first frame of the return.
    announced.clear();
    // One frame short of the end: after frame k the value is 1 - k/15, so the 14th leaves 1/15.
    world.StepFixed(14);
    ASSERT_EQ(announced.size(), 14u);
    for (size_t frame = 0; frame < announced.size(); ++frame) {
        ExpectNear(announced[frame], {0.0f, 1.0f - static_cast<float>(frame + 1) / 15.0f});
    }
    world.StepFixed(1);  // 0.25 s after the release
    ASSERT_EQ(announced.size(), 15u);
    EXPECT_EQ(announced.back(), Vector2(0.0f));
    EXPECT_EQ(joystick->Input(), Vector2(0.0f));
    EXPECT_FALSE(joystick->Graviting().IsRunning());
    // Once the zero has been announced, further frames announce nothing.
    world.StepFixed(5);
    EXPECT_EQ(announced.size(), 15u);

    // At half speed the same return takes twice the frames.
    world.GetTime().SetTimeScale(0.5);
    DragAndRelease({200, 500}, {200, 700});
    // Each frame now advances game time by 1/120 s, so 0.25 s takes 30 frames and the 29th still
    // leaves a remainder.
    world.StepFixed(29);
    EXPECT_GT(joystick->Input().y, 0.0f);
    world.StepFixed(1);
    EXPECT_EQ(joystick->Input(), Vector2(0.0f));

    // Without gravity the value stays where the finger left it.
    joystick->_useGravity = false;
    DragAndRelease({200, 500}, {300, 500});
    world.StepFixed(30);
    ExpectNear(joystick->Input(), {0.6f, 0.0f});
}

TEST_F(JoystickTest, TouchDownDuringTheReturnFreezesTheValueUntilTheFirstHeldFrame) {
    DragAndRelease({200, 500}, {400, 500});
    // Six of the fifteen frames leave the value strictly between zero and full, so a freeze can be
    // told from both a reset and a jump to full.
    world.StepFixed(6);
    const Vector2 frozen = joystick->Input();
    ASSERT_GT(frozen.x, 0.0f);
    ASSERT_LT(frozen.x, 1.0f);
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    EXPECT_FALSE(joystick->Graviting().IsRunning());
    EXPECT_EQ(joystick->Input(), frozen);
    EXPECT_EQ(announced.back(), frozen);
    world.StepFixed(10);  // held still at the new origin
    EXPECT_EQ(joystick->Input(), Vector2(0.0f));

    // Enabling again starts from rest.
    Touches().MoveTouch(0, {100, 300});
    world.StepFixed(1);
    // The finger is still down at full deflection here, so there is a value and an on state for
    // the restart to clear.
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    EXPECT_EQ(joystick->Input(), Vector2(0.0f));
    EXPECT_FALSE(joystick->IsOn());
}

TEST_F(JoystickTest, OneShotActionsAndTheDisplayAmongDescendants) {
    int downs = 0, ups = 0;
    joystick->SingleActionOnDown.Add([&] { ++downs; });
    joystick->SingleActionOnUp.Add([&] { ++ups; });
    DragAndRelease({200, 500}, {250, 500});
    DragAndRelease({200, 500}, {250, 500});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // The same call returns null first and finds the display later, two levels down, so an early
    // null is not kept as the answer.
    EXPECT_EQ(joystick->Display(), nullptr);
    engine::SceneObject& panel = world.CreateObject("Panel", &joystick->Owner());
    engine::SceneObject& ring = world.CreateObject("Ring", &panel);
    auto& display = ring.AddComponent<InputUtils::JoystickDisplay>();
    EXPECT_EQ(joystick->Display(), &display);
}
