/*
 * Drives buttons with touches and checks when a click is reported, which tint is shown and which
 * of two overlapping buttons reacts. Touches go straight into UiSystem::HandlePointer as a began,
 * moved and ended or canceled sequence, except in the last test, where they are injected into the
 * input system and take effect as the world steps. Clicks come back through the OnClick handlers,
 * which add to counters that the tests compare after the finger lifts.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

class ButtonTest : public UiTestScene {
protected:
    // A 200 x 100 button at x 400..600, y 950..1050.
    Button& MakeButton(Canvas& canvas, const char* name = "button") {
        LayoutRect& rect = MakeRect(canvas.Owner(), name, {500, 1000}, {200, 100}, {0.5f, 0.5f});
        rect.Owner().AddComponent<Image>();
        Button& button = rect.Owner().AddComponent<Button>();
        // The handler captures the fixture, so each button made here adds to the same counter.
        button.OnClick().Add([this] { ++clicks; });
        return button;
    }
    int clicks = 0;
};

TEST_F(ButtonTest, ClickedOnlyWhenTheTouchBeginsAndEndsOverIt) {
    struct Case {
        const char* label;
        Vector2 down, up;
        UiPointerPhase end;
        int clicks;
    };
    // The button ends at x 600 and y 1050, so {590, 1040} is still on it while x 700 is 100 past
    // its edge.
    const Vector2 inside{450, 1000}, alsoInside{590, 1040}, outside{700, 1000};
    const Case cases[] = {
        {"down and up inside", inside, alsoInside, UiPointerPhase::Ended, 1},
        {"dragged off", inside, outside, UiPointerPhase::Ended, 0},
        {"dragged on", outside, inside, UiPointerPhase::Ended, 0},
        {"canceled", inside, inside, UiPointerPhase::Canceled, 0},
    };
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas);
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) {
        // One button serves all the cases, so the count has to start again for each.
        clicks = 0;
        ui.HandlePointer(3, UiPointerPhase::Began, c.down);
        ui.HandlePointer(3, UiPointerPhase::Moved, c.up);
        ui.HandlePointer(3, c.end, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.label;
        // Checked for release elsewhere and for cancel too: no way of ending the touch may leave
        // the button held down.
        EXPECT_FALSE(button.IsPressed()) << c.label;
    }
}

TEST_F(ButtonTest, NotInteractableButtonsAndGroupsIgnoreTouchesAndShowTheDisabledTint) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas);
    UiSystem& ui = UiSystem::Of(world);
    const auto tap = [&] {
        ui.HandlePointer(0, UiPointerPhase::Began, {500, 1000});
        ui.HandlePointer(0, UiPointerPhase::Ended, {500, 1000});
    };
    button.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.TargetGraphic()->StateTint(), button.DisabledColor());

    button.SetInteractable(true);
    auto& group = canvas.Owner().AddComponent<WidgetGroup>();
    group.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 0);
    // The change was made on the group and not on the button, so the tint is read after a draw
    // list build, unlike the direct change above.
    ui.BuildDrawList();
    EXPECT_EQ(button.TargetGraphic()->StateTint(), button.DisabledColor());

    group.SetInteractable(true);
    ui.HandlePointer(0, UiPointerPhase::Began, {500, 1000});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.TargetGraphic()->StateTint(), button.PressedColor());
    ui.HandlePointer(0, UiPointerPhase::Ended, {500, 1000});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.TargetGraphic()->StateTint(), button.NormalColor());
}

TEST_F(ButtonTest, TheHigherCanvasTakesTheTouch) {
    Canvas& low = MakeCanvas("low", 0);
    Canvas& high = MakeCanvas("high", 10);
    Button& lowButton = MakeButton(low, "lowButton");
    Button& highButton = MakeButton(high, "highButton");
    int lowClicks = 0;
    int highClicks = 0;
    // Both buttons already add to the fixture's shared counter, so separate ones are needed to
    // tell them apart.
    lowButton.OnClick().Add([&] { ++lowClicks; });
    highButton.OnClick().Add([&] { ++highClicks; });
    UiSystem& ui = UiSystem::Of(world);
    ui.HandlePointer(0, UiPointerPhase::Began, {500, 1000});
    ui.HandlePointer(0, UiPointerPhase::Ended, {500, 1000});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // Order -1 is below the low canvas's 0, so the same point now reaches the other button.
    high.SetSortingOrder(-1);
    ui.HandlePointer(0, UiPointerPhase::Began, {500, 1000});
    ui.HandlePointer(0, UiPointerPhase::Ended, {500, 1000});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ButtonTest, InjectedTouchesClickThroughTheInputSystem) {
    Canvas& canvas = MakeCanvas();
    MakeButton(canvas);
    UiSystem& ui = UiSystem::Of(world);
    InjectedInputSource& input = InputSystem::Of(world).Injected();
    input.BeginTouch(0, {500, 1000});
    // The touch is injected before the step, and its effect on the UI is read after it.
    world.StepFixed();
    EXPECT_TRUE(ui.IsPointerOverUi(0));
    EXPECT_EQ(clicks, 0);
    input.EndTouch(0, {520, 1010});
    world.StepFixed();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.IsPointerOverUi(0)) << "a lifted finger is over nothing";

    input.BeginTouch(1, {500, 1000});
    world.StepFixed();
    // Finger 1 went down on the button but lifts outside it, so the count stays at 1.
    input.EndTouch(1, {10, 10});
    world.StepFixed();
    EXPECT_EQ(clicks, 1);
}
