// Level designs from JSON: the shipped examples, shared records, and broken files
// refused whole with one error line naming the file and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "game/FogPhase.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/LevelDesignLoader.h"
#include "game/ShootPhase.h"

using namespace freefall;
using EObstacleType = FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;

namespace {

// The path is built under FREEFALL_SOURCE_DIR, so the tests read the very JSON files in
// content/levels. Editing one of those designs can therefore break the values expected below.
std::string ExampleFile(const std::string& name) {
    return (std::filesystem::path(FREEFALL_SOURCE_DIR) / "content/levels" / (name + ".json")).string();
}

}  // namespace

TEST(LevelDesignLoaderTest, ShippedExamplesLoadWithTheirKindsAndValues) {
    LogCapture log;
    const std::shared_ptr<LD> fall = LevelDesignLoader::LoadFile(ExampleFile("ExampleFall"));
    const std::shared_ptr<LD> shoot = LevelDesignLoader::LoadFile(ExampleFile("ExampleShoot"));
    const std::shared_ptr<LD> fog = LevelDesignLoader::LoadFile(ExampleFile("ExampleFog"));
    // All three designs must exist before any is dereferenced. On failure the first logged error
    // is printed as the reason, and the empty() check keeps the message itself from indexing an
    // empty list.
    ASSERT_TRUE(fall && shoot && fog) << (log.Errors().empty() ? "" : log.Errors()[0]);
    EXPECT_TRUE(log.Errors().empty());

    ASSERT_EQ(fall->nbrPhases(), 3);
    EXPECT_FLOAT_EQ(fall->FullDuration(), 15.0f);
    // GetPhase hands back a pointer to the base type, so the cast does two jobs: it proves which
    // kind the loader created, by giving null for another kind, and it opens the members of that
    // kind.
    const auto* falling = dynamic_cast<FreeFallingPhase*>(fall->GetPhase(1));
    ASSERT_NE(falling, nullptr);
    ASSERT_EQ(falling->nbrElements(), 4);
    EXPECT_EQ(falling->GetElement(2)->ObstacleType(), EObstacleType::Chopper);
    EXPECT_EQ(falling->GetElement(0)->Euler(), engine::Vector3(0.0f, 0.0f, -20.0f));
    EXPECT_EQ(falling->GetElement(3)->Position(), engine::Vector3(0.0f, 0.0f, -2.0f));
    EXPECT_FLOAT_EQ(falling->GetElement(2)->Delay, 2.0f);

    // The named wave is one shared record: its cursor carries over between its two uses.
    auto* firstUse = dynamic_cast<ShootPhase*>(shoot->GetPhase(1));
    // Phases 1 and 3 name the same record, so the loader must return one object for both. Two
    // equal copies would fail the pointer comparison below.
    auto* secondUse = dynamic_cast<ShootPhase*>(shoot->GetPhase(3));
    ASSERT_NE(firstUse, nullptr);
    EXPECT_EQ(firstUse, secondUse);
    EXPECT_EQ(firstUse->GetElement(2)->EnemyType, EEnemyType::TypeB);
    EXPECT_EQ(firstUse->GetElement(2)->EnemyTemplate, "EnemyB");
    // The step is taken through one pointer and read through the other. After a single call the
    // cursor stands at 0, so the first NextElement selects the first element and does not skip to
    // the second.
    firstUse->NextElement();
    EXPECT_EQ(secondUse->Index(), 0);

    const auto* fogPhase = dynamic_cast<FogPhase*>(fog->GetPhase(1));
    ASSERT_NE(fogPhase, nullptr);
    EXPECT_FLOAT_EQ(fogPhase->DelayBeforeCloud(), 1.0f);
    EXPECT_FLOAT_EQ(fogPhase->DefayBeforeFog(), 0.5f);
    EXPECT_FLOAT_EQ(fogPhase->FogDensity(), 0.05f);
    EXPECT_FLOAT_EQ(fogPhase->CloudsNumberMultiplier(), 2.0f);
    // The two curves run in opposite directions: the one for the way out falls from 1 to 0, while
    // the one for the way in reaches 1 at its end.
    EXPECT_FLOAT_EQ(fogPhase->FogCurveOut().Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(fogPhase->FogCurveOut().Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(fogPhase->FogCurveIn().Evaluate(1.0f), 1.0f);
}

TEST(LevelDesignLoaderTest, MissingMembersKeepTheirDefaults) {
    // An element written as {} is valid and takes every default, and so is a phase that gives only
    // its type. The obstacle still has to be spelled out, because an element of a FreeFallingPhase
    // without one is refused, as the table of broken designs shows.
    const std::shared_ptr<LD> design = LevelDesignLoader::LoadText(
        R"({"phases": [{"type": "FogPhase"}, {"type": "ShootPhase", "_elements": [{}]},
                       {"type": "FreeFallingPhase", "_elements": [{"_freeFallObstacle": {"type": "FreeFallObstacle"}}]}]})",
        "defaults");
    ASSERT_TRUE(design);
    const auto* fog = dynamic_cast<FogPhase*>(design->GetPhase(0));
    ASSERT_NE(fog, nullptr);
    EXPECT_FLOAT_EQ(fog->Duration, 15.0f);
    EXPECT_FLOAT_EQ(fog->FogDurationTime(), 8.0f);
    EXPECT_FLOAT_EQ(fog->FogDensity(), 0.045f);
    EXPECT_FLOAT_EQ(fog->FogSkyboxGreyOpacity(), 0.95f);
    EXPECT_FLOAT_EQ(fog->CloudsSizeMultiplier(), 1.75f);
    EXPECT_FLOAT_EQ(fog->CloudsNumberMultiplier(), 2.25f);
    // The default curve must give 0.5 halfway. That fits a straight line, but a symmetric ease
    // would pass too, so this value alone does not fix the curve's shape.
    EXPECT_FLOAT_EQ(fog->FogCurveIn().Evaluate(0.5f), 0.5f);
    const auto* shoot = dynamic_cast<ShootPhase*>(design->GetPhase(1));
    EXPECT_FLOAT_EQ(shoot->GetElement(0)->Delay, 0.5f);
    EXPECT_EQ(shoot->GetElement(0)->EnemyType, EEnemyType::TypeA);
    const auto* falling = dynamic_cast<FreeFallingPhase*>(design->GetPhase(2));
    EXPECT_EQ(falling->GetElement(0)->ObstacleType(), EObstacleType::Jet);
    EXPECT_EQ(falling->GetElement(0)->Position(), engine::Vector3(0.0f));
}

// Every text in the table must give a null design and exactly one error line that holds both the
// quoted source name and the listed fragment. The count matters: a loader that kept going after
// the first problem and logged a second one would fail here.
TEST(LevelDesignLoaderTest, BrokenDesignsAreRefusedWholeWithOneLineNamingTheProblem) {
    struct Case {
        const char* text;
        const char* problem;  // a part of the error line
    };
    // The fragments pin how a problem is located, from the top down to the member, as in
    // phases[0]._elements[0].EnemyType. Some cases fix less obvious rules: a misspelled member is
    // refused rather than skipped, a record that no phase uses is still checked, and a record that
    // reaches itself through its own obstacle is reported instead of being followed forever.
    const Case cases[] = {
        {"{\"phases\": [", "parse"},
        {"[]", "must be an object"},
        {"{}", "'phases' is missing"},
        {R"({"phases": {}})", "'phases' must be an array"},
        {R"({"phases": [{"type": "Cutscene"}]})", "not 'Cutscene'"},
        {R"({"phases": [{"Duration": 3}]})", "phases[0].type"},
        {R"({"phases": [{"type": "BasicPhase", "Duration": -1}]})", "phases[0].Duration"},
        {R"({"phases": [{"type": "BasicPhase", "Duraton": 5}]})", "unknown member 'Duraton'"},
        {R"({"phases": [{"type": "BasicPhase", "Duration": "long"}]})", "must be a number"},
        {R"({"phases": [{"type": "ShootPhase", "_elements": [{"EnemyType": "TypeD"}]}]})",
         "phases[0]._elements[0].EnemyType"},
        {R"({"phases": [{"type": "ShootPhase", "_elements": [{"EnemyType": 3}]}]})", "TypeA, TypeB, TypeC"},
        {R"({"phases": [{"type": "ShootPhase", "_elements": [{"Delay": 1e400}]}]})", ""},
        {R"({"phases": [{"type": "ShootPhase", "_elements": [{"EnemyTemplate": 4}]}]})", "EnemyTemplate"},
        {R"({"phases": [{"type": "FreeFallingPhase", "_elements": [{"Delay": 1}]}]})",
         "_freeFallObstacle is missing"},
        {R"({"phases": [{"type": "FreeFallingPhase", "_elements": [{"_freeFallObstacle": {"type": "BasicPhase"}}]}]})",
         "must be a FreeFallObstacle"},
        {R"({"phases": [{"type": "FreeFallingPhase", "_elements": [{"_freeFallObstacle": "nowhere"}]}]})",
         "no record named 'nowhere'"},
        {R"({"records": {"loop": {"type": "FreeFallingPhase", "_elements": [{"_freeFallObstacle": "loop"}]}},
             "phases": ["loop"]})",
         "refers to itself"},
        {R"({"records": {"spare": {"type": "FogPhase", "_fogDensity": -1}}, "phases": []})",
         "records.spare._fogDensity"},
        {R"({"phases": [{"type": "FreeFallObstacle", "_position": [1, 2]}]})", "array of 3 numbers"},
        {R"({"phases": [{"type": "FreeFallObstacle", "_euler": [1, "a", 2]}]})", "_euler[1]"},
        {R"({"phases": [{"type": "FogPhase", "_cloudsNumberMultiplier": 0}]})", "_cloudsNumberMultiplier"},
        {R"({"phases": [{"type": "FogPhase", "_fogSkyboxGreyOpacity": 1.5}]})", "_fogSkyboxGreyOpacity"},
        {R"({"phases": [{"type": "FogPhase", "_fogCurveIn": {"keys": []}}]})", "has no keys"},
        {R"({"phases": [{"type": "FogPhase", "_fogCurveIn": {"keys": [{"time": 0}]}}]})", "_fogCurveIn"},
        {R"({"phases": [3]})", "phases[0] must be a record or the name of one"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count of one error tied to this text alone.
        LogCapture log;
        // The second argument is only a label for the text; no file of that name is opened, but
        // the error line must quote it.
        EXPECT_EQ(LevelDesignLoader::LoadText(c.text, "broken.json"), nullptr) << c.text;
        // A wrong count ends the whole test, so later cases do not run. It has to be an assert
        // because the next line reads Errors()[0].
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find("'broken.json'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << c.text << " gave: " << line;
    }
}

TEST(LevelDesignLoaderTest, AMissingFileIsOneErrorNamingIt) {
    TestDataDir dir;
    LogCapture log;
    // File() only gives a path inside the test directory; nothing has been written there yet, so
    // the load fails on a file that does not exist.
    const std::string path = dir.File("absent.json");
    EXPECT_EQ(LevelDesignLoader::LoadFile(path), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);

    // The stream is a temporary, destroyed at the end of this statement, so the file is already
    // closed when LoadFile opens it.
    std::ofstream(dir.File("empty.json")) << "";
    // Without this the error from the absent file would still be counted, and the check below
    // would see 2 instead of 1.
    log.Clear();
    EXPECT_EQ(LevelDesignLoader::LoadFile(dir.File("empty.json")), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(LevelDesignLoaderTest, ContentFileNamesTheShippedDesign) {
    // ContentFile takes the bare design name and adds the folder and extension itself. Only the
    // end of the path is compared, since the front depends on where the content lies; loading it
    // then proves that the path leads to a real design.
    const std::string path = LevelDesignLoader::ContentFile("ExampleFog");
    EXPECT_TRUE(path.ends_with("levels/ExampleFog.json")) << path;
    EXPECT_TRUE(LevelDesignLoader::LoadFile(path));
}

TEST(LevelDesignLoaderTest, OlderPhaseRecordsLoadFromTheirOwnFiles) {
    // The older records are whole files of their own, with the type at the top level and no phases
    // list, so each kind has its own load function. The second element is {} to show that its
    // delay bounds fall back to 0 and 1.
    const std::shared_ptr<ShootingPhase> shooting = LevelDesignLoader::LoadShootingPhaseText(
        R"({"type": "ShootingPhase", "_loop": true,
            "_elements": [{"EnemyType": "TypeC", "DelayBounds": [0.5, 2]}, {}]})",
        "shooting");
    ASSERT_TRUE(shooting);
    EXPECT_TRUE(shooting->Loop());
    ASSERT_EQ(shooting->Elements().size(), 2u);
    EXPECT_EQ(shooting->Elements()[0].EnemyType, EEnemyType::TypeC);
    EXPECT_EQ(shooting->Elements()[0].DelayBounds, engine::Vector2(0.5f, 2.0f));
    EXPECT_EQ(shooting->Elements()[1].DelayBounds, engine::Vector2(0.0f, 1.0f));
    // Comparing addresses shows that NextElement returns a pointer into the phase's own list, not
    // to a copy, and that the first call gives element 0.
    EXPECT_EQ(shooting->NextElement(), &shooting->Elements()[0]);

    const std::shared_ptr<FreeFallPhase> falling = LevelDesignLoader::LoadFreeFallPhaseText(
        R"({"type": "FreeFallPhase",
            "_elements": [{"IsRandom": true, "_randomMinBounds": [-3, -2], "_randomMaxBounds": [3, 2],
                           "_randomAngleMaxBounds": [0, 90, 0], "Position": [1, 2, 3], "DelayBounds": [1, 1]}]})",
        "falling");
    ASSERT_TRUE(falling);
    // The text leaves out _loop, so this checks that a missing flag reads as false.
    EXPECT_FALSE(falling->Loop());
    const FreeFallPhase::FreeFallPhaseElement& element = falling->Elements().at(0);
    EXPECT_TRUE(element.IsRandom);
    EXPECT_EQ(element._randomMaxBounds, engine::Vector2(3.0f, 2.0f));
    EXPECT_EQ(element._randomAngleMaxBounds, engine::Vector3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(element.Position, engine::Vector3(1.0f, 2.0f, 3.0f));
    // RollDelay picks within DelayBounds; with both bounds at 1 there is only one possible result,
    // which makes the roll testable without fixing a seed.
    EXPECT_FLOAT_EQ(element.RollDelay(), 1.0f);

    struct Case {
        bool shooting;
        const char* text;
        const char* problem;
    };
    // The flag picks the loader, so the first case feeds a FreeFallPhase record to the shooting
    // loader, and the error must name the type it wanted. The others show that 1 does not pass for
    // true, that a negative lower delay is refused, and that Euler needs three numbers.
    const Case broken[] = {
        {true, R"({"type": "FreeFallPhase"})", "\"ShootingPhase\""},
        {true, R"({"type": "ShootingPhase", "_loop": 1})", "_loop must be true or false"},
        {true, R"({"type": "ShootingPhase", "_elements": [{"DelayBounds": [-1, 1]}]})",
         "_elements[0].DelayBounds"},
        {false, R"({"type": "FreeFallPhase", "_elements": [{"Euler": [0, 0]}]})", "_elements[0].Euler"},
        {false, R"({"type": "FreeFallPhase", "_elements": [{"Rotation": [0, 0, 0]}]})",
         "unknown member 'Rotation'"},
    };
    for (const Case& c : broken) {
        LogCapture log;
        // The two loaders return pointers to different types, which could not share one
        // conditional expression, so each result is reduced to a bool first.
        const bool loaded = c.shooting
                                ? LevelDesignLoader::LoadShootingPhaseText(c.text, "old.json") != nullptr
                                : LevelDesignLoader::LoadFreeFallPhaseText(c.text, "old.json") != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        const std::string line = log.Errors()[0];
        EXPECT_NE(line.find("'old.json'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << c.text << " gave: " << line;
    }
}
