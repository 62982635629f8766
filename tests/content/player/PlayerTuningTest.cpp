// The player's tuning file: read as written, and a missing or broken file (or a
// nonsensical size) gives one line naming the file and the member, keeping the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "content/player/PlayerTuning.h"
#include "engine/Application.h"

namespace {

using freefall::PlayerTuning;

// Gives each test at most one temporary tuning file, which is removed afterwards even if an
// assertion ended the test early.
class PlayerTuningTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // The process id keeps test processes running side by side from overwriting each other's
        // file. Within one process every call gives the same path and replaces the earlier text,
        // so remembering one path is enough for the clean-up.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("player-tuning-" + std::to_string(::getpid()) + ".json"))
                                     .string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(path) << text;
        m_written = path;
        return path;
    }
    void TearDown() override {
        if (!m_written.empty()) std::filesystem::remove(m_written);
    }

private:
    std::string m_written;
};

TEST_F(PlayerTuningTest, TheShippedFileReadsCleanly) {
    LogCapture log;
    const PlayerTuning tuning = PlayerTuning::Load();
    // The message after the check is evaluated only when the check fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_GT(tuning.steering.clampX[1], tuning.steering.clampX[0]);
    EXPECT_GT(tuning.bullet.speed, 0.0f);
}

TEST_F(PlayerTuningTest, MembersAreReadAndTheRestKeepTheirDefaults) {
    LogCapture log;
    const PlayerTuning tuning = PlayerTuning::LoadFile(Write(R"({
        "steering": {"clampX": [-3, 3.5], "sensitivity": 1.5},
        "bullet": {"speed": 60},
        "look": {"suit": "suitEnemyB"}
    })"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FLOAT_EQ(tuning.steering.clampX[0], -3.0f);
    EXPECT_FLOAT_EQ(tuning.steering.clampX[1], 3.5f);
    EXPECT_FLOAT_EQ(tuning.steering.sensitivity, 1.5f);
    EXPECT_FLOAT_EQ(tuning.bullet.speed, 60.0f);
    EXPECT_EQ(tuning.look.suit, "suitEnemyB");
    // A default-built tuning is the yardstick, so changing a default in the code does not break
    // this test.
    const PlayerTuning defaults;
    EXPECT_FLOAT_EQ(tuning.steering.clampZ[1], defaults.steering.clampZ[1]);
    EXPECT_FLOAT_EQ(tuning.bullet.lifetime, defaults.bullet.lifetime);
}

TEST_F(PlayerTuningTest, BadFilesAreNamedWithTheProblemAndTheDefaultsStay) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        // Text the error line must contain: part of the file name when the file cannot be read or
        // parsed, the dotted member when a value is wrong.
        const char* named;
    };
    const Case cases[] = {
        {"missing file", "", "no-such-player.json"},
        {"not JSON", "{ \"bullet\": ", "player-tuning"},
        {"wrong type", R"({"bullet": {"speed": "fast"}})", "bullet.speed"},
        {"short vector", R"({"steering": {"clampX": "wide"}})", "steering.clampX"},
        {"size not above zero", R"({"bullet": {"speed": -5}})", "bullet.speed"},
    };
    const PlayerTuning defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        const std::string path =
            c.text.empty() ? (std::filesystem::temp_directory_path() / "no-such-player.json").string()
                           : Write(c.text);
        const PlayerTuning tuning = PlayerTuning::LoadFile(path);
        // Fatal, because the next line takes the first error. Exactly one is expected, so a bad
        // file must not set off a string of follow-up errors.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors().front().find(c.named), std::string::npos) << log.Errors().front();
        // Two members from different groups are compared, so a bad value in one must leave the
        // other at its default as well.
        EXPECT_FLOAT_EQ(tuning.bullet.speed, defaults.bullet.speed);
        EXPECT_FLOAT_EQ(tuning.steering.clampX[0], defaults.steering.clampX[0]);
    }
}

}  // namespace
