// The game's interface as the boot scene builds it: seven screens of the right kinds
// behind the menu list, shown and hidden through their transitions, the level screen's
// widgets wired, the mute button, and the pause that freezes game time without
// disturbing the time scale that a tutorial's ramp is easing.
#include <gtest/gtest.h>

#include "TestDataDir.h"
#include "audio/AudioController.h"
#include "content/sound/GameAudio.h"
#include "content/ui/GamePause.h"
#include "content/ui/GameUi.h"
#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Tool.h"
#include "input/World.h"
#include "menus/MenuManager.h"
#include "menus/States.h"
#include "menus/screens/AimTutorial.h"
#include "menus/screens/BlackScreen.h"
#include "menus/screens/DefeatScreen.h"
#include "menus/screens/LevelScreen.h"
#include "menus/screens/MoveTutorial.h"
#include "menus/screens/StartScreen.h"
#include "menus/screens/VictoryScreen.h"

using VelmoraTools::Menus::Menu;
using VelmoraTools::Menus::States;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Runs the time-scale ramp the level run uses for its tutorials.
class Ramp : public engine::Component {
public:
    void To(float target, float seconds) { StartTask(WexTools::Tool::TimeScaling(target, seconds)); }
};

// Focus and quit state back to the start-up state around each case.
struct ApplicationState {
    ApplicationState() { engine::Application::Reset(); }
    ~ApplicationState() { engine::Application::Reset(); }
};

class GameUiTest : public ::testing::Test {
protected:
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    void PressKey(engine::KeyCode key) {
        engine::InputSystem::Of(world).Injected().PressKey(key);
        world.StepFixed();
        engine::InputSystem::Of(world).Injected().ReleaseKey(key);
        world.StepFixed();
    }
    double GameTime() const { return world.GetTime().GameTime(); }

    ApplicationState application;
    TestDataDir data;
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::GameUi ui = freefall::BuildGameUi(world);
    const VelmoraTools::Menus::MenuList& screens = ui.menus->MenuList();
};

TEST_F(GameUiTest, TheSevenScreensAreTheirKindsAndOnlyTheBlackCoverStartsShown) {
    ASSERT_NE(ui.menus, nullptr);
    ASSERT_NE(ui.pause, nullptr);
    EXPECT_NE(screens.BlackScreen<freefall::BlackScreen>(), nullptr);
    EXPECT_NE(screens.StartScreen<freefall::StartScreen>(), nullptr);
    EXPECT_NE(screens.LevelScreen<freefall::LevelScreen>(), nullptr);
    EXPECT_NE(screens.MoveTutorial<freefall::MoveTutorial>(), nullptr);
    EXPECT_NE(screens.AimTutorial<freefall::AimTutorial>(), nullptr);
    EXPECT_NE(screens.VictoryScreen<freefall::VictoryScreen>(), nullptr);
    EXPECT_NE(screens.DefeatScreen<freefall::DefeatScreen>(), nullptr);
    EXPECT_EQ(ui.menus->MenusAsList().size(), 7u);
    for (const engine::Ref<Menu>& menu : ui.menus->MenusAsList()) {
        SCOPED_TRACE(menu->ID());
        const bool black = menu.Get() == screens.BlackScreen();
        EXPECT_EQ(menu->State(), black ? States::Shown : States::Hidden);
        EXPECT_NE(menu->Body(), nullptr);
        EXPECT_NE(menu->TransitionIn(), nullptr);
        EXPECT_NE(menu->TransitionOut(), nullptr);
    }
    const auto* level = screens.LevelScreen<freefall::LevelScreen>();
    EXPECT_TRUE(level->_fill && level->_fillCursor && level->_altitudeText);
    EXPECT_FALSE(ui.pause->IsPaused());
    EXPECT_FALSE(ui.pause->_overlay->ActiveSelf());
}

TEST_F(GameUiTest, ScreensSwitchThroughTheirTransitionsOnRealTime) {
    Menu* black = screens.BlackScreen();
    Menu* start = screens.StartScreen();
    black->Hide();
    start->Show();
    EXPECT_EQ(black->State(), States::Hide);
    EXPECT_EQ(start->State(), States::Show);
    EXPECT_TRUE(ui.menus->IsBlocked()) << "touches wait while the transitions play";
    // Frozen game time does not hold the menus back.
    world.GetTime().SetTimeScale(0.0);
    StepSeconds(0.6);
    EXPECT_EQ(black->State(), States::Hidden);
    EXPECT_EQ(start->State(), States::Shown);
    EXPECT_FALSE(ui.menus->IsBlocked());

    // Each screen in turn replaces the one before.
    for (Menu* next : {screens.LevelScreen(), screens.MoveTutorial(), screens.AimTutorial(),
                       screens.VictoryScreen(), screens.DefeatScreen(), screens.BlackScreen()}) {
        SCOPED_TRACE(next->ID());
        next->Show({}, true);
        StepSeconds(0.6);
        EXPECT_EQ(next->State(), States::Shown);
        EXPECT_EQ(ui.menus->ShownOrAlmostMenus(), std::vector<Menu*>{next});
    }
}

TEST_F(GameUiTest, PauseFreezesGameTimeAndLeavesTheTimeScaleToWhoeverEasesIt) {
    world.GetTime().SetTimeScale(0.5);
    StepSeconds(0.1);
    ui.pause->Pause();
    EXPECT_TRUE(ui.pause->_overlay->ActiveSelf());
    const double frozenAt = GameTime();
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(GameTime(), frozenAt);
    ui.pause->Resume();
    EXPECT_DOUBLE_EQ(world.GetTime().TimeScale(), 0.5);
    StepSeconds(1.0);
    EXPECT_NEAR(GameTime() - frozenAt, 0.5, 1e-6) << "time runs again at the scale it had";

    // A tutorial's ramp to 0 running when the game pauses: it completes on real time as
    // it would have, and the resume leaves the game frozen by it, not sped back up.
    world.GetTime().SetTimeScale(1.0);
    Ramp& ramp = world.CreateObject("Ramp").AddComponent<Ramp>();
    ramp.To(0.0f, 0.5f);
    StepSeconds(0.2);
    ui.pause->Pause();
    StepSeconds(0.6);
    ui.pause->Resume();
    EXPECT_DOUBLE_EQ(world.GetTime().TimeScale(), 0.0);
    // And the release ramp back to 1, interrupted by a pause, ends at 1.
    ramp.To(1.0f, 0.5f);
    StepSeconds(0.1);
    ui.pause->Pause();
    StepSeconds(0.2);
    ui.pause->Resume();
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(world.GetTime().TimeScale(), 1.0);
}

TEST_F(GameUiTest, EscapeTogglesThePauseAndLosingTheWindowsFocusPauses) {
    PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(ui.pause->IsPaused());
    PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(ui.pause->IsPaused());

    engine::Application::NotifyFocus(false);
    EXPECT_TRUE(ui.pause->IsPaused());
    engine::Application::NotifyFocus(true);
    EXPECT_TRUE(ui.pause->IsPaused()) << "the player resumes by choice";

    // The overlay's resume button.
    engine::SceneObject* resume = ui.pause->_overlay->FindChild("Panel/ResumeButton");
    ASSERT_NE(resume, nullptr);
    resume->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(ui.pause->IsPaused());

    // Switched off while paused, the pause lets the clock go.
    ui.pause->Pause();
    ui.pause->SetEnabled(false);
    EXPECT_FALSE(world.GetTime().IsGamePaused());
}

TEST_F(GameUiTest, TheGamesPointerLeavesTouchesOnTheInterfaceToIt) {
    InputUtils::World& pointer = world.CreateObject("WorldPointer").AddComponent<InputUtils::World>();
    ASSERT_FALSE(pointer._ignoreTouchesOverInterface);
    world.StepFixed();
    EXPECT_TRUE(pointer._ignoreTouchesOverInterface) << "the buttons and the pause overlay keep their taps";
}

TEST_F(GameUiTest, TheStartScreensSoundButtonMutesAndShowsTheState) {
    freefall::AudioController& audio = freefall::BuildGameAudio(world);
    Menu* start = screens.StartScreen();
    start->ShowImmediately();
    world.StepFixed();
    engine::SceneObject* button = start->Owner().FindChild("Body/Safe/MuteButton");
    ASSERT_NE(button, nullptr);
    const engine::Image* icon = button->FindChild("Icon")->GetComponent<engine::Image>();
    const auto soundOn = icon->Sprite();
    button->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(audio.IsMute());
    EXPECT_NE(icon->Sprite(), soundOn);
    // The mute key changes the icon back as well.
    PressKey(engine::KeyCode::M);
    EXPECT_FALSE(audio.IsMute());
    EXPECT_EQ(icon->Sprite(), soundOn);
}

}  // namespace
