/*
 * Runs a game controller in a headless world with three small level scenes and checks which level
 * it loads, what it saves and what it reports. The fixture registers the scenes and a level
 * manager first; Boot then adds the controller, and stepping the world past its init time triggers
 * the first load. Results are read from three places: the manager's list of load requests, the
 * shared settings store and the recorded analytics events. Saved indices count from zero, while
 * level numbers in reports and jumps count from one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ads/AdsTestServices.h"
#include "LogCapture.h"
#include "TestDataDir.h"
#include "ads/SDKSetup.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/World.h"
#include "game/GameController.h"
#include "levels/LevelManager.h"
#include "levels/LevelSequenceByLoop.h"
#include "levels/SceneLevel.h"
#include "levels/SceneLevelData.h"

using freefall::GameController;
using Names = std::vector<std::string>;

namespace {

class GameControllerTest : public ::testing::Test {
protected:
    // Scene indices run from 1 to 3 but the records are stored from position 0, so level index 2
    // stands for scene 3. The sequence is handed over once its records are in place.
    GameControllerTest() {
        VelmoraTools::LevelSequenceByLoop::Records records;
        for (int scene = 1; scene <= 3; ++scene) {
            world.Scenes().Register(scene, "Level" + std::to_string(scene), [](engine::Scene& level) {
                level.CreateObject("Level").AddComponent<VelmoraTools::SceneLevel>();
            });
            auto record = std::make_shared<VelmoraTools::SceneLevelData>();
            record->SetId("level" + std::to_string(scene));
            record->SetSceneIndex(scene);
            records.push_back(record);
        }
        levels = &world.CreateObject("Levels").AddComponent<VelmoraTools::LevelManager>();
        auto sequence = std::make_shared<VelmoraTools::LevelSequenceByLoop>();
        sequence->SetLevelsData(records);
        levels->SetLevelSequence(sequence);
    }
    // Not Application::Reset(): that would also drop the test data folder's override.
    ~GameControllerTest() override { engine::Application::SetTargetFrameRate(m_previousFrameRate); }

    // Fetched from the shared accessor on each call rather than kept, because a test drops the
    // shared store midway and must then read a newly opened one.
    engine::EncryptedSettingsStore& Settings() { return engine::EncryptedSettingsStore::Shared(); }

    GameController& Boot(bool withSdk = true, bool resetSave = false) {
        if (withSdk) DulmoSDK::SDKSetup::SetupSDK(world);
        engine::SceneObject& object = world.CreateObject("Game");
        // The object stays inactive while the component is added, so _resetSave is set before the
        // controller wakes up. Adding it to an active object could start it with the flag still at
        // its default.
        object.SetActive(false);
        GameController& controller = object.AddComponent<GameController>();
        controller._resetSave = resetSave;
        object.SetActive(true);
        return controller;
    }

    // The level indices the controller asked the level manager for, in order.
    std::vector<int32_t> LoadRequests() const {
        std::vector<int32_t> indices;
        for (const auto& request : levels->LoadingLevelsInfo()) indices.push_back(request._index);
        return indices;
    }

    // Declared first so the frame rate is read before a controller can change it. The world comes
    // after the data folder and the services, and is therefore destroyed before them.
    int m_previousFrameRate = engine::Application::TargetFrameRate();
    TestDataDir data;
    AdsTestServices services;
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60, .headless = true}};
    VelmoraTools::LevelManager* levels = nullptr;
};

}  // namespace

TEST_F(GameControllerTest, StartsFromTheSavedLevelAndLoadsItAfterTheInitTime) {
    // The saved index must be written before Boot, since the controller reads it on creation.
    // Index 2 is reported to analytics as level 3.
    Settings().SetInt(GameController::PREF_LEVEL, 2);
    GameController& controller = Boot();
    EXPECT_EQ(controller.LevelIndex(), 2);
    EXPECT_EQ(controller.AnalyticsLevel(), 3);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(GameController::Exists());

    // Stops 0.05 seconds short of the init time, then steps 0.1 seconds, which ends 0.05 seconds
    // past it. The load must fall inside that short window.
    world.StepSeconds(GameController::INIT_TIME - 0.05);
    EXPECT_TRUE(LoadRequests().empty()) << "nothing loads before the init time";
    world.StepSeconds(0.1);
    EXPECT_EQ(LoadRequests(), (std::vector<int32_t>{2}));
    EXPECT_EQ(controller.LevelManager(), levels);
}

TEST_F(GameControllerTest, SuccessMovesTheSavedIndexOnAndFailureKeepsIt) {
    GameController& controller = Boot();
    world.StepSeconds(0.5);
    controller.LevelStarted();
    world.StepSeconds(3.0);
    controller.LevelFailed();
    EXPECT_EQ(controller.LevelIndex(), 0);
    // The fallback of -1 tells a missing key from a saved index of 0.
    EXPECT_EQ(Settings().GetInt(GameController::PREF_LEVEL, -1), -1) << "a defeat writes nothing";

    controller.LevelStarted();
    world.StepSeconds(2.0);
    controller.LevelSuccess();
    EXPECT_EQ(controller.LevelIndex(), 1);
    // Reopened from disk: the new index was committed at once.
    engine::EncryptedSettingsStore::ResetShared();
    EXPECT_EQ(Settings().GetInt(GameController::PREF_LEVEL, -1), 1);

    controller.LevelStarted();
    // Each attempt closes with its outcome followed by its time. The success moves the index from
    // 0 to 1, so the next start is named Level_0002.
    EXPECT_EQ(services.Names(),
              (Names{"Start Level_0001", "Fail Level_0001", "Time:Level_0001", "Start Level_0001",
                     "Complete Level_0001", "Time:Level_0001", "Start Level_0002"}));
    std::vector<double> times;
    for (const auto& event : services.analytics->Events()) {
        // An event without a value becomes -1, which the comparisons below reject.
        if (event.id.starts_with("Time:")) times.push_back(event.value.value_or(-1.0));
    }
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 3.0, 1e-3) << "each attempt reports its own playing time";
    EXPECT_NEAR(times[1], 2.0, 1e-3);
}

TEST_F(GameControllerTest, JumpToLevelTakesALevelNumberSavesItAndLoadsIt) {
    struct Case {
        int32_t level;
        int32_t index;
    };
    GameController& controller = Boot();
    world.StepSeconds(0.5);
    // Begins with the load made at boot, so that the later comparison covers the complete order of
    // requests.
    std::vector<int32_t> expected = LoadRequests();
    // A level number maps to the index one below it, with a floor of 0: 3 gives 2, 1 gives 0, and
    // both 0 and -4 also give 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3, 2}, Case{-4, 0}}) {
        controller.JumpToLevel(c.level);
        expected.push_back(c.index);
        EXPECT_EQ(controller.LevelIndex(), c.index) << "JumpToLevel(" << c.level << ")";
        EXPECT_EQ(Settings().GetInt(GameController::PREF_LEVEL, -1), c.index)
            << "JumpToLevel(" << c.level << ")";
        world.StepSeconds(0.5);
    }
    EXPECT_EQ(LoadRequests(), expected);
}

TEST_F(GameControllerTest, ResetSaveWipesEveryKeyAndStartsOver) {
    Settings().SetInt(GameController::PREF_LEVEL, 4);
    Settings().SetInt("MoveTutorial", 1);
    Settings().SetInt("AimTutorial", 1);
    GameController& controller = Boot(true, true);
    EXPECT_EQ(controller.LevelIndex(), 4) << "the save is read at creation";
    world.StepSeconds(0.5);
    EXPECT_EQ(controller.LevelIndex(), 0);
    EXPECT_FALSE(Settings().HasKey(GameController::PREF_LEVEL));
    EXPECT_FALSE(Settings().HasKey("MoveTutorial"));
    EXPECT_FALSE(Settings().HasKey("AimTutorial"));
    EXPECT_EQ(LoadRequests(), (std::vector<int32_t>{0})) << "the wiped save loads the first level";
}

TEST_F(GameControllerTest, WithoutAnSdkReportsAreSkippedButProgressIsKept) {
    LogCapture log;
    GameController& controller = Boot(false);
    world.StepSeconds(0.5);
    controller.LevelSuccess();
    EXPECT_EQ(controller.LevelIndex(), 1);
    EXPECT_EQ(Settings().GetInt(GameController::PREF_LEVEL, -1), 1);
    EXPECT_TRUE(services.Names().empty());
    EXPECT_FALSE(log.Warnings().empty());
}

TEST_F(GameControllerTest, WithoutALevelManagerLoadingIsLoggedAndSkipped) {
    // The step between the removal and Boot moves the world on before the controller starts. From
    // here levels must not be used, so LoadRequests is off limits in this test.
    world.Destroy(levels->Owner());
    world.StepFixed();
    LogCapture log;
    GameController& controller = Boot();
    world.StepSeconds(0.5);
    EXPECT_EQ(controller.LevelManager(), nullptr);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("level manager"), std::string::npos);
}
