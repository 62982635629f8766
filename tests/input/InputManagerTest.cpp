/*
 * Drives the input manager with injected touches, one simulated frame at a time, and checks the
 * flags, listener calls and log lines that result. A touch change takes effect at the next
 * StepFixed, so the tests alternate changes with steps and count time in frames. Flags such as
 * DoubleTap and AnySwipe must be read right after the step that sets them, because the next one
 * clears them. The screen size is global state that swipe thresholds depend on, so the fixture
 * resets it around each test. World rays and selection additionally need a camera and boxes to
 * hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/InputManager.h"
#include "input/Selectable.h"

using engine::Vector2;
using engine::Vector3;
using InputUtils::InputManager;
using InputUtils::Selectable;

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    // Reset both before and after, so a size set by one test reaches neither the next test here
    // nor tests in other suites.
    void SetUp() override { engine::Screen::Reset(); }
    void TearDown() override { engine::Screen::Reset(); }

    InputManager& CreateManager(engine::World& world) {
        auto& manager = world.CreateObject("Input").AddComponent<InputManager>();
        // Several tests compare the lines the manager writes for its events, so logging is
        // switched on here.
        manager._logs = true;
        return manager;
    }
    static engine::InjectedInputSource& Touches(engine::World& world) {
        return engine::InputSystem::Of(world).Injected();
    }
    // Takes two frames, one with the finger down and one for the release. Tests that measure the
    // time between presses have to count both.
    static void PressAndRelease(engine::World& world, Vector2 at) {
        Touches(world).BeginTouch(0, at);
        world.StepFixed(1);
        Touches(world).EndTouch(0);
        world.StepFixed(1);
    }
};

}  // namespace

TEST_F(InputManagerTest, DoubleTapNeedsLessThanMaxIntervalBetweenPresses) {
    // With a step of 0.01 s, frame counts read directly as hundredths of a second.
    engine::World world(engine::WorldOptions{.seed = 1, .fixedDeltaTime = 0.01, .headless = true});
    InputManager& manager = CreateManager(world);
    LogCapture log;
    int doubleTaps = 0;
    manager.AddActionOnDoubleTap([&] { ++doubleTaps; });

    PressAndRelease(world, {100, 100});
    EXPECT_EQ(doubleTaps, 0);  // the first press after start-up is never a double tap
    // The press helper's 2 frames and these 32 make 34 from press to press.
    world.StepFixed(32);
    PressAndRelease(world, {100, 100});  // 0.34 s after the first press
    EXPECT_EQ(doubleTaps, 1);
    // 2 + 33 = 35 frames, exactly the limit, which must already be too long.
    world.StepFixed(33);
    PressAndRelease(world, {100, 100});  // 0.35 s: not strictly less
    EXPECT_EQ(doubleTaps, 1);
    // Presses now come 0.02 s apart, and each is compared with the one just before it, whether or
    // not that one counted. The refused press above thus serves as the first of the three, and the
    // total goes from 1 to 3.
    PressAndRelease(world, {100, 100});  // three quick presses: two double taps
    PressAndRelease(world, {100, 100});
    EXPECT_EQ(doubleTaps, 3);
    // Adds up true comparisons as ones; the log must agree with the listener's count.
    int logged = 0;
    for (const auto& line : log.Lines()) logged += line.text == "Double Tap";
    EXPECT_EQ(logged, 3);
}

TEST_F(InputManagerTest, DoubleTapFlagIsSeenDuringTheNextFrame) {
    engine::World world;
    InputManager& manager = CreateManager(world);
    PressAndRelease(world, {100, 100});
    // The second press comes two frames after the first, well inside the double-tap interval.
    Touches(world).BeginTouch(0, {100, 100});
    world.StepFixed(1);
    EXPECT_TRUE(manager.DoubleTap());  // set in this frame's late step
    // The finger is still down, yet the flag must drop: it reports the event, not the held touch.
    world.StepFixed(1);
    EXPECT_FALSE(manager.DoubleTap());
}

TEST_F(InputManagerTest, SwipeThresholdsOnPortraitScreen) {
    engine::Screen::SetSize(1080, 1920);
    struct Case {
        Vector2 move;  // pixels from the press
        std::string expected;
    };
    // 190 and 194 pixels lie on either side of 192, a tenth of the 1920 pixel height. The same
    // length applies sideways, although the width is only 1080.
    const std::vector<Case> cases = {
        {{190, 0}, ""},
        {{194, 0}, "Swipe Right"},
        {{-194, 0}, "Swipe Left"},
        {{0, 190}, ""},
        {{0, 194}, "Swipe Up"},
        {{0, -194}, "Swipe Down"},
        // 0.25 of the width against 0.22 of the height: horizontal by fractions although
        // the vertical movement is longer in pixels.
        {{270, 422}, "Swipe Right"},
    };
    for (const Case& c : cases) {
        // A new world and manager for each case, so no touch or swipe state carries over.
        engine::World world;
        InputManager& manager = CreateManager(world);
        LogCapture log;
        std::vector<std::string> calls;
        manager.AddActionOnSwipeRight([&] { calls.push_back("Swipe Right"); });
        manager.AddActionOnSwipeLeft([&] { calls.push_back("Swipe Left"); });
        manager.AddActionOnSwipeUp([&] { calls.push_back("Swipe Up"); });
        manager.AddActionOnSwipeDown([&] { calls.push_back("Swipe Down"); });
        Touches(world).BeginTouch(0, {500, 900});
        // The press needs a frame of its own to set the starting point the movement is measured
        // from.
        world.StepFixed(1);
        Touches(world).MoveTouch(0, Vector2(500, 900) + c.move);
        world.StepFixed(1);
        // Kept in a variable because the step that follows clears the flag.
        const bool anySwipe = manager.AnySwipe();
        world.StepFixed(1);  // held still: no further swipe, and the flag is cleared
        EXPECT_FALSE(manager.AnySwipe());
        if (c.expected.empty()) {
            EXPECT_TRUE(calls.empty()) << c.move.x << "," << c.move.y;
            EXPECT_FALSE(anySwipe);
        } else {
            // Comparing the whole list also rules out a second direction firing for the diagonal
            // drag.
            EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.move.x << "," << c.move.y;
            EXPECT_TRUE(anySwipe);
            // Must stop here when nothing was logged, since back() on an empty container is
            // undefined.
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_EQ(log.Lines().back().text, c.expected);
        }
    }
}

TEST_F(InputManagerTest, JoystickIsUnitDirectionAndReturnsToZeroInGravityTime) {
    engine::World world;
    InputManager& manager = CreateManager(world);
    manager._useJoystick = true;
    // With this small size, the 3 pixel drag below is already enough for full length.
    manager.SetJoystickSize(3.0f);
    std::vector<std::string> calls;
    manager.AddActionOnJoystickOn([&] { calls.push_back("on"); });
    manager.AddActionOnJoystickOff([&] { calls.push_back("off"); });

    Touches(world).BeginTouch(0, {200, 300});
    world.StepFixed(1);
    EXPECT_TRUE(manager.JoystickIsOn());
    EXPECT_EQ(manager.GetJoystick(), Vector2(0.0f));  // the press frame runs no update
    Touches(world).MoveTouch(0, {203, 300});
    world.StepFixed(1);
    EXPECT_NEAR(manager.GetJoystick().x, 1.0f, 1e-5f);
    // A drag of 200 pixels both ways still gives length 1: the direction follows the finger, the
    // length does not grow with the distance.
    Touches(world).MoveTouch(0, {400, 500});
    world.StepFixed(1);
    EXPECT_NEAR(glm::length(manager.GetJoystick()), 1.0f, 1e-5f);
    // Measured from the press at (200, 300) this is straight up, so the value to return from is
    // (0, 1).
    Touches(world).MoveTouch(0, {200, 700});
    world.StepFixed(1);
    EXPECT_NEAR(manager.GetJoystick().y, 1.0f, 1e-5f);

    Touches(world).EndTouch(0);
    world.StepFixed(1);  // release: the return starts from (0, 1)
    EXPECT_FALSE(manager.JoystickIsOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off"}));
    // Six frames of 1/60 s make 0.1 s, so y is 1 - 0.4 = 0.6; six more bring it to 0.2.
    world.StepFixed(6);  // 0.1 of 0.25 real seconds
    EXPECT_NEAR(manager.GetJoystick().y, 1.0f - 0.1f / 0.25f, 1e-3f);
    world.StepFixed(6);
    EXPECT_NEAR(manager.GetJoystick().y, 1.0f - 0.2f / 0.25f, 1e-3f);
    // Sixteen frames are about 0.267 s, past the 0.25 s return, so the value must be exactly zero
    // and not just close to it.
    world.StepFixed(4);
    EXPECT_EQ(manager.GetJoystick(), Vector2(0.0f));
}

TEST_F(InputManagerTest, ReturnToZeroRunsOnRealTimeWhenGameIsFrozen) {
    engine::World world;
    InputManager& manager = CreateManager(world);
    manager._useControl = true;
    // Without smoothing the control reaches its target in a single step, which the check after the
    // move relies on.
    manager._controlSmooth = 0.0f;
    Touches(world).BeginTouch(0, {200, 300});
    world.StepFixed(1);
    Touches(world).MoveTouch(0, {260, 300});
    world.StepFixed(1);
    EXPECT_NEAR(manager.GetControl().x, 1.0f, 1e-5f);
    // From here game time stands still while frames go on. Twenty of them are a third of a second
    // of real time; a return counted in game time would stay at (1, 0).
    world.GetTime().SetTimeScale(0.0);
    Touches(world).EndTouch(0);
    world.StepFixed(20);
    EXPECT_EQ(manager.GetControl(), Vector2(0.0f));
}

TEST_F(InputManagerTest, SimulatedEventsCallListenersOnly) {
    engine::World world;
    InputManager& manager = CreateManager(world);
    LogCapture log;
    std::vector<std::string> calls;
    manager.AddActionOnTapDown([&] { calls.push_back("down"); });
    manager.AddActionOnDoubleTap([&] { calls.push_back("double"); });
    manager.AddActionOnSwipeLeft([&] { calls.push_back("left"); });
    // The listeners run inside these calls: no step follows before the list is compared.
    manager.SimulateTapDownEvent();
    manager.SimulateDoubleTapEvent();
    manager.SimulateSwipeLeftEvent();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "double", "left"}));
    // The simulated calls leave the state flags and the log as they were, so code that polls the
    // flags does not see them.
    EXPECT_FALSE(manager.DoubleTap());
    EXPECT_FALSE(manager.SwipeLeft());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputManagerTest, SecondManagerDestroysItselfAndIgnoreInputSilencesEvents) {
    engine::World world;
    InputManager& manager = CreateManager(world);
    world.CreateObject("Second").AddComponent<InputManager>();
    // One step is enough for the second manager to remove its object; the first stays the shared
    // instance.
    world.StepFixed(1);
    EXPECT_EQ(InputManager::Instance(), &manager);
    EXPECT_EQ(world.Find("Second"), nullptr);

    manager.IgnoreInput = true;
    int downs = 0;
    manager.AddActionOnTapDown([&] { ++downs; });
    // The touch really arrives at the input source; the manager must report neither a flag nor a
    // listener call for it.
    Touches(world).BeginTouch(0, {100, 100});
    world.StepFixed(1);
    EXPECT_FALSE(manager.TapDown());
    EXPECT_FALSE(manager.Tap());
    EXPECT_EQ(downs, 0);
}

namespace {

// Adds a world that lives as long as the test, with helpers for what rays can hit. Boxes are
// placed at positive z, in front of the camera in its default pose.
class InputManagerWorldTest : public InputManagerTest {
protected:
    engine::Camera& AddCamera() {
        auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
        // The tests never hand the camera to the manager; this tag is the only mark it gets.
        camera.Owner().SetTag("MainCamera");
        return camera;
    }
    engine::SceneObject& AddBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        engine::SceneObject& box = world.CreateObject(name);
        box.GetTransform().SetPosition(position);
        box.SetLayer(layer);
        box.AddComponent<engine::BoxCollider>(size);
        return box;
    }
    engine::World world;
};

}  // namespace

TEST_F(InputManagerWorldTest, WorldPointJumpsFirstThenMovesByInertia) {
    engine::Camera& camera = AddCamera();
    // One unit thick and centred at z = 20, hence the front face at 19.5; wide enough that the
    // pointer's rays meet it.
    AddBox("Ground", {0, 0, 20}, {1000, 1000, 1});
    InputManager& manager = CreateManager(world);
    manager._useWorld = true;
    manager._worldMask = engine::LayerMask::ALL;
    // Each step covers a quarter of the distance still left.
    manager._worldInertia = 0.25f;

    // Where the pointer's ray meets the box's front face (z = 19.5); the physics
    // engine's contact margin allows a few millimetres.
    auto hitAt = [&](Vector2 pixels) {
        const engine::Ray ray = camera.ScreenPointToRay(Vector3(pixels, 0.0f));
        // Solves origin.z + distance * direction.z = 19.5 for the distance along the ray.
        const float distance = (19.5f - ray.origin.z) / ray.direction.z;
        return ray.GetPoint(distance);
    };

    Touches(world).BeginTouch(0, {270, 480});
    world.StepFixed(1);
    EXPECT_FALSE(manager.IsPointingAtWorld());  // the press frame casts no world ray
    world.StepFixed(1);
    ASSERT_TRUE(manager.IsPointingAtWorld());
    const Vector3 first = hitAt({270, 480});
    EXPECT_NEAR(glm::distance(manager.World(), first), 0.0f, 1e-2f);

    Touches(world).MoveTouch(0, {400, 480});
    world.StepFixed(1);
    const Vector3 target = hitAt({400, 480});
    EXPECT_NEAR(glm::distance(manager.World(), first + (target - first) * 0.25f), 0.0f, 1e-2f);
    // The second step takes a quarter of the remaining three quarters, so 0.4375 of the way is
    // covered in all.
    world.StepFixed(1);
    const Vector3 afterOne = first + (target - first) * 0.25f;
    EXPECT_NEAR(glm::distance(manager.World(), afterOne + (target - afterOne) * 0.25f), 0.0f, 1e-2f);

    Touches(world).EndTouch(0);
    world.StepFixed(1);
    EXPECT_FALSE(manager.IsPointingAtWorld());
    Touches(world).BeginTouch(0, {400, 480});
    // Two steps, since the press frame casts no ray. Had inertia applied to this first hit, the
    // point would still be well short of the target.
    world.StepFixed(2);
    EXPECT_NEAR(glm::distance(manager.World(), target), 0.0f, 1e-2f);  // jumps again after not pointing
}

TEST_F(InputManagerWorldTest, BlockTagAndOnDemandOnly) {
    AddCamera();
    AddBox("Wall", {0, 0, 20}, {1000, 1000, 1}).SetTag("Blocker");
    InputManager& manager = CreateManager(world);
    manager._useWorld = true;
    manager._worldMask = engine::LayerMask::ALL;
    manager._worldOnDemandOnly = true;
    Touches(world).BeginTouch(0, {270, 480});
    // With the finger held for three frames nothing is cast, because only a direct request may do
    // it.
    world.StepFixed(3);
    EXPECT_FALSE(manager.IsPointingAtWorld());
    EXPECT_TRUE(manager.ForceWorldNow());
    manager._worldBlockTag = "Blocker";
    // Same ray, same box: only the tag now turns the hit into a refusal.
    EXPECT_FALSE(manager.ForceWorldNow());
}

TEST_F(InputManagerWorldTest, SelectionOrderOnPressesAndRelease) {
    engine::Camera& camera = AddCamera();
    auto& a = AddBox("A", {-2, 0, 10}, {1, 1, 1}, 3).AddComponent<Selectable>();
    auto& b = AddBox("B", {2, 0, 10}, {1, 1, 1}, 3).AddComponent<Selectable>();
    // On the selectable layer but without a Selectable, so a ray hits it and finds nothing to
    // select.
    AddBox("Plain", {0, 3, 10}, {1, 1, 1}, 3);
    InputManager& manager = CreateManager(world);
    manager._selectableLayers = engine::LayerMask::Of({3});
    manager._useTapUpToUnselect = false;
    std::vector<std::string> calls;
    a.AddActionOnSelected([&] { calls.push_back("A selected"); });
    a.AddActionOnUnselected([&] { calls.push_back("A unselected"); });
    b.AddActionOnSelected([&] { calls.push_back("B selected"); });
    b.AddActionOnUnselected([&] { calls.push_back("B unselected"); });
    manager.AddActionOnSelection([&] { calls.push_back("selection"); });
    manager.AddActionOnTapDown([&] { calls.push_back("tap down"); });
    // The conversion drops the depth and keeps the pixel position.
    auto screenOf = [&](Vector3 p) { return Vector2(camera.WorldToScreenPoint(p)); };

    PressAndRelease(world, screenOf({-2, 0, 10}));
    EXPECT_EQ(calls, (std::vector<std::string>{"A selected", "selection", "tap down"}));
    calls.clear();
    // Half a second, longer than the double-tap interval.
    world.StepFixed(30);
    PressAndRelease(world, screenOf({-2, 0, 10}));  // same object again
    // Pressing the selected object again is a full change: it is first unselected, then selected
    // anew.
    EXPECT_EQ(calls, (std::vector<std::string>{"A unselected", "A selected", "selection", "tap down"}));
    calls.clear();
    world.StepFixed(30);
    PressAndRelease(world, screenOf({2, 0, 10}));
    EXPECT_EQ(calls, (std::vector<std::string>{"A unselected", "B selected", "selection", "tap down"}));
    calls.clear();
    world.StepFixed(30);
    PressAndRelease(world, screenOf({0, 3, 10}));  // no Selectable there
    PressAndRelease(world, {5, 5});                // nothing there
    // With unselecting on release switched off, neither a hit without a Selectable nor a miss
    // clears the selection.
    EXPECT_EQ(manager.CurrentSelection(), &b);
    calls.clear();

    manager._useTapUpToUnselect = true;
    world.StepFixed(30);
    PressAndRelease(world, {5, 5});
    // The tap is reported in the press frame and the unselection only with the release, one frame
    // later.
    EXPECT_EQ(calls, (std::vector<std::string>{"tap down", "B unselected"}));
    EXPECT_EQ(manager.CurrentSelection(), nullptr);
    EXPECT_FALSE(b.IsSelected());
}

// A drag of exactly the threshold (the sensitivity times the screen height, in pixels) is
// a swipe and one a pixel shorter is not, wherever on the screen it starts.
TEST_F(InputManagerTest, ADragOfExactlyTheThresholdIsASwipeWhereverItStarts) {
    struct Screen {
        int width, height;
        float sensitivity;
    };
    std::vector<std::string> failures;
    for (const Screen screen :
         {Screen{1080, 1920, 0.1f}, Screen{946, 2048, 0.1f}, Screen{1920, 1080, 0.15f}}) {
        engine::Screen::SetSize(screen.width, screen.height);
        // Rounded to whole pixels, for example 0.1 * 2048 = 204.8 to 205. The sensitivity is then
        // set to 205 / 2048, so that the limit falls exactly on a pixel count a drag can have.
        const float threshold = std::round(screen.sensitivity * static_cast<float>(screen.height));
        engine::World world;
        InputManager& manager = CreateManager(world);
        manager._logs = false;
        manager._swipeSensitivity = threshold / static_cast<float>(screen.height);
        std::string seen;
        manager.AddActionOnSwipeRight([&] { seen = "right"; });
        manager.AddActionOnSwipeUp([&] { seen = "up"; });
        // Many starting points, because rounding of positions may differ from place to place. The
        // limits keep the drags on the screen: the last start is 896, and 896 + 162 is still below
        // the landscape height of 1080.
        for (int start = 0; start + threshold < static_cast<float>(screen.width) && start < 900; start += 7) {
            for (const float shortBy : {0.0f, 1.0f}) {
                const struct {
                    Vector2 move;
                    const char* name;
                } moves[] = {{{threshold - shortBy, 0.0f}, "right"}, {{0.0f, threshold - shortBy}, "up"}};
                for (const auto& move : moves) {
                    const Vector2 from(static_cast<float>(start), static_cast<float>(start));
                    // Cleared before each drag, or the previous result would hide a swipe that did
                    // not happen.
                    seen.clear();
                    Touches(world).BeginTouch(0, from);
                    world.StepFixed(1);
                    Touches(world).MoveTouch(0, from + move.move);
                    world.StepFixed(1);
                    Touches(world).EndTouch(0);
                    // The release gets its own frame, so the next round begins with a new press.
                    world.StepFixed(1);
                    const std::string expected = shortBy == 0.0f ? move.name : "";
                    if (seen != expected)
                        failures.push_back(std::to_string(screen.width) + "x" +
                                           std::to_string(screen.height) + " from " + std::to_string(start) +
                                           " " + move.name + " short by " + std::to_string(shortBy) + ": '" +
                                           seen + "'");
                }
            }
        }
    }
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " drags misjudged, first: " << failures.front();
}
