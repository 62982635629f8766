// Save assets: hooks around save and load, the fail-to-load path, refused names and
// the file layout of the ready-made score save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "foundation/SaveData.h"
#include "foundation/SaveManager.h"
#include "foundation/ScriptableSaveData.h"

using namespace VelmoraTools;

namespace {

// Runs save assets against a temporary data folder: each test builds a save object, writes or
// damages its file, loads it and compares values, log lines and files on disk. ProgressSave notes
// every hook call in a list, so a test can check the exact order of hooks around a save, a good
// load and a failed one. Later tests move the data folder one level down, so that a path which
// climbs out of it lands where the test can still look. ScriptableSaveData takes its location from
// a configuration that is also written into its own file.
class ProgressSave : public SaveData<ProgressSave> {
public:
    int coins = 0;
    std::vector<int> stars;
    // Left out of the JSON record below, so a load neither stores nor replaces this list, and it
    // holds just the calls made on this object.
    std::vector<std::string> calls;

    // Uses -1, which differs from the default 0, so a test can tell data that was reset from data
    // that was never touched.
    void ResetData() override {
        coins = -1;
        calls.push_back("Reset");
    }
    void OnBeforeSave() override { calls.push_back("BeforeSave"); }
    void OnAfterSave() override { calls.push_back("AfterSave"); }
    void OnBeforeLoad() override { calls.push_back("BeforeLoad"); }
    void OnAfterLoad() override { calls.push_back("AfterLoad"); }
};
ENGINE_JSON_RECORD(ProgressSave, coins, stars)

}  // namespace

TEST(SaveDataTest, SavesAndLoadsThroughTheNamedFileWithHooksInOrder) {
    TestDataDir data;
    auto save = ProgressSave::Create(std::string("progress"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(std::filesystem::path(save->saveFileConfig.GetFilePath()),
              std::filesystem::path(data.Path()) / "progress.save");
    save->coins = 12;
    save->stars = {3, 1};
    ASSERT_TRUE(save->Save());
    // A second object with default values shows that 12 and {3, 1} come from the disk, and its
    // call list starts empty, so it holds the load hooks alone.
    auto again = ProgressSave::Create(std::string("progress"));
    ASSERT_TRUE(again->Load());
    EXPECT_EQ(again->coins, 12);
    EXPECT_EQ(again->stars, (std::vector<int>{3, 1}));
    EXPECT_EQ(save->calls, (std::vector<std::string>{"BeforeSave", "AfterSave"}));
    EXPECT_EQ(again->calls, (std::vector<std::string>{"BeforeLoad", "AfterLoad"}));
    save->DeleteFile();
    EXPECT_FALSE(std::filesystem::exists(data.File("progress.save")));
}

TEST(SaveDataTest, AMissingOrTruncatedFileResetsTheDataAndStillEndsTheLoad) {
    TestDataDir data;
    // The first round finds no file at all, the second one finds JSON that breaks off inside a
    // member name.
    for (bool truncated : {false, true}) {
        if (truncated) {
            ASSERT_TRUE(engine::FileSystem::AtomicWriteText(data.File("slot.save"), R"({"coins":4,"st)"));
        }
        auto save = ProgressSave::Create(std::string("slot"));
        // 99 is neither the default nor the reset value, so the -1 below proves that ResetData
        // ran.
        save->coins = 99;
        EXPECT_FALSE(save->Load());
        EXPECT_EQ(save->coins, -1);
        // AfterLoad runs on failure too, after the reset, so an override of it must not assume
        // that the file was read.
        EXPECT_EQ(save->calls, (std::vector<std::string>{"BeforeLoad", "Reset", "AfterLoad"}));
    }
}

TEST(SaveDataTest, SaveNamesThatCouldLeaveTheDataFolderAreRefused) {
    TestDataDir data;
    LogCapture log;
    // A refused name yields null instead of an object, so callers that pass a name have to check
    // the result.
    EXPECT_EQ(ProgressSave::Create(std::string("../outside")), nullptr);
    EXPECT_EQ(ProgressSave::Create(std::string("a/b")), nullptr);
    // One error for each refusal; the assertion also guards the index used below.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("'../outside'"), std::string::npos);
}

TEST(SaveDataTest, ScriptableSaveDataWritesItsConfigurationAndScoreButNotTheDate) {
    TestDataDir data;
    ScriptableSaveData save;
    save.saveConfig = FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "", "score", "save");
    save.score = 2.5f;
    save.SaveInEditor();
    // Compares the exact text: the directory mode is stored as a number, the members keep a fixed
    // order, and no date appears.
    EXPECT_EQ(
        engine::FileSystem::ReadText(data.File("score.save")).value_or(""),
        R"({"saveConfig":{"directoryMode":0,"directory":"","fileName":"score","fileExtension":"save"},"score":2.5})");

    ScriptableSaveData loaded;
    // The configuration has to be set before the load, because it tells the object which file to
    // open.
    loaded.saveConfig = save.saveConfig;
    loaded.LoadInEditor();
    EXPECT_FLOAT_EQ(loaded.score, 2.5f);
    loaded.DeleteFileInEditor();
    // With the file deleted, the next load must replace 8 with 0 rather than leave the old score
    // standing.
    loaded.score = 8.0f;
    loaded.LoadInEditor();
    EXPECT_FLOAT_EQ(loaded.score, 0.0f);
}

// The file records its configuration, but an edited one must not decide where the
// next save goes.
TEST(SaveDataTest, AnEditedFileCannotRedirectTheNextSave) {
    TestDataDir data;
    const std::string outsideFolder = data.File("outside");
    std::filesystem::create_directories(outsideFolder);
    std::filesystem::create_directories(data.File("inside"));
    const std::string victim = outsideFolder + "/victim.txt";
    // Two ways to aim at the same victim file: an absolute folder under another directory mode,
    // and a relative folder that climbs out of the data folder.
    const std::string tamperedConfigs[] = {
        R"({"directoryMode":1,"directory":")" + outsideFolder +
            R"(","fileName":"victim","fileExtension":"txt"})",
        R"({"directoryMode":0,"directory":"../outside","fileName":"victim","fileExtension":"txt"})",
    };
    for (const std::string& tampered : tamperedConfigs) {
        SCOPED_TRACE(tampered);
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(victim, "precious"));
        // The data folder of this save is data/inside, so "../outside" names data/outside.
        engine::Application::SetDataDirOverride(data.File("inside"));
        ScriptableSaveData save;
        save.saveConfig = FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "", "score", "save");
        // Kept apart from the save so that the configuration can be compared after the load.
        const FileConfiguration authored = save.saveConfig;
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(data.File("inside/score.save"),
                                                        R"({"saveConfig":)" + tampered + R"(,"score":3})"));
        // The load succeeds and takes the score, but the configuration in the file is dropped in
        // favour of the one the object already had.
        ASSERT_TRUE(save.Load());
        EXPECT_FLOAT_EQ(save.score, 3.0f);
        EXPECT_EQ(save.saveConfig, authored);
        // 4 differs from the 3 in the edited file, so reading 4 back proves that the save reached
        // the authored path, while the victim keeps its text.
        save.score = 4.0f;
        ASSERT_TRUE(save.Save());
        EXPECT_EQ(engine::FileSystem::ReadText(victim).value_or(""), "precious");
        ScriptableSaveData reread;
        reread.saveConfig = authored;
        ASSERT_TRUE(reread.Load());
        EXPECT_FLOAT_EQ(reread.score, 4.0f);
        // Loaded by path, the object has no authored configuration to keep, so it ends with the
        // default one and not with the one in the file.
        auto fresh = SaveManager<ScriptableSaveData>::Load(data.File("inside/score.save"));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->saveConfig, FileConfiguration());
    }
}

TEST(SaveDataTest, AFolderThatLeavesTheDataFolderIsRefused) {
    TestDataDir data;
    std::filesystem::create_directories(data.File("inside"));
    // With data/inside as the data folder, each refused folder below resolves to data/escaped, for
    // example data/inside/slots/../../escaped, so the test can check that nothing was created
    // there.
    engine::Application::SetDataDirOverride(data.File("inside"));
    for (const std::string& folder :
         {std::string("../escaped"), std::string("slots/../../escaped"), data.File("escaped")}) {
        SCOPED_TRACE(folder);
        LogCapture log;
        // A configuration with a bad folder still gives an object; the refusal comes later, when
        // the path is used.
        auto save = ProgressSave::Create(
            FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, folder, "slot", "save"));
        save->coins = 5;
        EXPECT_FALSE(save->Save());
        EXPECT_FALSE(std::filesystem::exists(data.File("escaped")));
        EXPECT_FALSE(save->Load());
        // A refused folder counts as a failed load, so the data is reset from 5 to -1.
        EXPECT_EQ(save->coins, -1);
        save->DeleteFile();
        // One error each for the save, the load and the delete.
        ASSERT_EQ(log.Errors().size(), 3u);
        EXPECT_EQ(log.Errors()[0],
                  "[Save] Refused the folder '" + folder + "': it leaves the persistent data folder");
    }
    // Folders that stay below the data folder still work, however they are spelled.
    for (const std::string folder : {"slots", "slots/../other", "./a/b"}) {
        SCOPED_TRACE(folder);
        auto save = ProgressSave::Create(
            FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, folder, "slot", "save"));
        save->coins = 6;
        EXPECT_TRUE(save->Save());
        // Clears the value first, so that the 6 can only come from the file.
        save->coins = 0;
        EXPECT_TRUE(save->Load());
        EXPECT_EQ(save->coins, 6);
    }
}

TEST(SaveDataTest, ANumberTooLargeForItsMemberFailsTheLoad) {
    TestDataDir data;
    LogCapture log;
    // 1e300 is valid JSON but far beyond the range of an int, so the failure comes from the
    // conversion and not from the parser.
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(data.File("coins.save"), R"({"coins": 1e300})"));
    auto save = ProgressSave::Create(std::string("coins"));
    EXPECT_FALSE(save->Load());
    EXPECT_EQ(save->coins, -1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("member 'coins'"), std::string::npos) << log.Warnings()[0];
}
