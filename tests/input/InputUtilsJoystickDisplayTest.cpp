/*
 * Steps a joystick and its overlay through injected touches at 60 frames a second and checks the
 * overlay's opacity, ring position and knob offset. SetUp builds the scene and wires the display
 * to its ring, knob and widget group, which the tests then read directly. A touch is injected
 * first and takes effect in the following StepFixed, so the checks come after a step. Fade times
 * are tested by counting frames on both sides of a limit.
 */
#include <gtest/gtest.h>

#include "TouchFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "input/InputUtilsJoystickDisplay.h"
#include "input/Joystick.h"

using engine::Vector2;

namespace {

// A joystick with its display: a panel over a canvas scaled by 2 (540 x 960 pixels for a
// 270 x 480 reference), a 200-unit ring hanging from the panel's lower-left corner and a knob.
class JoystickOverlayTest : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        StartHandler();
        joystick = &world.CreateObject("Joystick").AddComponent<InputUtils::Joystick>();
        engine::SceneObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<engine::LayoutRect>();
        canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::CanvasScaler>().SetReferenceResolution({270.0f, 480.0f});
        engine::SceneObject& panel = world.CreateObject("Panel", &canvasObject);
        auto& panelRect = panel.AddComponent<engine::LayoutRect>();
        panelRect.SetAnchorMin({0.0f, 0.0f});
        panelRect.SetAnchorMax({1.0f, 1.0f});
        // With the anchors on opposite corners, a zero size delta makes the panel fill the canvas.
        panelRect.SetSizeDelta({0.0f, 0.0f});
        group = &panel.AddComponent<engine::WidgetGroup>();
        ring = &world.CreateObject("Ring", &panel).AddComponent<engine::LayoutRect>();
        ring->SetAnchorMin({0.0f, 0.0f});
        ring->SetAnchorMax({0.0f, 0.0f});
        // Both anchors sit on one corner, so this is the ring's whole size; half of it is the
        // radius of 100 checked below.
        ring->SetSizeDelta({200.0f, 200.0f});
        knob = &world.CreateObject("Knob", &ring->Owner()).AddComponent<engine::LayoutRect>();
        knob->SetSizeDelta({60.0f, 60.0f});
        display = &panel.AddComponent<InputUtils::JoystickDisplay>();
        display->_canvasGroup = group;
        display->_border = ring;
        display->_stick = knob;
    }

    InputUtils::Joystick* joystick = nullptr;
    engine::WidgetGroup* group = nullptr;
    engine::LayoutRect* ring = nullptr;
    engine::LayoutRect* knob = nullptr;
    InputUtils::JoystickDisplay* display = nullptr;
};

}  // namespace

TEST_F(JoystickOverlayTest, RingAtTheTouchDownKnobFollowsAndFadesInAndOut) {
    world.StepFixed(1);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksTouches());
    EXPECT_TRUE(display->Visible());
    EXPECT_FLOAT_EQ(display->Radius(), 100.0f);

    Touches().BeginTouch(0, {100, 300});
    world.StepFixed(1);
    EXPECT_EQ(ring->AnchoredPosition(), Vector2(50.0f, 150.0f));  // pixels over the panel's scale of 2
    // Four frames into the touch, 0.067 s of the 0.1 s fade-in have passed; three more frames make
    // 0.117 s, past its end.
    world.StepFixed(3);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    world.StepFixed(3);
    EXPECT_EQ(group->Alpha(), 1.0f);  // 0.1 s

    Touches().MoveTouch(0, {200, 300});  // half deflection to the right
    world.StepFixed(1);
    // An input of 0.5 times the radius of 100 puts the knob 50 units from the centre.
    EXPECT_NEAR(knob->AnchoredPosition().x, 50.0f, 1e-4f);
    EXPECT_EQ(display->TargetInput(), joystick->Input());

    Touches().EndTouch(0);
    // Eight frames are 0.133 s of the 0.25 s fade-out, sixteen are 0.267 s.
    world.StepFixed(8);
    EXPECT_GT(group->Alpha(), 0.0f);
    world.StepFixed(8);  // past 0.25 s
    EXPECT_EQ(group->Alpha(), 0.0f);
    // The return's final zero brings the knob back to the centre.
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0.0f));
}

TEST_F(JoystickOverlayTest, VisibilityTogglesOnlyActWhileTheJoystickIsOn) {
    world.StepFixed(1);
    display->SetVisible(false);
    Touches().BeginTouch(0, {100, 300});
    world.StepFixed(10);
    EXPECT_EQ(group->Alpha(), 0.0f);  // hidden displays stay transparent
    // The finger is still down from before, so the overlay fades in without a new touch-down.
    display->SetVisible(true);
    world.StepFixed(10);
    EXPECT_EQ(group->Alpha(), 1.0f);
    display->SetVisible(false);
    world.StepFixed(20);
    EXPECT_EQ(group->Alpha(), 0.0f);
    Touches().EndTouch(0);
    // The release needs a frame to reach the joystick; without this step the next SetVisible would
    // still find it on.
    world.StepFixed(1);
    display->SetVisible(true);  // the joystick is off: nothing shows
    world.StepFixed(10);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(JoystickOverlayTest, ADisplayThatStartsHiddenShowsNothingOnTouch) {
    // Set before the first step, after which Visible() already reports false.
    display->_startsVisible = false;
    world.StepFixed(1);
    EXPECT_FALSE(display->Visible());
    Touches().BeginTouch(0, {100, 300});
    world.StepFixed(10);
    EXPECT_EQ(group->Alpha(), 0.0f);
}
