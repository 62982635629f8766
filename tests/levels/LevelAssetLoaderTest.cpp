/*
 * Feeds JSON level descriptions to LevelAssetLoader, from files and from strings, and checks what
 * comes back. Results are cast down to the expected class, so a null after the cast means a failed
 * load or a wrong type. Bad input must give a null result and one error line, which LogCapture
 * collects, telling which asset failed and why.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "engine/World.h"
#include "levels/LevelAssetLoader.h"
#include "levels/LevelSequenceByLoopAndHub.h"
#include "levels/LevelSequenceByLoopAndStep.h"
#include "levels/SceneLevelData.h"
#include "levels/TemplateLevel.h"
#include "levels/TemplateLevelData.h"

using namespace VelmoraTools;

namespace {

// Mixes the ways to name a level: a key into the table, a record written inline, and one key used
// twice. Forest sets its own m_id while Hub and Bonus have none, so both id rules are exercised.
const char* HUB_SEQUENCE = R"({
  "type": "LevelSequenceByLoopAndHub",
  "records": {
    "Hub": {"type": "SceneLevelData", "m_sceneIndex": 1},
    "Forest": {"type": "SceneLevelData", "m_id": "forest-v2", "m_sceneIndex": 2},
    "Bonus": {"type": "TemplateLevelData", "m_levelRef": "BonusLevel"}
  },
  "m_hubData": "Hub",
  "m_levelsData": ["Forest", "Bonus", {"type": "SceneLevelData", "m_id": "desert", "m_sceneIndex": 3}, "Forest"],
  "m_resetIndex": 1
})";

}  // namespace

TEST(LevelAssetLoaderTest, LoadsASequenceWithSharedAndInlineRecords) {
    TestDataDir dir;
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(dir.File("levels.json"), HUB_SEQUENCE));
    LogCapture log;
    auto sequence = std::dynamic_pointer_cast<LevelSequenceByLoopAndHub>(
        LevelAssetLoader::LoadSequenceFile(dir.File("levels.json")));
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(sequence->NbLevels(), 4);
    EXPECT_EQ(sequence->ResetIndex(), 1);
    // The hub answers to index -1 and is not part of the count of 4 above.
    EXPECT_EQ(sequence->GetLevel(-1)->Id(), "Hub") << "a table record takes its key as id";
    EXPECT_EQ(sequence->GetLevel(0)->Id(), "forest-v2");
    EXPECT_EQ(sequence->GetLevel(0), sequence->GetLevel(3)) << "a named record is one shared asset";
    EXPECT_EQ(std::dynamic_pointer_cast<SceneLevelData>(sequence->GetLevel(2))->SceneIndex(), 3);
    auto bonus = std::dynamic_pointer_cast<TemplateLevelData>(sequence->GetLevel(1));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->LevelTemplateName(), "BonusLevel");
    // Past the end the sequence cycles through indexes 1 to 3, so entry 0 is not met again; index
    // 4 lands on 1, which is Bonus.
    EXPECT_EQ(sequence->GetLevel(4)->Id(), "Bonus");  // 1 + (4 - 4) mod 3
}

TEST(LevelAssetLoaderTest, LoadsAStepSequenceAndResolvesTemplatesWhenAsked) {
    engine::World world;
    engine::SceneObject& bonusTemplate = world.CreateTemplate("BonusLevel");
    bonusTemplate.AddComponent<TemplateLevel>();
    const std::string text = R"({
      "type": "LevelSequenceByLoopAndStep", "m_seed": -7,
      "records": {"A": {"type": "TemplateLevelData", "m_levelRef": "BonusLevel"}},
      "m_defaultlevel": "A",
      "m_loops": [{"m_levelMin": 3, "m_steps": [{"m_levels": ["A", "A"]}, {"m_levels": ["A"]}]}]
    })";
    // The resolver turns a template name into its object and gives null for other names. It refers
    // to an object owned by world, so world must still be alive when LevelRef is asked for below.
    auto sequence = std::dynamic_pointer_cast<LevelSequenceByLoopAndStep>(
        LevelAssetLoader::LoadSequenceText(text, "steps", [&bonusTemplate](const std::string& name) {
            return name == "BonusLevel" ? &bonusTemplate : nullptr;
        }));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->Seed(), -7);
    ASSERT_EQ(sequence->Loops().size(), 1u);
    EXPECT_EQ(sequence->Loops()[0].LevelMin(), 3);
    EXPECT_EQ(sequence->Loops()[0].NumberOfStep(), 2);
    auto record = std::dynamic_pointer_cast<TemplateLevelData>(sequence->DefaultLevel());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->LevelRef(), bonusTemplate.GetComponent<TemplateLevel>());
}

TEST(LevelAssetLoaderTest, BadFilesGiveOneErrorLineNamingFileAndProblem) {
    TestDataDir dir;
    // Each text has one fault, and where a value is to blame the message gives the path to it.
    // 9999999999 is above 2147483647, the largest signed 32-bit value, and must be refused, not
    // wrapped.
    const struct {
        const char* file;
        const char* text;
        const char* problem;
    } cases[] = {
        {"truncated.json", R"({"type": "LevelSequenceByLoop", "m_levelsData": [)", "not valid JSON"},
        {"unknown.json", R"({"type": "LevelSequenceByLoop", "m_levelsData": ["Nope"]})",
         "m_levelsData[0]: unknown record 'Nope'"},
        {"kind.json", R"({"type": "LevelSequenceByMagic"})", "'type' must be"},
        {"index.json", R"({"type": "LevelSequenceByLoop", "m_resetIndex": "three"})",
         "m_resetIndex must be an integer"},
        {"record.json",
         R"({"type": "LevelSequenceByLoop", "m_levelsData": [{"type": "SceneLevelData", "m_sceneIndex": 9999999999}]})",
         "m_levelsData[0].m_sceneIndex does not fit a 32-bit integer"},
    };
    for (const auto& each : cases) {
        const std::string path = dir.File(each.file);
        ASSERT_TRUE(engine::FileSystem::AtomicWriteText(path, each.text));
        // Scoped to one pass, so the count of one below covers this case alone.
        LogCapture log;
        EXPECT_EQ(LevelAssetLoader::LoadSequenceFile(path), nullptr) << each.file;
        ASSERT_EQ(log.Errors().size(), 1u) << each.file;
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(each.problem), std::string::npos) << log.Errors()[0];
    }
    LogCapture log;
    // Nothing was written under this name, so this covers a failed read, not a failed parse.
    EXPECT_EQ(LevelAssetLoader::LoadSequenceFile(dir.File("missing.json")), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(LevelAssetLoaderTest, LoadsOneRecordFile) {
    LogCapture log;
    auto record = std::dynamic_pointer_cast<SceneLevelData>(LevelAssetLoader::LoadRecordText(
        R"({"type": "SceneLevelData", "m_id": "forest", "m_sceneIndex": 4})", "forest"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Id(), "forest");
    EXPECT_EQ(record->SceneIndex(), 4);
    // The log was opened before the successful load, so a count of one also shows that the first
    // load logged no error. The second argument is the name quoted in that error.
    EXPECT_EQ(LevelAssetLoader::LoadRecordText(R"({"type": "TemplateLevelData"})", "bonus"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "[LevelManager] could not load level asset 'bonus': m_levelRef is missing");
}
