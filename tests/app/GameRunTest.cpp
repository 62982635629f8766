/*
 * Runs the game in two ways and checks where it ends up: worlds made with GameWorld::Create and
 * stepped by hand, and the whole program called through RunOnce with a command line. RunOnce
 * captures standard output, so those tests read the outcome from the printed lines or from the
 * picture written to disk. Both ways use process-wide state (singletons, services, Application),
 * which RunOnce resets after a run and the fixtures reset after a test. Program runs get the
 * fixture's data folder as --data-dir, so two runs in one test share their saved progress.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenGlTest.h"
#include "TestDataDir.h"
#include "app/AppStartup.h"
#include "app/GameWorld.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "foundation/SingletonRegistry.h"
#include "game/LD.h"
#include "game/LevelDesignLoader.h"
#include "game/LevelInfo.h"
#include "menus/screens/StartScreen.h"

namespace {

using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// One run of the whole program, then what it changed for the process put back.
int RunOnce(std::vector<const char*> arguments, std::string* printed = nullptr) {
    // RunApp takes its arguments as main does, with the program's name at index 0. Only pointers
    // are stored, so the caller's strings must live until the call returns.
    arguments.insert(arguments.begin(), "freefall");
    testing::internal::CaptureStdout();
    const int code = freefall::RunApp(static_cast<int>(arguments.size()), arguments.data());
    // Googletest allows one stdout capture at a time, so this one has to end before another
    // RunOnce can begin.
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed != nullptr) *printed = out;
    // The log outlives the run; without these two calls the next run would start with this run's
    // file and level.
    engine::Log::SetLogFile("");
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    SingletonRegistry::Clear();
    engine::Services::Reset();
    engine::Application::Reset();
    return code;
}

class GameRunTest : public ::testing::Test {
protected:
    // Needed for tests that build a GameWorld themselves. Their world is a local of the test body,
    // so it is already destroyed when the singletons and services go.
    void TearDown() override {
        SingletonRegistry::Clear();
        engine::Services::Reset();
        engine::Application::Reset();
    }
    TestDataDir data;
};

// A world without a StartScreen gives false too, so false means either missing or hidden.
bool StartScreenShown(const engine::World& world) {
    const auto* start = world.FindObjectOfType<freefall::StartScreen>();
    return start != nullptr && start->IsShownOrAlmost();
}

TEST_F(GameRunTest, TheGameBootsIntoTheFirstLevelAndWaitsAtItsStartScreen) {
    freefall::GameWorld game = freefall::GameWorld::Create(3, true);
    // At 60 steps a second, 300 steps are 5 game seconds, time enough for a level that did not
    // wait to have started.
    game.world->StepFixed(300);
    EXPECT_EQ(game.Level(), 1);
    EXPECT_TRUE(StartScreenShown(*game.world));
    EXPECT_FALSE(game.LevelStarted()) << "nobody tapped";
    EXPECT_EQ(game.Phase(), 0);
    EXPECT_GT(game.PhaseCount(), 0);
}

TEST_F(GameRunTest, TheHeadlessRunPrintsWhereTheGameIs) {
    std::string printed;
    ASSERT_EQ(
        RunOnce({"--headless", "--frames", "300", "--quiet", "--data-dir", data.Path().c_str()}, &printed),
        0);
    EXPECT_NE(printed.find("freefall headless: level 1, phase 0 of "), std::string::npos) << printed;
    // 300 frames / 60 = 5.00 game seconds.
    EXPECT_NE(printed.find("(not started), 0 kills, 5.00 game seconds, 300 frames"), std::string::npos)
        << printed;
}

TEST_F(GameRunTest, AChosenLevelIsKeptAsProgressForTheNextRun) {
    std::string printed;
    ASSERT_EQ(RunOnce({"--headless", "--frames", "120", "--quiet", "--level", "3", "--data-dir",
                       data.Path().c_str()},
                      &printed),
              0);
    EXPECT_NE(printed.find("freefall headless: level 3,"), std::string::npos) << printed;
    // This run names no level, so the 3 it prints has to come from the progress the first run
    // left.
    ASSERT_EQ(
        RunOnce({"--headless", "--frames", "120", "--quiet", "--data-dir", data.Path().c_str()}, &printed),
        0);
    EXPECT_NE(printed.find("freefall headless: level 3,"), std::string::npos) << printed;
}

TEST_F(GameRunTest, AChosenPhaseBeginsTheLevelThereWithoutTheStartScreen) {
    freefall::GameWorld game =
        freefall::GameWorld::Create(3, true, false, freefall::GameStartOptions{.level = 2, .phase = 1});
    game.world->StepFixed(180);
    EXPECT_EQ(game.Level(), 2);
    EXPECT_TRUE(game.LevelStarted());
    EXPECT_EQ(game.Phase(), 1);
    EXPECT_FALSE(StartScreenShown(*game.world));
}

TEST_F(GameRunTest, AWonLevelIsReportedAsItselfNotAsTheNextOne) {
    // Begun at its last phase, the last level is soon won, and the progress moves past it.
    const auto design =
        freefall::LevelDesignLoader::LoadFile(freefall::LevelDesignLoader::ContentFile("Level12"));
    ASSERT_NE(design, nullptr);
    // Phases count from 0: a design with 4 phases has 3 as its last.
    const int last = design->nbrPhases() - 1;
    freefall::GameWorld game =
        freefall::GameWorld::Create(3, true, false, freefall::GameStartOptions{.level = 12, .phase = last});
    // The last phase's own length plus 10 seconds for the victory to show. A 20 second phase gives
    // 30 seconds, or 1800 steps.
    const float seconds = design->phases.back()->Duration + 10.0f;
    game.world->StepFixed(static_cast<int>(seconds * 60.0f));
    const std::vector<std::string> screens = game.ShownScreens();
    // Without a victory on screen the level check below would prove nothing, so this one stops the
    // test.
    ASSERT_NE(std::find(screens.begin(), screens.end(), "VictoryScreen"), screens.end()) << game.Summary();
    EXPECT_EQ(game.Level(), 12) << game.Summary();
}

class GameScreenshotTest : public OffscreenGlTest {
protected:
    GameScreenshotTest() : OffscreenGlTest(54, 96) {}
    void TearDown() override {
        // The override replaces the base's TearDown, so the base's has to be called by name.
        OffscreenGlTest::TearDown();
        SingletonRegistry::Clear();
        engine::Services::Reset();
        engine::Application::Reset();
    }
    TestDataDir data;
};

TEST_F(GameScreenshotTest, AScreenshotRunWritesThePictureOfTheChosenLevel) {
    const std::string path = data.File("shot.png");
    std::string printed;
    ASSERT_EQ(RunOnce({"--screenshot", path.c_str(), "--resolution", "108x192", "--frames", "90", "--level",
                       "2", "--phase", "0", "--quiet", "--data-dir", data.Path().c_str()},
                      &printed),
              0)
        << printed;
    EXPECT_NE(printed.find("wrote " + path + " (108x192, 90 frames"), std::string::npos) << printed;
    EXPECT_NE(printed.find("freefall screenshot: level 2, phase 0 of "), std::string::npos) << printed;
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four bytes a pixel whatever the file holds, which the i * 4 below
    // relies on; channels gets the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 108);
    EXPECT_EQ(height, 192);
    // Sky overhead, something else lower down: a real picture, not a cleared frame.
    int differing = 0;
    // Compares red, green and blue with the top left pixel and counts channels, not pixels. At
    // 108x192 there are 20736 pixels, so more than 2073 differing channels are needed; a picture
    // of one colour gives 0.
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) differing += pixels[i * 4 + c] != pixels[c] ? 1 : 0;
    }
    stbi_image_free(pixels);
    EXPECT_GT(differing, width * height / 10);
}

}  // namespace
