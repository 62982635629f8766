// The start-up pass: auto-initialised components and data-asset singletons.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Json.h"
#include "engine/World.h"
#include "foundation/SingletonRegistry.h"
#include "tests/LogCapture.h"
#include "tests/TestDataDir.h"

using namespace engine;
using namespace VelmoraTools::Core::DesignPatterns;

namespace registry_test {

// Checks the start-up pass that creates registered components and loads registered data assets.
// Types are registered first, then RunStartup works through them against a World, and the tests
// look at what each type's Instance returns. The registry keeps its lists and its resources folder
// in static state, so the fixture clears and restores both around each test.
class Clock : public SingletonAutoInitialize<Clock> {};

class TuningAsset : public SingletonAsset<TuningAsset> {
public:
    // A path below the resources folder, without extension: here it leads to Settings/Tuning.json.
    static constexpr SingletonAssetAttribute SINGLETON_ASSET_ATTRIBUTE{"Settings/Tuning"};
    int speed = 1;
    std::string label = "default";
};
ENGINE_JSON_RECORD(TuningAsset, speed, label)

class MissingAsset : public SingletonAsset<MissingAsset> {
public:
    static constexpr SingletonAssetAttribute SINGLETON_ASSET_ATTRIBUTE{"Settings/NotThere"};
    int value = 0;
};
ENGINE_JSON_RECORD(MissingAsset, value)

}  // namespace registry_test

using namespace registry_test;

namespace {

class SingletonRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever an earlier user of the registry left behind, so each test starts with
        // nothing registered.
        SingletonRegistry::Clear();
        // Remembered before the change, because the folder setting outlives the test and TearDown
        // has to put it back.
        previousFolder = SingletonRegistry::ResourcesFolder();
        SingletonRegistry::SetResourcesFolder(data.Path());
    }
    void TearDown() override {
        SingletonRegistry::Clear();
        SingletonRegistry::SetResourcesFolder(previousFolder);
    }
    // Googletest builds a new fixture for each test, so files written by one test are not seen by
    // the next.
    TestDataDir data;
    std::string previousFolder;
};

TEST_F(SingletonRegistryTest, StartupCreatesEachRegisteredComponentOnceOnAPersistentObject) {
    World world(WorldOptions{.seed = 1});
    EXPECT_EQ(Clock::Instance(), nullptr) << "Instance never creates";
    SingletonRegistry::RegisterAutoInitialize<Clock>();
    SingletonRegistry::RegisterAutoInitialize<Clock>();  // listed twice, made once
    SingletonRegistry::RunStartup(world);
    ASSERT_NE(Clock::Instance(), nullptr);
    EXPECT_EQ(Clock::Instance()->Owner().Name(), "registry_test::Clock");
    EXPECT_EQ(Clock::Instance()->Owner().GetScene(), &world.Scenes().PersistentScene());
    // A single root object shows that the repeated registration did not produce a second
    // component.
    EXPECT_EQ(world.Scenes().PersistentScene().RootCount(), 1u);
}

TEST_F(SingletonRegistryTest, StartupLoadsAssetsAndSkipsMissingOnesSilently) {
    // The folder must exist first, since opening an output stream does not create missing folders.
    std::filesystem::create_directories(data.File("Settings"));
    std::ofstream(data.File("Settings/Tuning.json")) << R"({"speed": 7, "label": "fast"})";
    SingletonRegistry::RegisterAsset<TuningAsset>();
    SingletonRegistry::RegisterAsset<MissingAsset>();
    World world(WorldOptions{.seed = 1});
    LogCapture log;
    SingletonRegistry::RunStartup(world);
    ASSERT_NE(TuningAsset::Instance(), nullptr);
    EXPECT_EQ(TuningAsset::Instance()->speed, 7);
    EXPECT_EQ(TuningAsset::Instance()->label, "fast");
    EXPECT_EQ(MissingAsset::Instance(), nullptr);
    // An asset without a file leaves its Instance null and logs nothing, unlike a damaged file,
    // which logs an error.
    EXPECT_TRUE(log.Lines().empty());
    SingletonRegistry::Clear();
    EXPECT_EQ(TuningAsset::Instance(), nullptr) << "freed assets are no longer registered";
}

TEST_F(SingletonRegistryTest, AMalformedAssetIsLoggedAndSkipped) {
    std::filesystem::create_directories(data.File("Settings"));
    // Wrong in two ways: the speed is a text, and the closing brace is missing.
    std::ofstream(data.File("Settings/Tuning.json")) << R"({"speed": "seven")";
    SingletonRegistry::RegisterAsset<TuningAsset>();
    World world(WorldOptions{.seed = 1});
    LogCapture log;
    SingletonRegistry::RunStartup(world);
    EXPECT_EQ(TuningAsset::Instance(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
