/*
 * Checks how level designs and the levels tuning are read from disk, and in which order levels are
 * played. The tests write small designs into a temporary folder, ask a LevelLibrary for them, then
 * change the files and ask again. Designs are compared by pointer: the same pointer means the
 * loaded design was kept, a different one that the file was read anew. With hot reload on, a bad
 * edit must leave the last good design in use and say why in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "content/scenes/LevelLibrary.h"
#include "game/LD.h"
#include "levels/LevelSequenceByLoopAndStep.h"

using freefall::LevelLibrary;
using freefall::LevelsTuning;

namespace {

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
}

// Builds a design of equal BasicPhase entries, so its full length is simply the count times the
// duration: 3 phases of 20 seconds give 60.
std::string PausesDesign(int phases, float duration) {
    std::string list;
    for (int i = 0; i < phases; ++i)
        list += fmt::format("{}{{\"type\": \"BasicPhase\", \"Duration\": {}}}", i > 0 ? ", " : "", duration);
    return fmt::format("{{\"phases\": [{}]}}", list);
}

// Looks for the text anywhere inside a line, so the tests do not depend on the full wording of a
// message.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class LevelLibraryTest : public ::testing::Test {
protected:
    // Takes the file name from the library itself, so the tests write exactly the file that the
    // library will look for.
    std::string Path(int level) const { return data.File(LevelLibrary::DesignFileName(level)); }
    TestDataDir data;  // doubles as the designs folder
};

}  // namespace

TEST_F(LevelLibraryTest, HotReloadTakesAGoodEditRefusesABrokenOneAndKeepsTheLastGoodDesign) {
    // The second argument turns hot reload on: each request for a design then has to notice a
    // changed file.
    LevelLibrary library(data.Path(), true, {});
    Write(Path(2), PausesDesign(2, 10.0f));
    const auto first = library.Design(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(library.Design(2), first) << "an unchanged file keeps the loaded design and its cursors";

    LogCapture log;
    Write(Path(2), PausesDesign(3, 20.0f));
    const auto edited = library.Design(2);
    ASSERT_NE(edited, nullptr);
    // The first design is still held here, so its memory cannot have been reused and a different
    // pointer really means a new design.
    EXPECT_NE(edited, first);
    EXPECT_FLOAT_EQ(edited->FullDuration(), 60.0f);
    EXPECT_TRUE(Contains({log.Lines().back().text}, "changed")) << log.Lines().back().text;

    struct Broken {
        const char* name;
        std::string text;
        const char* reason;  // in the loader's error line
    };
    for (const Broken& broken :
         {Broken{"bad JSON", "{\"phases\": [", ""},
          Broken{"bad member", "{\"phases\": [{\"type\": \"BasicPhase\", \"Duration\": -1}]}", "Duration"},
          Broken{"unknown kind", "{\"phases\": [{\"type\": \"Bonus\"}]}", "Bonus"}}) {
        SCOPED_TRACE(broken.name);
        log.Clear();
        Write(Path(2), broken.text);
        // Each pass expects the same design as the one before, because a refused edit must not
        // replace it. This also shows that one failure does not spoil the next request.
        EXPECT_EQ(library.Design(2), edited) << "the last good design stays";
        // One error for the cause, with the file and the reason, while the note that the old
        // design stays in use comes separately as a warning.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(Contains(log.Errors(), Path(2))) << log.Errors()[0];
        EXPECT_TRUE(Contains(log.Errors(), broken.reason)) << log.Errors()[0];
        EXPECT_TRUE(Contains(log.Warnings(), "last good design"));
    }

    log.Clear();
    std::filesystem::remove(Path(2));
    EXPECT_EQ(library.Design(2), edited) << "a file gone missing is refused too";
    EXPECT_TRUE(Contains(log.Errors(), Path(2)));
}

TEST_F(LevelLibraryTest, WithoutHotReloadADesignIsReadOnce) {
    LevelLibrary library(data.Path(), false, {});
    Write(Path(1), PausesDesign(1, 5.0f));
    const auto first = library.Design(1);
    ASSERT_NE(first, nullptr);
    Write(Path(1), PausesDesign(4, 5.0f));
    // The file now has four phases instead of one, but the same pointer comes back, so the second
    // text was not taken.
    EXPECT_EQ(library.Design(1), first);
}

TEST_F(LevelLibraryTest, AMissingOrBrokenFirstReadGivesNoDesignAndSaysWhy) {
    LevelLibrary library(data.Path(), true, {});
    LogCapture log;
    // The same library is asked three times, so the last request also shows that a failed read is
    // not remembered as final.
    EXPECT_EQ(library.Design(5), nullptr);
    EXPECT_TRUE(Contains(log.Errors(), Path(5)));
    Write(Path(5), "not json");
    EXPECT_EQ(library.Design(5), nullptr);
    Write(Path(5), PausesDesign(1, 3.0f));
    EXPECT_NE(library.Design(5), nullptr) << "a repaired file is taken at the next load";
}

TEST_F(LevelLibraryTest, DesignsAreReadOnlyByTheirFixedNamesInsideTheFolder) {
    LevelLibrary library(data.Path(), false, {});
    // Single digits are padded to two, so 7 becomes 07 while 12 stays as it is.
    EXPECT_EQ(LevelLibrary::DesignFileName(7), "Level07.json");
    EXPECT_EQ(LevelLibrary::DesignFileName(12), "Level12.json");
    EXPECT_EQ(std::filesystem::path(library.DesignPath(7)).parent_path(), std::filesystem::path(data.Path()));
    LevelLibrary shipped("", false, {});
    EXPECT_TRUE(shipped.DesignPath(1).ends_with("levels/Level01.json")) << shipped.DesignPath(1);
}

TEST_F(LevelLibraryTest, TheSequencePlaysTheLevelsInOrderThenShuffledBlocksOfTheLateOnes) {
    LevelsTuning tuning;
    // Counts levels from 1, while the sequence is asked by index from 0; index 8 is therefore the
    // first level of the looping part.
    tuning.loopFrom = 9;
    tuning.seed = 7;
    // The library is a temporary that is gone after this statement, so the sequence has to work
    // without it.
    auto sequence = LevelLibrary("", false, tuning).MakeSequence();
    for (int index = 0; index < LevelLibrary::LEVEL_COUNT; ++index) {
        auto record = sequence->GetLevel(index);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Id(), LevelLibrary::LevelName(index + 1));
    }
    // After the twelfth: blocks of levels 9..12, each block holding each of them once.
    for (int block = 0; block < 5; ++block) {
        std::set<std::string> seen;
        // Block 0 covers indexes 12 to 15 and block 4 covers 28 to 31. Four draws that fill a set
        // of four names cannot contain a repeat, while their order within the block is left open.
        for (int i = 0; i < 4; ++i) seen.insert(sequence->GetLevel(12 + block * 4 + i)->Id());
        EXPECT_EQ(seen, (std::set<std::string>{"Level09", "Level10", "Level11", "Level12"}))
            << "block " << block;
    }
    EXPECT_EQ(sequence->GetLevel(30), sequence->GetLevel(30)) << "an index keeps its level";
}

TEST_F(LevelLibraryTest, TuningLoadsGoodFilesAndKeepsTheDefaultsForBadOnes) {
    LevelsTuning shipped;
    ASSERT_TRUE(LevelsTuning::Load(LevelsTuning::ShippedAssetPath(), shipped));
    EXPECT_FALSE(shipped.switchOnAllEnemiesDied.empty());

    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool loads;
    };
    // The last two cases are well formed but out of range: there are twelve levels, so 13 does not
    // exist, and 0 lies below the first one.
    for (const Case& c : {Case{"good", R"({"seed": 3, "loopFrom": 10, "switchOnAllEnemiesDied": [6]})", true},
                          Case{"missing", nullptr, false}, Case{"not JSON", "{", false},
                          Case{"wrong type", R"({"seed": "three"})", false},
                          Case{"level out of range", R"({"switchOnAllEnemiesDied": [13]})", false},
                          Case{"loop past the levels", R"({"loopFrom": 0})", false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = data.File(std::string(c.name) + ".json");
        if (c.text != nullptr) Write(path, c.text);
        LogCapture log;
        // A fresh tuning for each case, so values read by the good file cannot leak into the
        // checks on defaults.
        LevelsTuning tuning;
        EXPECT_EQ(LevelsTuning::Load(path, tuning), c.loads);
        if (c.loads) {
            EXPECT_EQ(tuning.seed, 3);
            EXPECT_EQ(tuning.loopFrom, 10);
            EXPECT_TRUE(LevelLibrary("", false, tuning).SwitchOnAllEnemiesDied(6));
            // Level 5 is not in the file's list, so this shows that the switch applies to the
            // listed level and not to all of them.
            EXPECT_FALSE(LevelLibrary("", false, tuning).SwitchOnAllEnemiesDied(5));
        } else {
            EXPECT_EQ(tuning.loopFrom, LevelsTuning{}.loopFrom) << "defaults stay";
            EXPECT_EQ(log.Errors().size(), 1u);
        }
    }
}
