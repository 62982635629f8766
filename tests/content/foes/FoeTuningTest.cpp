// The foes' tuning files: the shipped ones read cleanly, a file's values replace the
// defaults, and a missing or broken file is reported once with every default kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "content/foes/EnemiesTuning.h"
#include "content/foes/PlanesTuning.h"
#include "engine/Application.h"

using freefall::EnemiesTuning;
using freefall::PlanesTuning;

namespace {

// The tuning loaders are tested by writing JSON text to a temporary folder and passing the
// returned path to Load, or by calling Load with no path for the shipped files. What comes back is
// compared with default-constructed structs, so the tests need no copy of the default numbers. A
// LogCapture has to exist before the Load it watches, since the number and wording of the reported
// errors are part of what is checked.
class FoeTuningTest : public ::testing::Test {
protected:
    std::filesystem::path folder = MakeFolder();
    ~FoeTuningTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::filesystem::path MakeFolder() {
        // mkdtemp needs the name to end in six X characters and overwrites them in place, so the
        // pattern is a writable string that afterwards holds the path of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "foes-tuning-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
        return pattern;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (folder / name).string();
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before a loader opens the path.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(FoeTuningTest, TheShippedFilesReadWithoutAComplaint) {
    LogCapture log;
    const EnemiesTuning enemies = EnemiesTuning::Load();
    const PlanesTuning planes = PlanesTuning::Load();
    // The streamed front() is evaluated only when the expectation fails, so it is never called on
    // an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ASSERT_EQ(enemies.looks.size(), 3u);
    EXPECT_TRUE(enemies.looks[1].beard);
    EXPECT_GT(enemies.gravityForce[1], enemies.gravityForce[0]);
    EXPECT_GT(planes.jet.endAltitude, 0.0f);
    EXPECT_EQ(planes.jet.disappearCurve.Keys().size(), 2u);
}

TEST_F(FoeTuningTest, AFilesValuesReplaceTheDefaultsAndWhatItLeavesOutStays) {
    LogCapture log;
    const std::string enemiesPath = Write("Enemies.json", R"({
        "maxHealth": 250,
        "looks": [{"name": "Solo", "suit": "suitEnemyC", "beard": true}],
        "jettison": {"altitude": 55},
        "scaleCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}
    })");
    const EnemiesTuning enemies = EnemiesTuning::Load(enemiesPath);
    EXPECT_FLOAT_EQ(enemies.maxHealth, 250.0f);
    // The file's list becomes the whole list, giving one look here; the assertion also guards the
    // index below.
    ASSERT_EQ(enemies.looks.size(), 1u);
    EXPECT_EQ(enemies.looks[0].name, "Solo");
    EXPECT_EQ(enemies.looks[0].stripe, freefall::EnemyLookTuning{}.stripe)
        << "a member left out keeps its default";
    EXPECT_FLOAT_EQ(enemies.jettison.altitude, 55.0f);
    EXPECT_FLOAT_EQ(enemies.jettison.dropTo, freefall::JettisonTuning{}.dropTo);
    EXPECT_FLOAT_EQ(enemies.scaleCurve.Evaluate(0.5f), 1.0f);

    const PlanesTuning planes = PlanesTuning::Load(
        Write("Planes.json", R"({"jet": {"startAltitude": -20}, "warning": {"size": 4}})"));
    EXPECT_FLOAT_EQ(planes.jet.startAltitude, -20.0f);
    EXPECT_FLOAT_EQ(planes.jet.endAltitude, PlanesTuning{}.jet.endAltitude);
    EXPECT_FLOAT_EQ(planes.warning.size, 4.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FoeTuningTest, AMissingOrBrokenFileIsReportedOnceAndEveryDefaultStays) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* named;
    };
    // The last two cases put a good maxHealth of 300 before the fault, so a loader that assigned
    // members while still reading would leave 300 behind and fail the comparison with the
    // defaults.
    const Case cases[] = {
        {"no file", nullptr, "Enemies.json"},
        {"not JSON", "{ \"maxHealth\": ", "Enemies.json"},
        {"a member of the wrong type after a good one",
         R"({"maxHealth": 300, "jettison": {"altitude": "high"}})", "jettison.altitude"},
        {"a curve without keys", R"({"maxHealth": 300, "scaleCurve": {}})", "scaleCurve"},
    };
    const EnemiesTuning defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the count at one error per Load instead of adding up
        // over the loop.
        LogCapture log;
        const std::string path =
            c.text != nullptr ? Write("Enemies.json", c.text) : (folder / "None.json").string();
        const EnemiesTuning read = EnemiesTuning::Load(path);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.text != nullptr ? path : "None.json"), std::string::npos)
            << log.Errors()[0];
        if (c.text != nullptr) {
            EXPECT_NE(log.Errors()[0].find(c.named), std::string::npos) << log.Errors()[0];
        }
        EXPECT_FLOAT_EQ(read.maxHealth, defaults.maxHealth) << "nothing of a broken file is kept";
        EXPECT_FLOAT_EQ(read.jettison.altitude, defaults.jettison.altitude);
    }
}

}  // namespace
