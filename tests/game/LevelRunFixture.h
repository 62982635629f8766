#pragma once
// A level scene built in code around the level run: the seven game screens under a menu
// manager, the world pointer whose one-shot touch ends them, a player, and a LevelInfo
// with a design of plain phases (pauses that only take their time) unless a test gives
// its own. Settings live in a fresh data folder.
#include <initializer_list>
#include <memory>

#include "../menus/MenuFixture.h"
#include "TestDataDir.h"
#include "engine/render/RenderSettings.h"
#include "game/BasicPhase.h"
#include "game/LD.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "menus/MenuList.h"
#include "menus/screens/AimTutorial.h"
#include "menus/screens/BlackScreen.h"
#include "menus/screens/DefeatScreen.h"
#include "menus/screens/LevelScreen.h"
#include "menus/screens/MoveTutorial.h"
#include "menus/screens/StartScreen.h"
#include "menus/screens/VictoryScreen.h"
#include "player/Player.h"

namespace game_test {

inline std::shared_ptr<freefall::LD> Design(std::initializer_list<float> durations) {
    auto design = std::make_shared<freefall::LD>();
    for (float duration : durations) {
        auto phase = std::make_shared<freefall::BasicPhase>();
        phase->Duration = duration;
        design->phases.push_back(phase);
    }
    return design;
}

class LevelRunFixture : public menus_test::MenuFixture {
protected:
    LevelRunFixture() { engine::RenderSettings::Reset(); }
    ~LevelRunFixture() override { engine::RenderSettings::Reset(); }

    // Builds the scene; the level's start sequence begins on the next frame.
    freefall::LevelInfo& Build(std::shared_ptr<freefall::LD> design, int startPhase = -1) {
        black = &AddMenu<freefall::BlackScreen>("BlackScreen", true);
        start = &AddMenu<freefall::StartScreen>("StartScreen");
        level = &AddMenu<freefall::LevelScreen>("LevelScreen");
        moveTutorial = &AddMenu<freefall::MoveTutorial>("MoveTutorial");
        aimTutorial = &AddMenu<freefall::AimTutorial>("AimTutorial");
        victory = &AddMenu<freefall::VictoryScreen>("VictoryScreen");
        defeat = &AddMenu<freefall::DefeatScreen>("DefeatScreen");
        VelmoraTools::Menus::MenuManager& menus = Start();
        VelmoraTools::Menus::MenuList list;
        list.SetBlackScreen(black);
        list.SetStartScreen(start);
        list.SetLevelScreen(level);
        list.SetMoveTutorial(moveTutorial);
        list.SetAimTutorial(aimTutorial);
        list.SetVictoryScreen(victory);
        list.SetDefeatScreen(defeat);
        menus.SetMenuList(list);

        pointer = &world.CreateObject("WorldPointer").AddComponent<InputUtils::World>();
        player = &world.CreateObject("Player").AddComponent<freefall::Player>();
        engine::SceneObject& object = world.CreateObject("Level");
        object.SetActive(false);
        run = &object.AddComponent<freefall::LevelInfo>();
        run->_LD = std::move(design);
        run->_player = player;
        run->_startPhase = startPhase;
        object.SetActive(true);
        return *run;
    }

    // The player's first touch anywhere.
    void Tap() { pointer->SingleActionOnDown.Invoke(); }

    // Through the start sequence (0.5 s) and the tap on the start screen, once it has appeared.
    void StartRunning() {
        StepSeconds(0.6);
        Tap();
        world.StepFixed();
    }

    double Now() const { return world.GetTime().GameTime(); }

    TestDataDir data;
    freefall::BlackScreen* black = nullptr;
    freefall::StartScreen* start = nullptr;
    freefall::LevelScreen* level = nullptr;
    freefall::MoveTutorial* moveTutorial = nullptr;
    freefall::AimTutorial* aimTutorial = nullptr;
    freefall::VictoryScreen* victory = nullptr;
    freefall::DefeatScreen* defeat = nullptr;
    InputUtils::World* pointer = nullptr;
    freefall::Player* player = nullptr;
    freefall::LevelInfo* run = nullptr;
};

}  // namespace game_test
