/*
 * Feeds command lines to ParseAppOptions and checks the outcome: options to run with, text to
 * print with exit code 0, or an error with exit code 2. Most tests walk a table of bad command
 * lines, each paired with a piece of the message it must produce, and then parse a few good ones
 * and read the options back. StartPointTest adds a content folder of its own, because whether a
 * phase is valid depends on the level design found there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/AppOptions.h"

namespace {

using freefall::ParseAppOptions;
using freefall::ParsedCommandLine;

// Puts the program name in front, since argv[0] is not an option. The vector is taken by value, so
// the insertion does not alter the case table of the caller.
ParsedCommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "freefall");
    return ParseAppOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(AppOptionsTest, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // Entries may be just a fragment of the message, because the check is a substring search. The
    // seed 4294967296 is 2^32, one more than 32 unsigned bits can hold, and has to be refused
    // rather than wrap round to 0; likewise -1 must not turn into the largest seed.
    const std::vector<Case> cases = {
        {{"--frames", "abc"}, "--frames: 'abc' is not a number"},
        {{"--frames", "12x"}, "--frames: '12x' is not a number"},
        {{"--frames", "-1"}, "--frames: the number of frames is a non-negative integer (got -1)"},
        {{"--seed", "-1"}, "--seed: the seed is a non-negative integer (got -1)"},
        {{"--seed", "4294967296"}, "the seed is a non-negative integer"},
        {{"--width", "0"}, "--width: a side is a whole number of pixels from 1 to 16384 (got 0)"},
        {{"--resolution", "540"}, "expected WIDTHxHEIGHT"},
        {{"--resolution", "540x"}, "expected WIDTHxHEIGHT such as 540x960 (got '540x')"},
        {{"--resolution", "540xabc"}, "'abc' is not a number"},
        {{"--resolution", "540x960", "--width", "300"}, "excludes"},
        {{"--target-fps", "5000"}, "--target-fps"},
        {{"--screenshot", ""}, "--screenshot: the file name is empty"},
        {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
        {{"--content-dir", "/nonexistent/content"}, "not the game's content"},
        {{"--headless", "--screenshot", "a.png"}, "cannot take a --screenshot"},
        {{"--verbose", "--quiet"}, "excludes"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--frames"}, "--frames"},
        {{"--demo", "pirates"},
         "--demo: there is no demo called 'pirates' (the demos are engine, characters)"},
        {{"--demo", ""}, "there is no demo called ''"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
        // Bounds the message length, so that an error cannot spell out a huge number or a long
        // list.
        EXPECT_LT(parsed.error.size(), 200u) << "no walls of digits: " << parsed.error;
    }
}

TEST(AppOptionsTest, ValuesAndDefaultsReachTheOptions) {
    const ParsedCommandLine defaults = Parse({});
    ASSERT_TRUE(defaults.ShouldRun());
    EXPECT_EQ(defaults.options.width, 540);
    EXPECT_EQ(defaults.options.height, 960);
    EXPECT_TRUE(defaults.options.vsync);
    EXPECT_EQ(defaults.options.consoleLevel, engine::LogLevel::Info);
    EXPECT_FALSE(defaults.options.IsDemo()) << "the game is the default";
    // Levels count from 1 and phases from 0, so 0 and -1 are the values that stand for no choice.
    // A phase default of 0 could not be told from a request for the first phase.
    EXPECT_EQ(defaults.options.level, 0);
    EXPECT_EQ(defaults.options.phase, -1);
    EXPECT_EQ(Parse({"--demo", "characters"}).options.demo, "characters");

    // The seed is the largest that fits in 32 unsigned bits, the neighbour of the value refused
    // above. A target rate of -1 is accepted, although a negative number of frames is not.
    const ParsedCommandLine parsed = Parse({"--resolution", "720x1280", "--frames", "5", "--seed",
                                            "4294967295", "--no-vsync", "--quiet", "--target-fps", "-1"});
    ASSERT_TRUE(parsed.ShouldRun()) << parsed.error;
    EXPECT_EQ(parsed.options.width, 720);
    EXPECT_EQ(parsed.options.height, 1280);
    EXPECT_EQ(parsed.options.frames, 5);
    EXPECT_EQ(parsed.options.seed, 4294967295u);
    EXPECT_FALSE(parsed.options.vsync);
    EXPECT_EQ(parsed.options.consoleLevel, engine::LogLevel::Error);
    EXPECT_EQ(parsed.options.targetFrameRate, -1);
    EXPECT_TRUE(parsed.options.targetFrameRateChosen) << "even -1 wins over the game's own rate";
    // The flag records that the option was given, so a typed -1 can be told from a command line
    // that does not mention the rate.
    EXPECT_FALSE(defaults.options.targetFrameRateChosen);

    // Width and height can be set one by one as long as --resolution is absent; the usage errors
    // above show that combining them is refused.
    const ParsedCommandLine sides = Parse({"--width", "300", "--height", "400", "--verbose"});
    EXPECT_EQ(sides.options.width, 300);
    EXPECT_EQ(sides.options.height, 400);
    EXPECT_TRUE(sides.options.verbose);
}

TEST(AppOptionsTest, HelpAndVersionExitWithZero) {
    const ParsedCommandLine help = Parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // These are texts a user has to find in the help: default sizes, keys, environment variables,
    // demo names and options. An option added to the program is not covered until it is listed
    // here.
    for (const char* expected :
         {"540", "960", "--frames", "F1", "Escape", "FREEFALL_DATA_DIR", "FREEFALL_SETTINGS_KEY",
          "Data folder:", "--resolution", "--version", "--demo", "engine, characters", "--level", "--phase",
          "loses focus", "--levels", "--attempts", "--record-input", "--replay-input"}) {
        EXPECT_NE(help.output.find(expected), std::string::npos) << expected;
    }
    // The literal text {false} must not show up in the help as the default of a flag.
    EXPECT_EQ(help.output.find("{false}"), std::string::npos);

    const ParsedCommandLine version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find(FREEFALL_VERSION), std::string::npos);
}

TEST(AppOptionsTest, LevelsOutsideTheShippedOnesAreUsageErrors) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // The number with twenty nines is too large for 64 bits, yet it must be reported as a level
    // out of range and not as something that is no number. The expected text for phase 100000
    // stops before the upper bound, because that bound depends on the shipped design of level 1.
    const std::vector<Case> cases = {
        {{"--level", "0"}, "--level: the game has levels 1 to 12 (got 0)"},
        {{"--level", "13"}, "--level: the game has levels 1 to 12 (got 13)"},
        {{"--level", "-2"}, "--level: the game has levels 1 to 12 (got -2)"},
        {{"--level", "two"}, "--level: 'two' is not a number"},
        {{"--level", "99999999999999999999"}, "--level: the game has levels 1 to 12"},
        {{"--phase", "1"}, "--phase needs --level"},
        {{"--level", "1", "--phase", "-1"}, "--phase: a phase is a 0-based index, so 0 or more (got -1)"},
        {{"--level", "2", "--phase", "x"}, "--phase: 'x' is not a number"},
        {{"--level", "1", "--phase", "100000"}, "--phase: level 1 has phases 0 to "},
        {{"--demo", "engine", "--level", "1"}, "--level: the 'engine' demo has no levels"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
    // The upper end of the level range together with the lowest phase: both limits are inclusive.
    const ParsedCommandLine last = Parse({"--level", "12", "--phase", "0"});
    ASSERT_TRUE(last.ShouldRun()) << last.error;
    EXPECT_EQ(last.options.level, 12);
    EXPECT_EQ(last.options.phase, 0);
}

TEST(AppOptionsTest, TheBotPlaysOnlyTheGameAtASkillFromZeroToOne) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // The text nan does parse as a number, but it compares false with both 0 and 1. A test for
    // "below 0 or above 1" would let it through, so the range check has to demand that the value
    // lies inside.
    const std::vector<Case> cases = {
        {{"--bot-skill", "0.5"}, "--bot-skill needs --bot"},
        {{"--bot", "--bot-skill", "1.5"}, "--bot-skill: the skill is from 0 to 1 (got 1.5)"},
        {{"--bot", "--bot-skill", "-0.1"}, "--bot-skill: the skill is from 0 to 1 (got -0.1)"},
        {{"--bot", "--bot-skill", "nan"}, "--bot-skill: the skill is from 0 to 1 (got nan)"},
        {{"--bot", "--bot-skill", "high"}, "--bot-skill: 'high' is not a number"},
        {{"--bot", "--bot-skill", "0.5x"}, "--bot-skill: '0.5x' is not a number"},
        {{"--bot", "--demo", "characters"}, "--bot: the 'characters' demo is not a game to play"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
    // Without --bot-skill the bot plays at full skill, 1.0. Giving the skill alone is an error, so
    // a skill cannot be set and then silently ignored.
    const ParsedCommandLine plain = Parse({"--bot"});
    ASSERT_TRUE(plain.ShouldRun()) << plain.error;
    EXPECT_TRUE(plain.options.bot);
    EXPECT_FLOAT_EQ(plain.options.botSkill, 1.0f);
    const ParsedCommandLine weak = Parse({"--bot", "--bot-skill", "0.25"});
    ASSERT_TRUE(weak.ShouldRun()) << weak.error;
    EXPECT_FLOAT_EQ(weak.options.botSkill, 0.25f);
}

TEST(AppOptionsTest, ALevelsRunIsHeadlessWithTheBotAndCountsFromOne) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // The first three cases leave out one or both of --headless and --bot, and the same message
    // must name the two. The later ones refuse --frames and --phase even where their values would
    // be valid by themselves.
    const std::vector<Case> cases = {
        {{"--levels", "2"}, "--levels needs --headless and --bot"},
        {{"--headless", "--levels", "2"}, "--levels needs --headless and --bot"},
        {{"--bot", "--levels", "2"}, "--levels needs --headless and --bot"},
        {{"--headless", "--bot", "--levels", "0"}, "--levels: the number of levels is 1 or more (got 0)"},
        {{"--headless", "--bot", "--levels", "-3"}, "--levels: the number of levels is 1 or more (got -3)"},
        {{"--headless", "--bot", "--levels", "many"}, "--levels: 'many' is not a number"},
        {{"--headless", "--bot", "--levels", "2", "--attempts", "0"},
         "--attempts: each level gets 1 or more attempts (got 0)"},
        {{"--headless", "--bot", "--attempts", "2"}, "--attempts needs --levels"},
        {{"--headless", "--bot", "--levels", "2", "--level", "13"},
         "--level: the game has levels 1 to 12 (got 13)"},
        {{"--headless", "--bot", "--levels", "2", "--frames", "60"}, "leave out --frames"},
        {{"--headless", "--bot", "--levels", "2", "--level", "3", "--phase", "1"}, "leave out --phase"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
    const ParsedCommandLine plain = Parse({"--headless", "--bot", "--levels", "12"});
    ASSERT_TRUE(plain.ShouldRun()) << plain.error;
    EXPECT_EQ(plain.options.levels, 12);
    // Three attempts per level is the default; the option that changes it is accepted only along
    // with --levels.
    EXPECT_EQ(plain.options.attempts, 3);
    EXPECT_TRUE(plain.options.IsLevelsRun());
    // Headless play with the bot is not a levels run by itself; it takes --levels to make it one.
    EXPECT_FALSE(Parse({"--headless", "--bot"}).options.IsLevelsRun());
    // Starting at 11, three levels go one past level 12. This must not be refused as a range
    // error, because --levels is a count of levels to play and not the number of the last one.
    const ParsedCommandLine chosen =
        Parse({"--headless", "--bot", "--levels", "3", "--level", "11", "--attempts", "1", "--seed", "4"});
    ASSERT_TRUE(chosen.ShouldRun()) << chosen.error;
    EXPECT_EQ(chosen.options.level, 11);
    EXPECT_EQ(chosen.options.levels, 3) << "past the last level the game starts over";
    EXPECT_EQ(chosen.options.attempts, 1);
}

TEST(AppOptionsTest, ARecordingIsMadeByALevelsRunAndReplayedHeadless) {
    struct Case {
        std::vector<const char*> arguments;
        std::string says;
    };
    // A replay refuses --frames, --phase, --screenshot and a second recording, while the cases
    // further down show that it does accept --headless, --bot, --levels and --seed.
    const std::vector<Case> cases = {
        {{"--headless", "--bot", "--record-input", "run.txt"}, "--record-input needs --levels"},
        {{"--headless", "--bot", "--levels", "1", "--record-input", ""},
         "--record-input: the file name is empty"},
        {{"--replay-input", ""}, "--replay-input: the file name is empty"},
        {{"--replay-input", "run.txt", "--level", "2", "--phase", "1"}, "leave out --phase"},
        {{"--replay-input", "run.txt", "--frames", "60"}, "leave out --frames"},
        {{"--replay-input", "run.txt", "--screenshot", "a.png"}, "leave out --screenshot"},
        {{"--replay-input", "run.txt", "--record-input", "again.txt"}, "leave out --record-input"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = Parse(c.arguments);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
    // Replaying alone turns on headless mode and counts as a levels run, even though neither
    // --headless nor --levels is given. The seed check stays off because no seed was typed.
    const ParsedCommandLine alone = Parse({"--replay-input", "run.txt"});
    ASSERT_TRUE(alone.ShouldRun()) << alone.error;
    EXPECT_TRUE(alone.options.headless);
    EXPECT_TRUE(alone.options.IsReplay());
    EXPECT_TRUE(alone.options.IsLevelsRun());
    EXPECT_FALSE(alone.options.replayChecks.seed);
    // The levels run's own command line, with the recording in place of the bot's play.
    const ParsedCommandLine full =
        Parse({"--headless", "--bot", "--levels", "2", "--seed", "4", "--replay-input", "run.txt"});
    ASSERT_TRUE(full.ShouldRun()) << full.error;
    // A check is switched on for a value that was given on the command line: seed and levels are,
    // attempts is not. The default number of attempts must not pass for something the user asked
    // for.
    EXPECT_TRUE(full.options.replayChecks.seed);
    EXPECT_TRUE(full.options.replayChecks.levels);
    EXPECT_FALSE(full.options.replayChecks.attempts);
    const ParsedCommandLine recording =
        Parse({"--headless", "--bot", "--levels", "2", "--record-input", "run.txt"});
    ASSERT_TRUE(recording.ShouldRun()) << recording.error;
    EXPECT_EQ(recording.options.recordInput, "run.txt");
}

// A content folder whose level 2 has two phases: the phase is checked against the design
// the run will read.
class StartPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content / "data");
        std::filesystem::create_directories(content / "levels");
        // The stream is a temporary, so it is closed at the end of this statement and the design
        // is complete on disk before a test parses anything. Two phases make 0 and 1 the valid
        // indices.
        std::ofstream(content / "levels" / "Level02.json")
            << R"({"phases": [{"type": "BasicPhase", "Duration": 1}, {"type": "BasicPhase", "Duration": 2}]})";
    }

    ParsedCommandLine ParseIn(std::vector<const char*> arguments) {
        // The argument list holds a bare pointer into this string, so it needs a name and must
        // live until Parse has returned.
        const std::string folder = content.string();
        arguments.insert(arguments.begin(), {"--content-dir", folder.c_str()});
        return Parse(arguments);
    }

    TestDataDir data;
    // Must stay below data, because members are initialized in order of declaration and this path
    // is built from it.
    std::filesystem::path content = std::filesystem::path(data.Path()) / "content";
};

TEST_F(StartPointTest, APhaseMustBeOneOfTheLevelsDesign) {
    // Phase 2 equals the number of phases, which is the first index past the end, so this catches
    // a check that is off by one.
    const ParsedCommandLine past = ParseIn({"--level", "2", "--phase", "2"});
    EXPECT_EQ(past.exitCode, 2);
    EXPECT_NE(past.error.find("--phase: level 2 has phases 0 to 1 (got 2)"), std::string::npos) << past.error;

    // Naming a level does not pick a phase for it: the phase stays at -1 rather than becoming 0.
    const ParsedCommandLine level = ParseIn({"--level", "2"});
    ASSERT_TRUE(level.ShouldRun()) << level.error;
    EXPECT_EQ(level.options.level, 2);
    EXPECT_EQ(level.options.phase, -1);

    const ParsedCommandLine phase = ParseIn({"--level", "2", "--phase", "1", "--headless", "--frames", "9"});
    ASSERT_TRUE(phase.ShouldRun()) << phase.error;
    EXPECT_EQ(phase.options.level, 2);
    EXPECT_EQ(phase.options.phase, 1);
    EXPECT_TRUE(phase.options.headless);

    // A design that does not read cannot say how many phases it has: the run reports it.
    std::ofstream(content / "levels" / "Level01.json") << "{ not json";
    // Phase 5 goes through here although 2 was refused for the readable level, since there is no
    // phase count to compare it with. Parsing must not turn the unreadable design into a usage
    // error.
    const ParsedCommandLine broken = ParseIn({"--level", "1", "--phase", "5"});
    EXPECT_TRUE(broken.ShouldRun()) << broken.error;
}

}  // namespace
