/*
 * Builds the whole interface under a single root object that stays inactive until everything is
 * connected. The shared label and pause components come first, because screen builders take
 * references to them. Each screen builder returns a frame, through which the screen's menu is
 * found and given its transitions. Only then is the menu manager added and handed the seven menus,
 * and the root switched on. The order in which screens are built matters for what is drawn over
 * what.
 */
#include "content/ui/GameUi.h"

#include <memory>
#include <string>

#include "content/ui/GamePause.h"
#include "content/ui/GameScreens.h"
#include "content/ui/GameUiLabels.h"
#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "menus/Menu.h"
#include "menus/MenuList.h"
#include "menus/MenuManager.h"
#include "menus/Transition.h"
#include "menus/TransitionAsset.h"

namespace freefall {
namespace {

using TransitionRef = std::shared_ptr<const VelmoraTools::Menus::Transition>;

// The shipped transition assets, read once per process and shared by every menu.
struct Transitions {
    // Filled by position in ShippedTransitions, so the order here must match the order of the
    // loads there; all four have one type, and a swap would still compile.
    TransitionRef fadeIn, fadeOut, popIn, slideUpIn;
};

const Transitions& ShippedTransitions() {
    static const Transitions transitions = [] {
        const auto load = [](const char* name) {
            return VelmoraTools::Menus::TransitionAsset::LoadFile(
                engine::Application::ContentPath(std::string("data/transitions/") + name + ".json"));
        };
        return Transitions{load("FadeIn"), load("FadeOut"), load("PopIn"), load("SlideUpIn")};
    }();
    return transitions;
}

// The result is not checked by the callers below, so every screen builder must return a frame
// whose `menu` object exists and carries a Menu component.
VelmoraTools::Menus::Menu* MenuOf(const GameScreens::Frame& frame) {
    return frame.menu->GetComponent<VelmoraTools::Menus::Menu>();
}

}  // namespace

GameUi BuildGameUi(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("GameUi");
    // Every screen must exist before the menu manager is created: it registers what it finds.
    root.SetActive(false);
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(10);
    engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution(GameScreens::REFERENCE_SIZE);
    scaler.SetMatchWidthOrHeight(0.5f);

    GameUiLabels& labels = root.AddComponent<GameUiLabels>();
    GamePause& pause = root.AddComponent<GamePause>();

    const GameScreens::Frame start = GameScreens::StartScreen(world, root, labels);
    const GameScreens::Frame level = GameScreens::LevelScreen(world, root, labels, pause);
    const GameScreens::Frame moveTutorial = GameScreens::MoveTutorial(world, root);
    const GameScreens::Frame aimTutorial = GameScreens::AimTutorial(world, root);
    const GameScreens::Frame victory = GameScreens::VictoryScreen(world, root, labels);
    const GameScreens::Frame defeat = GameScreens::DefeatScreen(world, root, labels);
    // Last, so it is drawn over whatever screen is still fading when a level loads.
    const GameScreens::Frame black = GameScreens::BlackScreen(world, root);
    // LevelScreen was handed `pause` before this pointer was set, so a screen builder may keep the
    // reference but cannot count on the overlay being there yet.
    pause._overlay = &GameScreens::PauseOverlay(world, root, pause);

    const Transitions& transitions = ShippedTransitions();
    // The pointers are taken by value and moved on, so each menu holds its own share of a
    // transition while the transition itself stays common to all of them.
    const auto author = [](const GameScreens::Frame& frame, TransitionRef in, TransitionRef out) {
        VelmoraTools::Menus::Menu* menu = MenuOf(frame);
        menu->SetTransitionIn(std::move(in));
        menu->SetTransitionOut(std::move(out));
    };
    author(black, transitions.fadeIn, transitions.fadeOut);
    author(start, transitions.fadeIn, transitions.fadeOut);
    author(level, transitions.fadeIn, transitions.fadeOut);
    author(moveTutorial, transitions.slideUpIn, transitions.fadeOut);
    author(aimTutorial, transitions.slideUpIn, transitions.fadeOut);
    author(victory, transitions.popIn, transitions.fadeOut);
    author(defeat, transitions.popIn, transitions.fadeOut);
    // The black cover is up when the game starts; the level run lifts it.
    MenuOf(black)->SetShowAtInit(true);

    VelmoraTools::Menus::MenuManager& menus = root.AddComponent<VelmoraTools::Menus::MenuManager>();
    menus.SetTransitionIn(transitions.fadeIn);
    menus.SetTransitionOut(transitions.fadeOut);
    VelmoraTools::Menus::MenuList list;
    list.SetBlackScreen(MenuOf(black));
    list.SetStartScreen(MenuOf(start));
    list.SetLevelScreen(MenuOf(level));
    list.SetMoveTutorial(MenuOf(moveTutorial));
    list.SetAimTutorial(MenuOf(aimTutorial));
    list.SetVictoryScreen(MenuOf(victory));
    list.SetDefeatScreen(MenuOf(defeat));
    menus.SetMenuList(list);

    // Switched on last, so the transitions, the black cover's initial state and the menu list are
    // all in place beforehand.
    root.SetActive(true);
    // Both pointers refer to components of the root, so they are valid only as long as those
    // components exist; the caller does not own them.
    return GameUi{&menus, &pause};
}

}  // namespace freefall
