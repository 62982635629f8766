/*
 * Checks an input that measures how fast a finger moves, not how far it is from its start. The
 * tests move an injected touch by a known number of pixels per 1/60 s frame and compare the result
 * with speed divided by full speed, limited to a length of 1. After release the value returns to
 * zero over several frames, while a new touch-down zeroes it at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TouchFixture.h"
#include "engine/Application.h"
#include "input/Swipe.h"

using engine::Vector2;

namespace {

// Sets a full speed that gives round numbers and records the announced values. The target frame
// rate belongs to the application, not the world, so it is reset on both sides of each test.
class SwipeTest : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        engine::Application::Reset();
        StartHandler();
        swipe = &world.CreateObject("Swipe").AddComponent<InputUtils::Swipe>();
        swipe->_size = 20.0f;  // full strength at 2000 pixels per second
        swipe->OnInputChanged.Add([this](Vector2 value) { announced.push_back(value); });
    }
    void TearDown() override {
        engine::Application::Reset();
        TouchFixture::TearDown();
    }

    InputUtils::Swipe* swipe = nullptr;
    std::vector<Vector2> announced;
};

}  // namespace

TEST_F(SwipeTest, StrengthIsTheSpeedOverFullSpeedAndReachesOne) {
    EXPECT_EQ(engine::Application::TargetFrameRate(), InputUtils::Swipe::TARGET_FRAME_RATE);
    struct Case {
        Vector2 perFrame;  // pixels moved in one frame of 1/60 s
        Vector2 expected;
    };
    const Case cases[] = {
        {{1000.0f / 60.0f, 0.0f}, {0.5f, 0.0f}},    // 1000 px/s
        {{0.0f, -2000.0f / 60.0f}, {0.0f, -1.0f}},  // exactly full speed
        {{-3000.0f / 60.0f, 0.0f}, {-1.0f, 0.0f}},  // past it
        {{600.0f / 60.0f, 800.0f / 60.0f}, {0.3f, 0.4f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    Vector2 at(270, 480);
    int downs = 0;
    swipe->OnTapDown.Add([&] { ++downs; });
    Touches().BeginTouch(0, at);
    world.StepFixed(1);
    EXPECT_TRUE(swipe->IsOn());
    EXPECT_EQ(downs, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "per frame " << c.perFrame.x << ", " << c.perFrame.y);
        // The position accumulates, so each case measures its own step from the previous case's
        // position.
        at += c.perFrame;
        Touches().MoveTouch(0, at);
        world.StepFixed(1);
        // The diagonal case moves (600, 800) px/s, a speed of 1000: half strength along (0.6,
        // 0.8), hence (0.3, 0.4).
        EXPECT_NEAR(swipe->Input().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(swipe->Input().y, c.expected.y, 1e-3f);
    }
}

TEST_F(SwipeTest, TouchDownStartsFromZeroAndReleaseReturnsToAnAnnouncedZero) {
    int ups = 0, oneShots = 0;
    swipe->OnTapUp.Add([&] { ++ups; });
    swipe->SingleActionOnDown.Add([&] { ++oneShots; });
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    Touches().MoveTouch(0, {140, 100});  // 2400 px/s
    world.StepFixed(1);
    EXPECT_EQ(swipe->Input(), Vector2(1.0f, 0.0f));
    Touches().EndTouch(0);
    // The first of these frames handles the release; the value is then still on its way down.
    world.StepFixed(6);
    EXPECT_EQ(ups, 1);
    const Vector2 returning = swipe->Input();
    EXPECT_GT(returning.x, 0.0f);

    // A new touch-down drops the value at once.
    announced.clear();
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    EXPECT_EQ(swipe->Input(), Vector2(0.0f));
    // The touch-down announces exactly one value, the zero, and also stops the running return.
    EXPECT_EQ(announced, std::vector<Vector2>{Vector2(0.0f)});
    EXPECT_FALSE(swipe->Graviting().IsRunning());
    Touches().MoveTouch(0, {100, 120});
    world.StepFixed(1);
    Touches().EndTouch(0);
    world.StepFixed(20);
    EXPECT_EQ(announced.back(), Vector2(0.0f));
    EXPECT_EQ(swipe->Input(), Vector2(0.0f));
    // This is the second touch-down since the action was added, yet it ran only for the first.
    EXPECT_EQ(oneShots, 1);

    // A frozen clock measures no speed.
    world.GetTime().SetTimeScale(0.0);
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    // 200 pixels in a frame of zero duration must give zero strength, not the result of a division
    // by zero.
    Touches().MoveTouch(0, {300, 100});
    world.StepFixed(1);
    EXPECT_EQ(swipe->Input(), Vector2(0.0f));
}
