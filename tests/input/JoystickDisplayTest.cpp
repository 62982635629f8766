/*
 * Checks how a display driven by the input manager's joystick shows, moves and fades in its three
 * modes: Joystick, Control and None. SetUp builds the manager, a scaled canvas, a panel and a
 * knob, and hands the display its references before the first frame runs. The tests pick a mode,
 * inject touches, step the world and then read the group's alpha, the panel's position and the
 * knob's anchors. The knob is placed through its anchors, not its anchored position, so its
 * coordinates run from 0 to 1 with 0.5 as the centre.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "input/InputManager.h"
#include "input/JoystickDisplay.h"

using engine::Vector2;
using engine::Vector3;
using freefall::JoystickDisplay;

namespace {

// The input manager's joystick drawn on a canvas scaled by 2 (540 x 960 pixels, 270 x 480 units).
class JoystickDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        manager = &world.CreateObject("Input").AddComponent<InputUtils::InputManager>();
        // Switched on before the first step, so the manager already runs with its joystick when
        // the first touch arrives.
        manager->_useJoystick = true;
        engine::SceneObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<engine::LayoutRect>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::CanvasScaler>().SetReferenceResolution({270.0f, 480.0f});
        engine::SceneObject& panel = world.CreateObject("Panel", &canvasObject);
        displayRect = &panel.AddComponent<engine::LayoutRect>();
        group = &panel.AddComponent<engine::WidgetGroup>();
        knob = &world.CreateObject("Knob", &panel).AddComponent<engine::LayoutRect>();
        display = &panel.AddComponent<JoystickDisplay>();
        display->_canvas = canvas;
        display->_canvasGroup = group;
        display->_displayTransform = displayRect;
        display->_joystickTransform = knob;
    }
    // The screen is global state, not part of the world, so it is reset after the test as well as
    // before it.
    void TearDown() override { engine::Screen::Reset(); }

    engine::InjectedInputSource& Touches() { return engine::InputSystem::Of(world).Injected(); }

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    InputUtils::InputManager* manager = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::LayoutRect* displayRect = nullptr;
    engine::WidgetGroup* group = nullptr;
    engine::LayoutRect* knob = nullptr;
    JoystickDisplay* display = nullptr;
};

}  // namespace

TEST_F(JoystickDisplayTest, JoystickModeShowsAtTheOriginAndTheKnobEasesToTheValue) {
    display->_displayMode = JoystickDisplay::DisplayMode::Joystick;
    world.StepFixed(1);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(display->IsShowing());

    Touches().BeginTouch(0, {200, 300});
    world.StepFixed(1);
    EXPECT_TRUE(display->IsShowing());
    // (200, 300) from the centre (270, 480), over the canvas scale of 2.
    EXPECT_EQ(display->GetJoystickOrigin(), Vector3(-35.0f, -90.0f, 0.0f));
    // The offset from the centre is (-70, -180) pixels, which the scale of 2 turns into (-35, -90)
    // units.
    EXPECT_EQ(displayRect->AnchoredPosition(), Vector2(-35.0f, -90.0f));
    Touches().MoveTouch(0, {260, 300});  // the manager's joystick is a unit direction: (1, 0)
    // An x value of 1 maps to anchor 1 and a y value of 0 to anchor 0.5. The knob only approaches
    // its target, closing a fraction of the gap at a time, so the test allows many frames and
    // compares with a tolerance.
    world.StepFixed(60);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_NEAR(knob->AnchorMin().x, 1.0f, 1e-3f);
    EXPECT_NEAR(knob->AnchorMax().y, 0.5f, 1e-3f);

    // One step covers a quarter of the way with the default smoothing.
    knob->SetAnchorMin({0.5f, 0.5f});
    knob->SetAnchorMax({0.5f, 0.5f});
    // Called directly so that exactly one easing step is measured: 0.5 + (1 - 0.5) x 0.25 = 0.625.
    display->SetJoystickPosition();
    EXPECT_FLOAT_EQ(knob->AnchorMin().x, 0.625f);
    EXPECT_FLOAT_EQ(knob->AnchorMax().x, 0.625f);

    Touches().EndTouch(0);
    // Ten frames after the release are 0.167 s, with the fade still running; twenty are 0.333 s,
    // with it finished. IsShowing stays true until the fade ends.
    world.StepFixed(10);
    EXPECT_TRUE(display->IsShowing());  // still fading out
    world.StepFixed(10);
    EXPECT_FALSE(display->IsShowing());
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(JoystickDisplayTest, ControlModeShowsFromTheStartAndStaysPut) {
    display->_displayMode = JoystickDisplay::DisplayMode::Control;
    displayRect->SetAnchoredPosition({10.0f, 20.0f});
    // No touch has begun yet: this mode fades in by itself.
    world.StepFixed(20);
    EXPECT_TRUE(display->IsShowing());
    EXPECT_EQ(group->Alpha(), 1.0f);
    Touches().BeginTouch(0, {200, 300});
    world.StepFixed(1);
    EXPECT_EQ(displayRect->AnchoredPosition(), Vector2(10.0f, 20.0f));
}

TEST_F(JoystickDisplayTest, NoneModeNeverShowsAndVisibilityGatesShowing) {
    // The mode is left at its default here, which is why even a held touch shows nothing.
    world.StepFixed(1);
    Touches().BeginTouch(0, {200, 300});
    world.StepFixed(20);
    EXPECT_FALSE(display->IsShowing());
    EXPECT_EQ(group->Alpha(), 0.0f);

    // Joystick mode: turning visibility off hides, turning it on while the joystick is on shows.
    display->_displayMode = JoystickDisplay::DisplayMode::Joystick;
    // The finger is still down from the first part, so the joystick is on when this call is made.
    display->SetVisible(true);
    world.StepFixed(20);
    EXPECT_TRUE(display->IsShowing());
    EXPECT_EQ(group->Alpha(), 1.0f);
    display->SetVisible(false);
    world.StepFixed(20);
    EXPECT_FALSE(display->IsShowing());
    Touches().EndTouch(0);
    // A frame between release and the next touch makes the second BeginTouch a fresh touch-down
    // rather than a continued hold.
    world.StepFixed(1);
    Touches().BeginTouch(0, {200, 300});
    world.StepFixed(20);
    EXPECT_FALSE(display->IsShowing());  // invisible displays ignore the joystick
}
