/*
 * Exercises the start of the app inside the test process: the objects made by the start-up pass,
 * the checks on the data folder, whole headless runs and the back button. Whole runs go through
 * Run, which returns the exit code, and are judged by captured output and by the log left in the
 * data folder. The log, the singleton registry, the services and the application state are shared
 * by the whole process, so the fixture resets them after each test, and a test that runs the app
 * repeatedly has to reset some of them in between.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/AppStartup.h"
#include "app/BackButton.h"
#include "app/DemoWorld.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/Services.h"
#include "engine/platform/ServicesSystem.h"
#include "foundation/AppVersion.h"
#include "foundation/BuildSetting.h"
#include "foundation/Device.h"
#include "foundation/FullClassName.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/StateMachineUpdater.h"

namespace {

using VelmoraTools::FullClassName;
using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// Puts back what a run of the app's start-up changes for the whole process.
class AppStartupTest : public ::testing::Test {
protected:
    // GoogleTest calls this before the fixture's members are destroyed, so the log file setting is
    // changed while the data member still exists.
    void TearDown() override {
        engine::Log::SetLogFile("");
        engine::Log::SetConsoleLevel(engine::LogLevel::Info);
        engine::Application::SetContentDirOverride("");
        SingletonRegistry::Clear();
        engine::Services::Reset();
        engine::Application::Reset();
    }

    // Runs the real entry point and hands back its exit code. What the run sets for the process
    // stays set after it returns.
    int Run(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "freefall");
        return freefall::RunApp(static_cast<int>(arguments.size()), arguments.data());
    }

    TestDataDir data;
};

TEST_F(AppStartupTest, TheDemoWorldRunsTheStartUpPassBeforeItsScene) {
    freefall::DemoWorld demo = freefall::DemoWorld::Create(7, true);
    engine::World& world = *demo.world;
    // The objects are looked up by name, and that name is the full class name of the component.
    // StateMachineUpdater is then also searched for by type, which shows that the component is
    // really there and not just an object with the right name.
    EXPECT_NE(world.Find(FullClassName<VelmoraTools::AppVersion>()), nullptr);
    EXPECT_NE(world.Find(FullClassName<VelmoraTools::Device>()), nullptr);
    EXPECT_NE(world.Find(FullClassName<VelmoraTools::StateMachineUpdater>()), nullptr);
    EXPECT_NE(world.FindObjectOfType<VelmoraTools::StateMachineUpdater>(), nullptr);
    EXPECT_TRUE(VelmoraTools::AppVersion::IsInitialized());
    ASSERT_NE(VelmoraTools::BuildSetting::Instance(), nullptr);  // loaded from the shipped asset
    EXPECT_EQ(VelmoraTools::BuildSetting::Instance()->Platform(), VelmoraTools::Platforms::Android);
}

TEST_F(AppStartupTest, DataFolderThatCannotBeUsedIsNamedWithTheReason) {
    const std::string file = data.File("a-file");
    std::ofstream(file) << "x";
    EXPECT_EQ(freefall::DataFolderProblem(file), "it is a file, not a folder");
    // A folder cannot be made below something that is a regular file, so creating it fails
    // whatever the permissions are.
    const auto under = freefall::DataFolderProblem(file + "/below");
    ASSERT_TRUE(under.has_value());
    EXPECT_NE(under->find("cannot be created"), std::string::npos) << *under;
    // A single name of 300 characters is longer than the 255 that common file systems allow, which
    // makes creation fail for another reason.
    const auto tooLong = freefall::DataFolderProblem(data.File(std::string(300, 'n')));
    ASSERT_TRUE(tooLong.has_value());
    EXPECT_NE(tooLong->find("cannot be created"), std::string::npos) << *tooLong;

    const std::string fresh = data.File("new/folder");
    // No value means the folder can be used. The call is also what creates it, including the
    // missing parent "new".
    EXPECT_EQ(freefall::DataFolderProblem(fresh), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_TRUE(std::filesystem::is_empty(fresh));  // the write probe is gone
}

TEST_F(AppStartupTest, ABadDataFolderStopsTheRunBeforeItStarts) {
    const std::string file = data.File("a-file");
    std::ofstream(file) << "x";
    testing::internal::CaptureStderr();
    // A bad folder named on the command line is a usage error and ends with 2; the same kind of
    // trouble from the environment ends with 1 further down.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--data-dir", file.c_str()}), 2);
    const std::string named = testing::internal::GetCapturedStderr();
    EXPECT_NE(named.find("cannot use the data folder '" + file + "': it is a file"), std::string::npos)
        << named;

    // Chosen by the environment rather than the command line: a failed run, not a usage error.
    engine::Application::SetDataDirOverride("");
    setenv("FREEFALL_DATA_DIR", (file + "/below").c_str(), 1);
    testing::internal::CaptureStderr();
    // The exit code is stored instead of being checked at once, so that the variable is removed
    // before the expectations and does not reach later tests.
    const int code = Run({"--headless", "--frames", "1"});
    const std::string chosen = testing::internal::GetCapturedStderr();
    unsetenv("FREEFALL_DATA_DIR");
    EXPECT_EQ(code, 1);
    EXPECT_NE(chosen.find("cannot be created"), std::string::npos) << chosen;
}

TEST_F(AppStartupTest, AHeadlessRunLogsItsHeaderIntoTheDataFolder) {
    testing::internal::CaptureStdout();
    // The run is quiet, so the header is looked for in the log file; the summary with the frame
    // count is still expected on standard output.
    EXPECT_EQ(Run({"--headless", "--demo", "engine", "--frames", "3", "--seed", "5", "--quiet", "--data-dir",
                   data.Path().c_str()}),
              0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("freefall headless: 3 frames"), std::string::npos) << printed;
    engine::Log::SetLogFile("");

    const auto log = engine::FileSystem::ReadText(data.File("freefall.log"));
    ASSERT_TRUE(log.has_value());
    // These are beginnings of lines, found by substring search. The first stops after "started "
    // and the second before --quiet, so what follows is not checked.
    const std::vector<std::string> expected = {
        fmt::format("==== Freefall {} started ", FREEFALL_VERSION),
        "Command line: freefall --headless --demo engine --frames 3 --seed 5",
        fmt::format("Data folder: {}", data.Path()),
        "Drivers: video none (headless), audio null",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(log->find(line), std::string::npos) << line << "\n" << *log;
    }
}

TEST_F(AppStartupTest, TheDemoOptionChoosesTheSceneTheRunShows) {
    struct Case {
        const char* demo;
        const char* reports;
    };
    for (const Case& c : {Case{"engine", "sphere at"}, Case{"characters", "ragdoll at"}}) {
        SCOPED_TRACE(c.demo);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Run({"--headless", "--frames", "30", "--quiet", "--demo", c.demo, "--data-dir",
                       data.Path().c_str()}),
                  0);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(c.reports), std::string::npos) << printed;
        // TearDown comes only after the whole test, so the state left by the first demo is reset
        // here; otherwise the second run would meet the singletons of the first.
        engine::Log::SetLogFile("");
        SingletonRegistry::Clear();
        engine::Application::Reset();
    }
}

TEST_F(AppStartupTest, BackClosesAShowingAdBeforeItQuits) {
    auto ads =
        std::make_shared<engine::DesktopAdMediation>(engine::DesktopAdMediation::Timings{0.1, 0.1, 3.0, 5.0});
    engine::Services::SetAds(ads);
    // With a fixed step of 0.1, the three steps below give the ad service 0.3 seconds to
    // initialize and load the interstitial.
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 0.1, .headless = true}};
    engine::ServicesSystem::Of(world);
    ads->Initialize();
    ads->LoadInterstitial();
    world.StepFixed(3);
    ASSERT_TRUE(ads->IsInterstitialReady());
    // Becomes true only if the ad reports that it closed without being completed, so an ad that
    // simply ran to its end would fail the test.
    bool closedEarly = false;
    ads->ShowInterstitial({.onClosed = [&](bool completed) { closedEarly = !completed; }});
    world.StepFixed(1);
    ASSERT_TRUE(ads->IsShowingAd());

    freefall::PressBack();
    // The effect on the ad is checked after one more step, whereas the quit request further down
    // is expected as soon as PressBack returns.
    world.StepFixed(1);
    EXPECT_FALSE(ads->IsShowingAd());
    EXPECT_TRUE(closedEarly);
    EXPECT_FALSE(engine::Application::IsQuitRequested());

    freefall::PressBack();  // nothing showing: back leaves the game
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

}  // namespace
