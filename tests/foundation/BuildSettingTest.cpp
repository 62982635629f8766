// The per-build settings asset: the shipped file, defaults and the start-up load.
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "engine/World.h"
#include "foundation/BuildSetting.h"
#include "foundation/BuildSettingJSON.h"
#include "foundation/SingletonRegistry.h"

using namespace VelmoraTools;
using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// Platform, version number and build number differ from the defaults checked in the next test, so
// a load that left the object untouched would fail here.
TEST(BuildSettingTest, TheShippedAssetLoads) {
    BuildSetting setting;
    ASSERT_TRUE(BuildSetting::LoadFromFile(BuildSetting::ShippedAssetPath(), setting));
    EXPECT_EQ(setting.Platform(), Platforms::Android);
    EXPECT_EQ(setting.BuildType(), BuildTypes::Development);
    EXPECT_EQ(setting.VersionNumber(), "0.1.0");
    EXPECT_EQ(setting.BuildNumber(), "1");
}

TEST(BuildSettingTest, MissingMembersKeepTheirDefaultsAndBadOnesAreReported) {
    TestDataDir data;
    // The build type is given as a number, and 3 reads as BuildTypes::Launch. The other three
    // members are absent, which does not make the load fail.
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(data.File("BuildSetting.json"), R"({"buildType": 3})"));
    BuildSetting setting;
    ASSERT_TRUE(BuildSetting::LoadFromFile(data.File("BuildSetting.json"), setting));
    EXPECT_EQ(setting.BuildType(), BuildTypes::Launch);
    EXPECT_EQ(setting.Platform(), Platforms::iOs);
    EXPECT_EQ(setting.VersionNumber(), "0.0.0");
    EXPECT_EQ(setting.BuildNumber(), "0");

    // Capturing starts after the successful load, so the count covers just the failing one.
    LogCapture log;
    ASSERT_TRUE(
        engine::FileSystem::AtomicWriteText(data.File("BuildSetting.json"), R"({"versionNumber": 2})"));
    // The version number must be a text. A number in its place makes the whole load return false
    // and logs one error.
    EXPECT_FALSE(BuildSetting::LoadFromFile(data.File("BuildSetting.json"), setting));
    EXPECT_EQ(log.Errors().size(), 1u);

    const BuildSettingJSON text;
    // Enums are written by name here, although the file above gave one as a number.
    EXPECT_EQ(engine::ToJsonText(text, true),
              R"({"platform":"iOs","buildType":"Development","versionNumber":"0.0.0","buildNumber":"0"})");
}

TEST(BuildSettingTest, TheStartUpPassLoadsItAsTheInstance) {
    const std::string previousFolder = SingletonRegistry::ResourcesFolder();
    // The registry looks for the asset in this folder, so it has to be set, and the class
    // registered, before RunStartup.
    SingletonRegistry::SetResourcesFolder(
        std::filesystem::path(BuildSetting::ShippedAssetPath()).parent_path().string());
    SingletonRegistry::RegisterAsset<BuildSetting>();
    engine::World world;
    SingletonRegistry::RunStartup(world);
    ASSERT_NE(BuildSetting::Instance(), nullptr);
    EXPECT_EQ(BuildSetting::Instance()->Platform(), Platforms::Android);
    // Clear also drops the loaded instance, which the last check confirms. The folder setting
    // outlives it and is put back separately.
    SingletonRegistry::Clear();
    SingletonRegistry::SetResourcesFolder(previousFolder);
    EXPECT_EQ(BuildSetting::Instance(), nullptr);
}
