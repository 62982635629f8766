// The levels run on the game's real world: attempt records as the bot would keep them,
// the level jumps the run asks for, the cap on a stuck attempt, and the whole program's
// table as scripts read it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/AppStartup.h"
#include "app/GameWorld.h"
#include "app/LevelsRun.h"
#include "app/RunTable.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/platform/Services.h"
#include "foundation/SingletonRegistry.h"
#include "game/LevelInfo.h"

namespace {

using freefall::BotAttempt;
using freefall::LevelsRun;
using freefall::RunTable;
using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// Shared by RunOnce and the fixture's TearDown, so after a program run it is called twice and has
// to bear repeating.
void ResetProcess() {
    engine::Log::SetLogFile("");
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    SingletonRegistry::Clear();
    engine::Services::Reset();
    engine::Application::Reset();
}

class LevelsRunTest : public ::testing::Test {
protected:
    void TearDown() override { ResetProcess(); }

    // A finished attempt with fixed figures, so that the table's text and the totals can be
    // written out in full in the checks.
    static BotAttempt Record(int32_t level, bool won) {
        BotAttempt record;
        record.level = level;
        record.won = won;
        record.gameSeconds = 12.5;
        record.kills = 3;
        record.damageTaken = won ? 0.0f : 100.0f;
        // A loss in phase index 1 is printed as 2/4, counted from one, while a win's 4 is already
        // the full count and is printed as 4/4.
        record.phaseReached = won ? 4 : 1;
        record.phaseCount = 4;
        return record;
    }

    TestDataDir data;
};

TEST_F(LevelsRunTest, LostLevelsAreGivenUpAfterTheirAttemptsAndTheRunJumpsOnPastTheLastLevel) {
    freefall::GameWorld game =
        freefall::GameWorld::Create(5, true, false, freefall::GameStartOptions{.level = 11});
    // The run notices records added after it was built, so it works on this very vector, which
    // therefore has to outlive it.
    std::vector<BotAttempt> records;
    std::vector<int32_t> jumps;
    // Three levels from 11 on, with up to two attempts each: 11, 12, then 1. The callback only
    // writes the jump down and does not move the game.
    LevelsRun run(game, records, LevelsRun::Plan{.firstLevel = 11, .levels = 3, .attempts = 2},
                  [&](int32_t level) { jumps.push_back(level); });
    std::string printed;
    // Plays the bot's part: hands in a finished attempt and lets the run look at it, without
    // stepping the world.
    const auto play = [&](const BotAttempt& record) {
        records.push_back(record);
        run.AfterFrame(printed);
    };
    // Steps for up to 600 frames, 10 game seconds, and asks before each one whether it is done.
    // The last check decides the result, so running out of frames gives false and fails the ASSERT
    // around the call.
    const auto stepUntil = [&](const std::function<bool()>& done) {
        for (int frame = 0; frame < 10 * 60 && !done(); ++frame) {
            game.world->StepFixed(1);
            run.AfterFrame(printed);
        }
        return done();
    };
    // There is no LevelInfo until a level has loaded, and the restart below needs one.
    ASSERT_TRUE(stepUntil([] { return freefall::LevelInfo::Instance() != nullptr; }));
    // Kept only to compare addresses later: a different instance shows that the level was loaded
    // anew before the jump was asked for.
    const freefall::LevelInfo* lost = freefall::LevelInfo::Instance();

    play(Record(11, false));
    EXPECT_TRUE(jumps.empty()) << "one attempt left: the defeat screen's tap restarts the level";
    EXPECT_EQ(run.CurrentLevel(), 11);
    // The second loss uses up level 11's attempts. The run's current level moves to 12 at once,
    // but the jump itself is asked for later.
    play(Record(11, false));
    EXPECT_EQ(run.CurrentLevel(), 12);
    ASSERT_TRUE(stepUntil([] { return true; }));
    EXPECT_TRUE(jumps.empty()) << "the jump waits for the defeat screen to be tapped away";
    // The restart brings a new LevelInfo, and only after it does the run ask for its jump.
    freefall::LevelInfo::Instance()->RestartLevel();  // what the defeat screen's tap does
    ASSERT_TRUE(stepUntil([&] { return !jumps.empty(); }));
    EXPECT_NE(freefall::LevelInfo::Instance(), lost);
    EXPECT_EQ(jumps, std::vector<int32_t>{12}) << "two losses: on to the next level";
    // One win is enough to finish a level, so the second attempt at 12 is not used. The game's own
    // way forward leads to the next level, hence no further jump.
    play(Record(12, true));
    EXPECT_EQ(jumps.size(), 1u) << "a win goes on through the victory screen";
    EXPECT_EQ(run.CurrentLevel(), 1) << "after the last level the game starts over";
    // Level 1 is the third and last of the plan; its first loss leaves one attempt, its second
    // ends the run.
    play(Record(1, false));
    EXPECT_FALSE(run.Done());
    play(Record(1, false));
    EXPECT_TRUE(run.Done());
    ASSERT_TRUE(stepUntil([] { return true; }));
    EXPECT_EQ(jumps.size(), 1u) << "no jump once the run is over";
    // A sixth record, handed in after the end: the count stays at 2 + 1 + 2 = 5.
    play(Record(2, true));
    EXPECT_EQ(run.Table().Attempts(), 5) << "nothing is taken after the run ends";

    const RunTable& table = run.Table();
    EXPECT_EQ(table.Count(RunTable::Result::Won), 1);
    EXPECT_EQ(table.Count(RunTable::Result::Lost), 4);
    // Skipped counts levels given up, here 11 and 1, not attempts. Such levels still count as
    // done, which makes 3 with the won one.
    EXPECT_EQ(table.Skipped(), 2);
    EXPECT_EQ(table.LevelsDone(), 3);
    // The first column numbers the attempts across all levels, so it does not start again at a new
    // level. A level given up adds a line with a dash there, right after its last attempt.
    EXPECT_EQ(printed,
              "      1     11  lost      12.5      3     100    2/4\n"
              "      2     11  lost      12.5      3     100    2/4\n"
              "      -     11  skipped after 2 attempts without a win\n"
              "      3     12  won       12.5      3       0    4/4\n"
              "      4      1  lost      12.5      3     100    2/4\n"
              "      5      1  lost      12.5      3     100    2/4\n"
              "      -      1  skipped after 2 attempts without a win\n");
    // The speed is game time over wall time, 100.0 / 0.5 = 200x. Both come from the caller: the
    // five rows alone would add up to 62.5 game seconds.
    EXPECT_EQ(table.Summary(100.0, 0.5, 1),
              "summary: 3 levels, 5 attempts, 1 won, 4 lost, 2 skipped, 0 capped, 100.0 game s in 0.5 s wall "
              "(200x), 1 error lines");
    // Totals are ordered by level number, not by the order of play (11, 12, 1). Two losses add up
    // to 2 x 12.5 = 25.0 seconds, 2 x 3 = 6 kills and 2 x 100 = 200 damage.
    EXPECT_EQ(table.LevelTotalsLines(),
              "level 1: 2 attempts, 0 won, 25.0 game s, 6 kills, 200 damage taken\n"
              "level 11: 2 attempts, 0 won, 25.0 game s, 6 kills, 200 damage taken\n"
              "level 12: 1 attempt, 1 won, 12.5 game s, 3 kills, 0 damage taken\n");
}

TEST_F(LevelsRunTest, AnAttemptPastTheCapIsCappedAndTheLevelLoadedAgain) {
    freefall::GameWorld game =
        freefall::GameWorld::Create(5, true, false, freefall::GameStartOptions{.level = 2});
    std::vector<BotAttempt> records;
    std::vector<int32_t> jumps;
    LevelsRun run(game, records,
                  LevelsRun::Plan{.firstLevel = 2, .levels = 1, .attempts = 2, .attemptCapSeconds = 3.0},
                  [&](int32_t level) {
                      // Unlike in the test above, the jump is carried out, because the second
                      // attempt needs the level loaded again.
                      jumps.push_back(level);
                      game.JumpToLevel(level);
                  });
    std::string printed;
    // Nobody taps the start screen: the attempt never ends.
    for (int frame = 0; frame < 4 * 60 && jumps.empty(); ++frame) {
        // The loop's 240 frames are 4 game seconds, one more than the cap of 3, and it stops as
        // soon as the jump is asked for.
        game.world->StepFixed(1);
        run.AfterFrame(printed);
    }
    ASSERT_EQ(jumps, std::vector<int32_t>{2});
    ASSERT_EQ(run.Table().Attempts(), 1);
    // A copy, so the checks below keep looking at the first attempt's row.
    const RunTable::Row capped = run.Table().LastRow();
    EXPECT_EQ(capped.result, RunTable::Result::Capped);
    EXPECT_EQ(capped.record.level, 2);
    EXPECT_GT(capped.record.gameSeconds, 3.0);
    EXPECT_GT(capped.record.phaseCount, 0);
    // One of the two attempts is still left, so the level is not given up yet.
    EXPECT_FALSE(capped.skipped);

    // The bot closes the stuck attempt when its level goes: that is not a new attempt.
    records.push_back(Record(2, false));
    // The second attempt gets stuck at the start screen as well. Had the bot's late record been
    // taken for it, the last result would be Lost and not Capped.
    for (int frame = 0; frame < 4 * 60 && !run.Done(); ++frame) {
        game.world->StepFixed(1);
        run.AfterFrame(printed);
    }
    ASSERT_TRUE(run.Done());
    ASSERT_EQ(run.Table().Attempts(), 2);
    EXPECT_EQ(run.Table().LastRow().result, RunTable::Result::Capped);
    // The second cap uses up the last attempt: the row is marked as skipped and the run ends, so
    // no second jump follows.
    EXPECT_TRUE(run.Table().LastRow().skipped);
    EXPECT_EQ(jumps.size(), 1u);
    EXPECT_EQ(game.Level(), 2) << game.Summary();
}

// One run of the whole program, with the process put back afterwards.
int RunOnce(std::vector<const char*> arguments, std::string& printed) {
    // The program's name goes first, as in main's arguments. The vector is the function's own
    // copy, so the caller's list stays as it was.
    arguments.insert(arguments.begin(), "freefall");
    testing::internal::CaptureStdout();
    const int code = freefall::RunApp(static_cast<int>(arguments.size()), arguments.data());
    printed = testing::internal::GetCapturedStdout();
    ResetProcess();
    return code;
}

TEST_F(LevelsRunTest, TheProgramPrintsATableLinePerAttemptThenTheSummaryAndTheFingerprint) {
    std::string printed;
    const int code = RunOnce({"--headless", "--bot", "--levels", "2", "--attempts", "1", "--seed", "3",
                              "--quiet", "--data-dir", data.Path().c_str()},
                             printed);
    EXPECT_EQ(code, 0) << printed;
    std::istringstream lines(printed);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, RunTable::Header());
    // One row of the table: attempt number, level, result, game seconds, kills, damage, and phase
    // reached out of the count. From "1     11  lost      12.5      3     100    2/4" the second
    // group takes the level, 11.
    const std::regex attempt(R"(\s*(\d+)\s+(\d+)\s+(won|lost|capped)\s+\d+\.\d\s+\d+\s+\d+\s+\d+/\d+)");
    std::vector<int> levels;
    std::string summary, fingerprint;
    int levelLines = 0;
    while (std::getline(lines, line)) {
        std::smatch match;
        // Sorts each line by its form. Whatever is neither a row nor starts with a known word has
        // to be the note of a skipped level, so an unexpected line of output fails the test.
        if (std::regex_match(line, match, attempt))
            levels.push_back(std::stoi(match[2]));
        else if (line.rfind("summary: ", 0) == 0)
            summary = line;
        else if (line.rfind("fingerprint ", 0) == 0)
            fingerprint = line;
        else if (line.rfind("level ", 0) == 0)
            ++levelLines;
        else
            EXPECT_NE(line.find("skipped after 1 attempt"), std::string::npos) << line;
    }
    // With a single attempt a lost level is given up and a won one is finished, so the run goes
    // from 1 to 2 whichever way the bot fares.
    EXPECT_EQ(levels, (std::vector<int>{1, 2})) << "one attempt each, lost or won:\n" << printed;
    EXPECT_NE(summary.find("summary: 2 levels, 2 attempts, "), std::string::npos) << summary;
    EXPECT_NE(summary.find(", 0 capped, "), std::string::npos) << summary;
    EXPECT_NE(summary.find(", 0 error lines"), std::string::npos) << summary;
    // regex_match has to cover the whole line: 16 lower-case hex digits, the full width of a
    // 64-bit value, with leading zeros kept.
    EXPECT_TRUE(std::regex_match(fingerprint, std::regex("fingerprint [0-9a-f]{16}"))) << fingerprint;
    EXPECT_EQ(levelLines, 2) << "each level's totals";
}

TEST_F(LevelsRunTest, WithoutADataFolderTheRunPlaysFromATemporaryOneAndRemovesIt) {
    // A temporary folder of the test's own: other runs in parallel make and remove theirs
    // under the system's one.
    const std::filesystem::path systemTemporary = std::filesystem::path(data.Path()) / "tmp";
    std::filesystem::create_directories(systemTemporary);
    // The pointer from getenv may no longer be good after setenv, so the value is copied first;
    // later the pointer only tells whether the variable was set at all.
    const char* previous = std::getenv("TMPDIR");
    const std::string previousValue = previous != nullptr ? previous : "";
    setenv("TMPDIR", systemTemporary.c_str(), 1);
    const auto runFolders = [&systemTemporary] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(systemTemporary))
            count += entry.path().filename().string().rfind("freefall-run-", 0) == 0 ? 1 : 0;
        return count;
    };
    const int before = runFolders();
    // The folder is gone again after the run, so counting cannot show that it ever existed. Making
    // or removing an entry changes the parent folder's write time, and that change stays.
    const auto touchedBefore = std::filesystem::last_write_time(systemTemporary);
    engine::Application::SetDataDirOverride("");
    std::string printed;
    // From here until TMPDIR is put back the checks are EXPECTs: a failed ASSERT would return
    // early and leave the changed variable to later tests.
    EXPECT_EQ(RunOnce({"--headless", "--bot", "--levels", "1", "--level", "12", "--attempts", "1",
                       "--bot-skill", "0", "--quiet"},
                      printed),
              0)
        << printed;
    EXPECT_NE(printed.find("summary: 1 levels, 1 attempts"), std::string::npos) << printed;
    EXPECT_EQ(runFolders(), before);
    EXPECT_EQ(before, 0);
    EXPECT_NE(std::filesystem::last_write_time(systemTemporary), touchedBefore)
        << "the run's folder was not made under TMPDIR";
    // A variable that was not set is removed again, since one set to an empty value is not the
    // same as none.
    if (previous != nullptr) {
        setenv("TMPDIR", previousValue.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data.Path()) / "freefall.log"))
        << "the test's own folder was not used";
}

}  // namespace
