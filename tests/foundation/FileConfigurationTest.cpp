// Save file paths: iteration names, full paths read back, the first free iteration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDataDir.h"
#include "foundation/FileConfiguration.h"

using VelmoraTools::DirectoryMode;
using VelmoraTools::FileConfiguration;

// Iterations below 2 mean the plain name. From 2 on the number is padded to four digits, and a
// longer one such as 12345 is kept whole.
TEST(FileConfigurationTest, IterationNamesNumberFromTwo) {
    const struct {
        int iteration;
        const char* expected;
    } cases[] = {{-1, "x"}, {0, "x"}, {1, "x"}, {2, "x_0002"}, {12, "x_0012"}, {12345, "x_12345"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileConfiguration::GetFileIterationName("x", c.iteration), c.expected);
}

TEST(FileConfigurationTest, DefaultsLiveInThePersistentDataFolder) {
    TestDataDir data;
    const FileConfiguration config;
    EXPECT_EQ(config.fileName, "mySave");
    // Comparing as paths goes element by element, so the style of separator does not matter. The
    // extension is held without its dot, which GetFilePath adds.
    EXPECT_EQ(std::filesystem::path(config.GetFilePath()),
              std::filesystem::path(data.Path()) / "mySave.save");
    const FileConfiguration nested(DirectoryMode::RelativeToPersistentDataPath, "slots", "a", "json");
    EXPECT_EQ(std::filesystem::path(nested.GetFilePath()),
              std::filesystem::path(data.Path()) / "slots" / "a.json");
}

TEST(FileConfigurationTest, AFullPathGivesTheSamePathBack) {
    // The folder ends at the last slash and the extension starts after the last dot, so
    // "slot.one.save" splits into "slot.one" and "save".
    const FileConfiguration config("/tmp/saves_dir/slot.one.save");
    EXPECT_EQ(config.directoryMode, DirectoryMode::FullPath);
    EXPECT_EQ(config.directory, "/tmp/saves_dir");
    EXPECT_EQ(config.fileName, "slot.one");
    EXPECT_EQ(config.fileExtension, "save");
    // Names without an extension, also one whose only dot starts it, come back unchanged.
    for (const char* path : {"/tmp/saves_dir/slot.one.save", "/tmp/saves_dir/.hidden", "/tmp/saves_dir/noext",
                             "/tmp/saves_dir/.hidden.save"}) {
        // This is an exact text comparison, so an added trailing dot or a changed separator would
        // fail.
        EXPECT_EQ(FileConfiguration(path).GetFilePath(), path);
    }
    // A dot at the very start belongs to the name. Treated as the start of an extension, it would
    // leave the file name empty.
    EXPECT_EQ(FileConfiguration("/tmp/saves_dir/.hidden").fileName, ".hidden");
    EXPECT_EQ(FileConfiguration("/tmp/saves_dir/.hidden").fileExtension, "");
}

// What counts is where the folder ends up, not whether it contains "..". "slots/../b" goes one
// down and one up and stays inside, while "a/../../b" goes one down and two up and leaves. In
// "a..b" the dots are part of a name. An absolute folder leaves as well, but a full path is not
// measured against the data folder at all.
TEST(FileConfigurationTest, FoldersThatClimbOutOfTheDataFolderAreFlagged) {
    const struct {
        DirectoryMode mode;
        const char* folder;
        bool leaves;
    } cases[] = {
        {DirectoryMode::RelativeToPersistentDataPath, "", false},
        {DirectoryMode::RelativeToPersistentDataPath, "slots/a", false},
        {DirectoryMode::RelativeToPersistentDataPath, "slots/../b", false},
        {DirectoryMode::RelativeToPersistentDataPath, "a..b", false},
        {DirectoryMode::RelativeToPersistentDataPath, "..", true},
        {DirectoryMode::RelativeToPersistentDataPath, "../elsewhere", true},
        {DirectoryMode::RelativeToPersistentDataPath, "a/../../b", true},
        {DirectoryMode::RelativeToPersistentDataPath, "/etc", true},
        {DirectoryMode::FullPath, "/tmp/authored", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileConfiguration(c.mode, c.folder, "f", "save").LeavesPersistentDataFolder(), c.leaves)
            << c.folder;
    }
}

TEST(FileConfigurationTest, TheFirstFreeIterationSkipsThePlainFile) {
    TestDataDir data;
    const FileConfiguration config(DirectoryMode::RelativeToPersistentDataPath, "", "run", "save");
    // Passing -1 asks for the first free iteration. No file exists yet, so the plain name is free.
    EXPECT_EQ(FileConfiguration::CreateIterationFrom(config, -1).fileName, "run");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next search. The search itself creates no file, which is why the test has to.
    std::ofstream(data.File("run.save")) << "{}";
    // The plain file counts as iteration 1, so the next name carries 2.
    EXPECT_EQ(FileConfiguration::CreateIterationFrom(config, -1).fileName, "run_0002");
    std::ofstream(data.File("run_0002.save")) << "{}";
    const FileConfiguration third = FileConfiguration::CreateIterationFrom(config, -1);
    EXPECT_EQ(third.fileName, "run_0003");
    // The result holds the resolved location as a full path, although the configuration it came
    // from was relative.
    EXPECT_EQ(third.directoryMode, DirectoryMode::FullPath);
    EXPECT_EQ(std::filesystem::path(third.GetFilePath()),
              std::filesystem::path(data.Path()) / "run_0003.save");
}

TEST(FileConfigurationTest, OnlyPlainFileNamesCountAsSaveNames) {
    // Both kinds of slash are refused on every platform, as are the empty name and the two folder
    // names "." and "..".
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"}) {
        EXPECT_FALSE(FileConfiguration::IsPlainFileName(bad)) << bad;
    }
    // Dots and spaces inside a name are allowed, so "a..b" passes although ".." alone does not.
    for (const char* good : {"slot1", "my save", "a..b", "x.y"})
        EXPECT_TRUE(FileConfiguration::IsPlainFileName(good));
}
