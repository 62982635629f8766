#pragma once
// The game's real scenes on a headless world: GameScenes::Start with a fresh data
// folder and the SDK on test services, plus helpers to step until something happens
// and to reach the interface's screens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../../ads/AdsTestServices.h"
#include "TestDataDir.h"
#include "ads/SDKSetup.h"
#include "content/scenes/GameScenes.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"
#include "game/GameController.h"
#include "game/LevelInfo.h"
#include "input/TouchInputHandler.h"
#include "menus/Menu.h"
#include "menus/MenuList.h"
#include "menus/MenuManager.h"
#include "menus/States.h"

namespace scenes_test {

class GameScenesFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    GameScenesFixture() { engine::RenderSettings::Reset(); }
    ~GameScenesFixture() override {
        // The touch manager outlives worlds: once this one is gone, leave no manager behind
        // built from its settings.
        m_world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::Application::SetTargetFrameRate(m_previousFrameRate);
        engine::Application::SetDeveloperBuild(m_previousDeveloperBuild);
        engine::RenderSettings::Reset();
    }
    void Start(const freefall::GameStartOptions& options = {}) {
        DulmoSDK::SDKSetup::SetupSDK(world);
        freefall::GameScenes::Start(world, options);
    }

    // Steps frame by frame until `done` holds; false after `seconds` worth of frames (counted
    // in frames, so a frozen time scale cannot hold the test).
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        for (int frames = static_cast<int>(seconds / FRAME); !done(); --frames) {
            if (frames <= 0) return false;
            world.StepFixed();
        }
        return true;
    }

    // As after a first play: the one-time tutorials, which freeze the game, stay shut.
    void TutorialsSeen() {
        engine::EncryptedSettingsStore::Shared().SetInt(freefall::LevelInfo::PREF_TUTO_MOVE, 1);
        engine::EncryptedSettingsStore::Shared().SetInt(freefall::LevelInfo::PREF_TUTO_AIM, 1);
    }

    double Now() const { return world.GetTime().GameTime(); }

    bool SceneLoaded(int buildIndex) {
        engine::Scene* scene = world.Scenes().GetSceneByBuildIndex(buildIndex);
        return scene != nullptr && scene->IsLoaded();
    }

    // The level run of the loaded level scene `level`, or null.
    freefall::LevelInfo* LevelRunOf(int level) {
        freefall::LevelInfo* run = freefall::LevelInfo::Instance();
        if (run == nullptr || !SceneLoaded(level)) return nullptr;
        engine::Scene* scene = run->Owner().GetScene();
        return scene != nullptr && scene->BuildIndex() == level ? run : nullptr;
    }

    VelmoraTools::Menus::MenuList Screens() const {
        VelmoraTools::Menus::MenuManager* menus = VelmoraTools::Menus::MenuManager::Instance();
        return menus != nullptr ? menus->MenuList() : VelmoraTools::Menus::MenuList{};
    }

    // Boot, then the first level up to its start screen.
    freefall::LevelInfo* StartToStartScreen(const freefall::GameStartOptions& options = {}) {
        Start(options);
        const bool shown = StepUntil([&] {
            VelmoraTools::Menus::Menu* start = Screens().StartScreen();
            return start != nullptr && start->State() == VelmoraTools::Menus::States::Shown;
        });
        EXPECT_TRUE(shown) << "the start screen never showed";
        return freefall::LevelInfo::Instance();
    }

    TestDataDir data;
    AdsTestServices services;
    int m_previousFrameRate = engine::Application::TargetFrameRate();
    bool m_previousDeveloperBuild = engine::Application::IsDeveloperBuild();
    std::unique_ptr<engine::World> m_world = std::make_unique<engine::World>(
        engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true});
    engine::World& world = *m_world;
};

}  // namespace scenes_test
