/*
 * Checks the rules by which the touch manager turns raw fingers into swipes, taps, drags, pinches,
 * turns and move types. Most tests start a handler, add callbacks that record events in locals,
 * inject touches and compare the record. The zone test drives its own managers with hand-built
 * input frames instead, and the last test repeats the time limits at several frame rates. Expected
 * values lean on the default 540 x 960 screen and default settings unless a test changes them.
 * Thresholds are tested just inside, exactly on or just outside the limit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TouchFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"
#include "input/MobileInputs.h"
#include "input/PinchDetector.h"
#include "input/TouchManager.h"

using namespace VelmoraTools::TouchInput;
using engine::Vector2;

namespace {
using Direction = SwipeInfo::Direction;
}

// Angles run clockwise from straight up, and each direction covers 90 degrees. A diagonal belongs
// to the next direction clockwise: 45 is RIGHT, 135 DOWN, 225 LEFT and 315 UP.
TEST(SwipeInfoTest, DirectionsAndBoundaries) {
    struct Case {
        Vector2 delta;
        float angle;
        Direction direction;
    };
    const std::vector<Case> cases = {
        {{0, 600}, 0.0f, Direction::UP},      {{400, 400}, 45.0f, Direction::RIGHT},
        {{600, 0}, 90.0f, Direction::RIGHT},  {{400, -400}, 135.0f, Direction::DOWN},
        {{0, -600}, 180.0f, Direction::DOWN}, {{-400, -400}, 225.0f, Direction::LEFT},
        {{-600, 0}, 270.0f, Direction::LEFT}, {{-400, 400}, 315.0f, Direction::UP},
    };
    for (const Case& c : cases) {
        SwipeInfo swipe;
        swipe.Start(3, {100, 100});
        swipe.End(Vector2(100, 100) + c.delta);
        EXPECT_FLOAT_EQ(swipe.angle, c.angle) << c.delta.x << "," << c.delta.y;
        EXPECT_EQ(swipe.direction, c.direction) << c.delta.x << "," << c.delta.y;
        // The length is the straight distance, not the longer axis: (400, 400) gives about 565.7.
        EXPECT_FLOAT_EQ(swipe.length, glm::length(c.delta));
        EXPECT_TRUE(swipe.ended);
        EXPECT_FALSE(swipe.started);
    }
    // A swipe that ends where it began has no direction to measure; its angle is defined as 0.
    SwipeInfo still;
    still.Start(0, {5, 5});
    still.End({5, 5});
    EXPECT_EQ(still.angle, 0.0f);
}

TEST_F(TouchFixture, SwipeNeedsLengthAndMustEndInTime) {
    struct Case {
        float length;
        int frames;  // moving frames between down and release, 60 a second
        bool reported;
    };
    // Drag releases one frame after its last move, so 54 moving frames end 55/60 s after
    // touch-down and 66 end 67/60 s after. The length limit is inclusive: 500 counts, 499 does
    // not.
    const std::vector<Case> cases = {
        {600.0f, 54, true},   // 0.9 s
        {600.0f, 66, false},  // 1.1 s: timed out
        {499.0f, 10, false},
        {500.0f, 10, true},
    };
    TouchManager& manager = StartHandler();
    std::vector<SwipeInfo> swipes;
    manager.onSwipe.Add([&](const SwipeInfo& swipe) { swipes.push_back(swipe); });
    for (const Case& c : cases) {
        // One manager serves all the cases, so the record is emptied before each drag.
        swipes.clear();
        Drag(0, {270, 100}, {270, 100 + c.length}, c.frames);
        ASSERT_EQ(swipes.size(), c.reported ? 1u : 0u) << c.length << " px in " << c.frames << " frames";
        if (c.reported) {
            EXPECT_EQ(swipes[0].direction, Direction::UP);
            EXPECT_FLOAT_EQ(swipes[0].length, c.length);
        } else if (c.frames > 60) {
            // A timed-out swipe is also marked as cancelled, which tells it apart from one that
            // was only not reported.
            EXPECT_TRUE(manager.Swipe().cancelled);
        }
    }
}

TEST_F(TouchFixture, DiagonalSwipeOnExactBoundaryReportsRight) {
    TouchManager& manager = StartHandler();
    std::vector<Direction> directions;
    manager.onSwipe.Add([&](const SwipeInfo& swipe) { directions.push_back(swipe.direction); });
    // The offset (400, 400) lies exactly at 45 degrees and (-400, 400) at 315, so the two drags
    // hit the boundaries on either side of straight up.
    Drag(0, {50, 100}, {450, 500}, 5);
    Drag(0, {450, 100}, {50, 500}, 5);
    EXPECT_EQ(directions, (std::vector<Direction>{Direction::RIGHT, Direction::UP}));
}

TEST_F(TouchFixture, QuickDragIsTapAndAfterDragWithRestriction) {
    TouchManagerSettings settings;
    // This setting turns on the distinction between releases after a drag and releases without
    // one; the next test covers the default.
    settings.useDragRestriction = true;
    TouchManager& manager = StartHandler(settings);
    std::vector<std::string> calls;
    manager.OnTap.Add([&](const FingerTouch&) { calls.push_back("tap"); });
    manager.OnTouchUpAfterDrag.Add([&](const FingerTouch&) { calls.push_back("afterDrag"); });
    manager.OnTouchUpNoDrag.Add([&](const FingerTouch&) { calls.push_back("noDrag"); });
    manager.OnTouchUp.Add([&](const FingerTouch&) { calls.push_back("up"); });

    // 0.05 s hold, 200 px: beyond 0.1 of the 540-pixel width.
    Drag(0, {100, 100}, {300, 100}, 3);
    // A tap is decided by time alone, so a quick 200-pixel drag is both a drag and a tap. The
    // order matters too: the drag result comes first, then the tap, then the general release.
    EXPECT_EQ(calls, (std::vector<std::string>{"afterDrag", "tap", "up"}));

    // 40 px is inside the threshold; a 0.33 s hold is no tap.
    calls.clear();
    // The threshold is 0.1 x 540 = 54 pixels, so 40 stays below it. Twenty moving frames are well
    // over the 0.1 s allowed for a tap.
    Drag(0, {100, 100}, {140, 100}, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"noDrag", "up"}));
}

TEST_F(TouchFixture, ReleaseWithoutRestrictionIsNoDrag) {
    TouchManager& manager = StartHandler();
    int afterDrag = 0, noDrag = 0;
    manager.OnTouchUpAfterDrag.Add([&](const FingerTouch&) { ++afterDrag; });
    manager.OnTouchUpNoDrag.Add([&](const FingerTouch&) { ++noDrag; });
    // 300 pixels would be far beyond the drag threshold, but without the restriction the distance
    // is not considered.
    Drag(0, {100, 100}, {400, 100}, 3);
    EXPECT_EQ(afterDrag, 0);
    EXPECT_EQ(noDrag, 1);
}

TEST_F(TouchFixture, OneShotListsFireOnceOnTheNextEvent) {
    TouchManager& manager = StartHandler();
    int nextTap = 0, nextDown = 0, nextSwipe = 0, taps = 0;
    manager.OnNextTap.Add([&](const FingerTouch&) { ++nextTap; });
    manager.OnNextDown.Add([&](const FingerTouch&) { ++nextDown; });
    manager.onNextSwipe.Add([&](const SwipeInfo&) { ++nextSwipe; });
    manager.OnTap.Add([&](const FingerTouch&) { ++taps; });

    // OnNextTap fires on this release although the hold is too long for OnTap, so it means the
    // next release rather than the next real tap. The 20-pixel move is no swipe, so the swipe
    // one-shot stays in its list.
    Drag(0, {100, 100}, {100, 120}, 30);  // a long hold: not a tap
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(nextTap, 1);
    EXPECT_EQ(nextDown, 1);
    EXPECT_EQ(nextSwipe, 0);
    EXPECT_TRUE(manager.OnNextTap.Empty());
    EXPECT_FALSE(manager.onNextSwipe.Empty());

    Drag(0, {100, 100}, {100, 700}, 10);
    Drag(0, {100, 100}, {100, 700}, 10);
    EXPECT_EQ(nextTap, 1);
    EXPECT_EQ(nextDown, 1);
    // Two full swipes have followed, but the first one used up the entry.
    EXPECT_EQ(nextSwipe, 1);
}

TEST_F(TouchFixture, TwoFingersPinchAndTurnInDoubleTouchMode) {
    TouchManagerSettings settings;
    // Two slots, with the override off and two-finger touch on, form the combination under which
    // the manager reports pinches and turns.
    settings.MaxSimultaneousTouch = 2;
    settings.overrideDoubleTouchMode = false;
    settings.useTwoFingerTouch = true;
    TouchManager& manager = StartHandler(settings);
    std::vector<float> pinches, turns;
    int downs = 0;
    manager.OnPinchHeld.Add([&](float amount) { pinches.push_back(amount); });
    manager.OnTurnHeld.Add([&](float amount) { turns.push_back(amount); });
    manager.OnTouchDown.Add([&](const FingerTouch&) { ++downs; });

    Touches().BeginTouch(0, {100, 400});
    Touches().BeginTouch(1, {300, 400});
    world.StepFixed(1);
    EXPECT_EQ(manager.CurrentTouchState(), TouchState::DOUBLE);
    // The first frame only gives the starting distance of 200 pixels; a pinch is a change against
    // the frame before.
    EXPECT_TRUE(pinches.empty());  // nothing moved yet

    Touches().MoveTouch(1, {340, 400});  // spread along x: no turn
    world.StepFixed(1);
    ASSERT_EQ(pinches.size(), 1u);
    // The distance grows from 200 to 240 pixels and the reported amount is that difference, with
    // its sign: spreading is positive.
    EXPECT_FLOAT_EQ(pinches[0], 40.0f);
    EXPECT_TRUE(turns.empty());

    // From finger 0 at (100, 400) the new position is 240 pixels away, as before, so the pinch
    // list must not grow. The line between the fingers swings from 0 to 90 degrees.
    Touches().MoveTouch(1, {100, 640});  // same distance, now straight above: a 90-degree turn
    world.StepFixed(1);
    EXPECT_EQ(pinches.size(), 1u);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0], 90.0f * PinchDetector::pinchTurnRatio, 1e-3f);
    EXPECT_EQ(downs, 0);  // a two-finger gesture is not a touch-down

    Touches().EndTouch(1);
    // Only one finger was lifted. The remaining finger does not turn into a single touch; the
    // state goes back to NONE.
    world.StepFixed(2);
    EXPECT_EQ(manager.CurrentTouchState(), TouchState::NONE);
}

TEST_F(TouchFixture, SecondFingerNeverPinchesWithOverrideAndIsIgnoredWithOneSlot) {
    TouchManagerSettings settings;
    settings.useTwoFingerTouch = true;  // override stays on
    TouchManager& manager = StartHandler(settings);
    int pinches = 0;
    // Finger ids are recorded rather than a count, to show that the one touch-down came from the
    // first finger.
    std::vector<int> downs;
    manager.OnPinchHeld.Add([&](float) { ++pinches; });
    manager.OnTouchDown.Add([&](const FingerTouch& finger) { downs.push_back(finger.id); });
    Touches().BeginTouch(0, {100, 400});
    world.StepFixed(1);
    Touches().BeginTouch(1, {300, 400});
    // The second finger arrives a frame later, when the first already holds the only slot.
    world.StepFixed(1);
    Touches().MoveTouch(1, {400, 400});
    world.StepFixed(1);
    EXPECT_EQ(pinches, 0);
    EXPECT_EQ(downs, std::vector<int>{0});
}

TEST_F(TouchFixture, ZoneRejectsTouchesAndEndsTheFrame) {
    struct Case {
        bool inverse;
        Vector2 position;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {false, {100, 200}, true},  {false, {100, 700}, false},
        {false, {100, 480}, false},  // top edge excluded
        {false, {0, 0}, true},      {true, {100, 700}, true},
        {true, {100, 200}, false},
    };
    for (const Case& c : cases) {
        TouchInputHandler::ResetTouchManager();
        TouchManagerSettings settings;
        // The rectangle is given in fractions of the screen, so the height of 0.5 means 0.5 x 960
        // = 480 pixels.
        settings.touchRectArea = {0.0f, 0.0f, 1.0f, 0.5f};  // lower half: y < 480
        settings.touchZoneInverse = c.inverse;
        // A manager built directly from the settings needs no handler or world; the test passes it
        // input itself through UpdateTouch.
        TouchManager manager(settings);
        int downs = 0;
        manager.OnTouchDown.Add([&](const FingerTouch&) { ++downs; });
        // The zone is checked twice, first by asking for the position and then by whether a
        // touch-down there reaches the callbacks.
        EXPECT_EQ(manager.IsTouchInRectZone(c.position), c.accepted);
        engine::Input input;
        input.ApplyFrame({engine::InputEvent::Touch(engine::InputEvent::Kind::TouchBegin, 0, c.position)},
                         0.0);
        manager.UpdateTouch(input, 1.0f / 60.0f);
        EXPECT_EQ(downs, c.accepted ? 1 : 0) << c.position.y << " inverse " << c.inverse;
    }

    // Finger 0 outside the zone ends the frame: finger 1, inside, is not processed.
    TouchManagerSettings settings;
    settings.touchRectArea = {0.0f, 0.0f, 1.0f, 0.5f};
    // With two slots, finger 1 could be accepted, so an empty list can only come from the rejected
    // finger 0.
    settings.MaxSimultaneousTouch = 2;
    TouchManager manager(settings);
    std::vector<int> downs;
    manager.OnTouchDown.Add([&](const FingerTouch& finger) { downs.push_back(finger.id); });
    engine::Input input;
    using Kind = engine::InputEvent::Kind;
    // The order of these events is the point of the test: the rejected finger has to come before
    // the accepted one.
    input.ApplyFrame({engine::InputEvent::Touch(Kind::TouchBegin, 0, {100, 700}),
                      engine::InputEvent::Touch(Kind::TouchBegin, 1, {100, 100})},
                     0.0);
    manager.UpdateTouch(input, 1.0f / 60.0f);
    EXPECT_TRUE(downs.empty());
}

TEST_F(TouchFixture, MoveTypeOncePerTouchAboveThreshold) {
    // The thresholds are derived from the screen, so its size is set before the manager is built
    // and the move types are activated.
    engine::Screen::SetSize(1080, 1920);
    TouchManager& manager = StartHandler();
    manager.ActivateMoveTypes();  // sensitivity 0.5: 540 px/s across, 960 px/s up
    EXPECT_EQ(manager.MoveTypeTresholds(), Vector2(540.0f, 960.0f));
    std::vector<TouchMoveType> moves;
    manager.OnMove.Add([&](TouchMoveType type) { moves.push_back(type); });

    // The 80 pixels are spread over ten frames: 8 x 60 = 480 px/s, below the 540 needed across.
    Drag(0, {500, 500}, {580, 500}, 10);  // 8 px a frame = 480 px/s
    EXPECT_TRUE(moves.empty());
    Drag(0, {500, 500}, {400, 500}, 10);  // 10 px a frame = 600 px/s, for 10 frames
    // All ten frames exceed the threshold, yet the touch reports a single move.
    EXPECT_EQ(moves, std::vector<TouchMoveType>{TouchMoveType::Left});
    // Vertical speed is held to its own limit: 20 x 60 = 1200 px/s against 960.
    Drag(0, {500, 500}, {500, 700}, 10);  // 1200 px/s up
    EXPECT_EQ(moves, (std::vector<TouchMoveType>{TouchMoveType::Left, TouchMoveType::Up}));
    EXPECT_EQ(manager.LastMoveType(), TouchMoveType::Up);

    manager.DeactivateMoveTypes();
    // 1200 px/s to the left would count if move types were still active, so the list must stay at
    // two entries.
    Drag(0, {500, 500}, {300, 500}, 10);
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(TouchFixture, HeldTimeIsGameTimeAndReleaseUsesLastMovedPosition) {
    TouchManager& manager = StartHandler();
    std::vector<FingerTouch> ups;
    manager.OnTouchUp.Add([&](const FingerTouch& finger) { ups.push_back(finger); });
    Touches().BeginTouch(0, {100, 100});
    world.StepFixed(1);
    Touches().MoveTouch(0, {150, 100});
    // Thirty frames pass between the touch-down frame and the release frame. Neither of those two
    // adds to the hold, which gives exactly 30/60 s.
    world.StepFixed(30);
    // The release carries a position 250 pixels further on, but the event still reports the last
    // position the finger moved to.
    Touches().EndTouch(0, {400, 100});
    world.StepFixed(1);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NEAR(ups[0].holdDuration, 30.0f / 60.0f, 1e-4f);
    EXPECT_EQ(ups[0].current, Vector2(150, 100));
    EXPECT_EQ(ups[0].start, Vector2(100, 100));
}

TEST_F(TouchFixture, FingersKnowWhetherTheyAreOverTheInterface) {
    TouchManager& manager = StartHandler();
    // A button-sized image in the lower-left corner of an overlay canvas.
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::LayoutRect>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& button = world.CreateObject("Button", &canvas);
    auto& rect = button.AddComponent<engine::LayoutRect>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    // With the anchors and pivot all in the lower-left corner, the image covers x from 0 to 200
    // and y from 0 to 100. The canvas has no scaler here, so these units are pixels.
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({200, 100});
    button.AddComponent<engine::Image>();
    // Called only for its effect, since the result is dropped; it comes before the first touch is
    // injected.
    engine::UiSystem::Of(world);

    std::vector<bool> overUi;
    manager.OnTouchDown.Add([&](const FingerTouch& finger) { overUi.push_back(finger.isOverUI); });
    // The finger is lifted after each position, because isOverUI is read in the touch-down
    // callback and each position needs its own touch-down.
    for (Vector2 at : {Vector2{50, 50}, Vector2{400, 600}}) {
        Touches().BeginTouch(0, at);
        world.StepFixed(1);
        Touches().EndTouch(0);
        world.StepFixed(1);
    }
    EXPECT_EQ(overUi, (std::vector<bool>{true, false}));
}

TEST(TouchManagerSettingsTest, ShippedAssetLoads) {
    TouchManagerSettings settings;
    // An impossible value set beforehand: if Load returned true without filling the field, the
    // check for at least 1 would fail.
    settings.MaxSimultaneousTouch = -7;
    ASSERT_TRUE(TouchManagerSettings::Load(TouchManagerSettings::ShippedAssetPath(), settings));
    EXPECT_GE(settings.MaxSimultaneousTouch, 1);
    EXPECT_GT(settings.swipeMinLength, 0.0f);
}

// Time limits that fall on a frame boundary hold on that frame, at every frame rate: a
// swipe released exactly swipeMaxDuration after touch-down counts and one a frame later
// does not; a hold of exactly TapTreshold is a tap and one a frame longer is not.
// MobileInputs counts its timer down on the touch-down frame too, so its last frame
// within the limit comes one frame earlier.
TEST(TouchTimingTest, LimitsOnAFrameBoundaryHoldAtEveryFrameRate) {
    using VelmoraTools::MobileInputs::MobileInputs;
    for (const int fps : {120, 60, 50, 40, 30, 25, 20, 10}) {
        for (const int extra : {0, 1}) {
            // The screen, the touch manager and MobileInputs all outlive the world, so every pass
            // resets them before it builds a world with its own frame length.
            engine::Screen::Reset();
            TouchInputHandler::ResetTouchManager();
            MobileInputs::Reset();
            engine::World world(
                engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / fps, .headless = true});
            auto& handler = world.CreateObject("Touch").AddComponent<TouchInputHandler>();
            handler.Initialise();
            TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
            int swipes = 0, taps = 0, mobileSwipes = 0;
            manager.onSwipe.Add([&](const SwipeInfo&) { ++swipes; });
            manager.OnTap.Add([&](const FingerTouch&) { ++taps; });
            MobileInputs::onSwipe.Add([&](const MobileInputs::SwipeRecord&) { ++mobileSwipes; });
            auto& touches = engine::InputSystem::Of(world).Injected();
            auto frame = [&] {
                // MobileInputs is not updated by the world; it is ticked once after each step so
                // that both kinds of input see the same frames.
                world.StepFixed(1);
                MobileInputs::Tick();
            };
            // A 600-pixel upward swipe released `frames` frames after touch-down.
            auto swipe = [&](int frames) {
                // Both counters are cleared here, because every swipe is seen by both the manager
                // and MobileInputs although each check reads only one of them.
                swipes = mobileSwipes = 0;
                touches.BeginTouch(0, {300, 100});
                frame();
                // The touch-down takes one frame and this loop frames - 1, so the release falls
                // exactly `frames` frames after touch-down. The first move covers the whole
                // distance and the rest only let time pass.
                for (int i = 1; i < frames; ++i) {
                    touches.MoveTouch(0, {300, 700});
                    frame();
                }
                touches.EndTouch(0, {300, 700});
                frame();
            };
            const int expected = extra == 0 ? 1 : 0;

            // At 30 fps this releases after 30 frames, which counts, and then after 31, which does
            // not.
            swipe(fps + extra);  // 1 s, the default swipeMaxDuration
            EXPECT_EQ(swipes, expected) << fps << " fps, released after " << fps + extra << " frames";
            // At 30 fps the last accepted release comes after 29 frames here, and 30 are already
            // too many.
            swipe(fps - 1 + extra);
            EXPECT_EQ(mobileSwipes, expected)
                << "MobileInputs, " << fps << " fps, " << fps - 1 + extra << " frames";

            // A touch held still for 0.1 s, the default TapTreshold (plus one frame).
            const int heldFrames = fps / 10 + extra;
            taps = 0;
            touches.BeginTouch(0, {300, 300});
            frame();
            // These frames alone make up the hold; the touch-down frame before them and the
            // release frame after them add no time.
            for (int i = 0; i < heldFrames; ++i) frame();
            touches.EndTouch(0);
            frame();
            EXPECT_EQ(taps, expected) << fps << " fps, held " << heldFrames << " frames";
        }
    }
    // The last pass registered callbacks on counters that no longer exist, so the shared state is
    // reset here and not left for the next test.
    MobileInputs::Reset();
    TouchInputHandler::ResetTouchManager();
    engine::Screen::Reset();
}
