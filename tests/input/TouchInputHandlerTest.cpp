/*
 * Exercises the layers around the touch manager: a component that consumes its events, the handler
 * that turns input on and off, and the static MobileInputs. The first test follows a swipe into
 * the example's panels and log, then repeats it with the component disabled. The second checks
 * delayed switching and the replacement of one handler by another. The third ticks MobileInputs by
 * hand after each world step, because it reads the frame that the step has produced.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TouchFixture.h"
#include "input/InputExample.h"
#include "input/MobileInputs.h"
#include "input/TouchInputHandler.h"

using namespace VelmoraTools::TouchInput;
using engine::Vector2;

TEST_F(TouchFixture, ConsumerReceivesCallsOnlyWhileEnabled) {
    StartHandler();
    LogCapture log;
    auto& example = world.CreateObject("Example").AddComponent<InputExample>();
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    EXPECT_NE(example.PanelText(0).find("Id : 0"), std::string::npos);
    Touches().MoveTouch(0, {100, 700});
    world.StepFixed(1);
    Touches().EndTouch(0);
    world.StepFixed(1);
    EXPECT_EQ(example.VisiblePanelCount(), 0u);
    ASSERT_FALSE(log.Lines().empty());
    // Straight up counts as angle 0, and the length is the 600 pixels between y 100 and y 700.
    EXPECT_EQ(log.Lines().back().text, "Swipe Detected! Direction : UP, Angle : 0, Length : 600");

    example.SetEnabled(false);
    // Emptied after the first swipe, so that any line found below comes from the disabled example.
    log.Clear();
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    Touches().MoveTouch(0, {100, 700});
    world.StepFixed(1);
    Touches().EndTouch(0);
    world.StepFixed(1);
    EXPECT_EQ(example.PanelText(0), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TouchFixture, DelayedActivationAndNewestHandlerWins) {
    auto& first = world.CreateObject("First").AddComponent<TouchInputHandler>();
    EXPECT_EQ(TouchInputHandler::INSTANCE(), &first);
    EXPECT_FALSE(first.IsInputActive());
    first.SetActiveWithDelay(true, 0.5f);
    // 0.5 s is 30 frames. The checks at 29 and 31 leave one frame of room on either side.
    world.StepFixed(29);
    EXPECT_FALSE(first.IsInputActive());
    world.StepFixed(2);
    EXPECT_TRUE(first.IsInputActive());

    first.SetActiveWithDelay(false, 0.5f);
    first.SetActive(true);  // stops the pending one
    // 40 frames run past the 0.5 s of the pending switch-off, which would have taken effect by
    // now.
    world.StepFixed(40);
    EXPECT_TRUE(first.IsInputActive());

    auto& second = world.CreateObject("Second").AddComponent<TouchInputHandler>();
    EXPECT_EQ(TouchInputHandler::INSTANCE(), &second);
    // The newer handler is the instance at once, but the older one's object is gone only after a
    // step.
    world.StepFixed(1);
    EXPECT_EQ(world.Find("First"), nullptr);
}

TEST_F(TouchFixture, MobileInputsSwipeTapAndTimeout) {
    using VelmoraTools::MobileInputs::MobileInputs;
    // The state and event lists are static, and the callbacks below capture locals by reference,
    // so nothing added here may be left behind when the test returns.
    MobileInputs::Reset();
    MobileInputs::log = true;
    LogCapture log;
    std::vector<Vector2> taps, ups;
    int swipes = 0;
    MobileInputs::onTap.Add([&](Vector2 p) { taps.push_back(p); });
    MobileInputs::onUp.Add([&](Vector2 p) { ups.push_back(p); });
    MobileInputs::onSwipe.Add([&](const MobileInputs::SwipeRecord&) { ++swipes; });
    auto frame = [&] {
        world.StepFixed(1);
        MobileInputs::Tick();
    };
    Touches().BeginTouch(0, {100, 100});
    frame();
    EXPECT_TRUE(MobileInputs::down);
    Touches().MoveTouch(0, {100, 700});
    frame();
    EXPECT_TRUE(MobileInputs::hold);
    EXPECT_EQ(MobileInputs::position, Vector2(100, 700));
    Touches().EndTouch(0);
    frame();
    EXPECT_TRUE(MobileInputs::up);
    EXPECT_EQ(swipes, 1);
    // The same gesture counts as a swipe and as a tap. The tap carries the touch-down position,
    // the up event the release position.
    EXPECT_EQ(taps, std::vector<Vector2>{Vector2(100, 100)});
    EXPECT_EQ(ups, std::vector<Vector2>{Vector2(100, 700)});

    Touches().BeginTouch(0, {100, 100});
    frame();
    // 70 frames are about 1.17 s, over the one-second limit. The release is again 600 pixels away,
    // so only the time can reject it.
    for (int i = 0; i < 70; ++i) frame();
    Touches().EndTouch(0, {100, 700});
    frame();
    EXPECT_EQ(swipes, 1);
    bool loggedTimeout = false;
    for (const auto& line : log.Lines()) loggedTimeout |= line.text == "Swipe took too long, cancelled.";
    EXPECT_TRUE(loggedTimeout);
    MobileInputs::Reset();
}
