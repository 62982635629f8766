// A recorded levels run played back by the whole program, headless at the fixed step:
// without the bot, the recorded touches and jumps must end the run the same way.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestDataDir.h"
#include "app/AppStartup.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/platform/Services.h"
#include "foundation/SingletonRegistry.h"

namespace {

using VelmoraTools::Core::DesignPatterns::SingletonRegistry;

// A recording and its replays run one after another in this process, on different data folders, so
// each call must clear what the last one left. A setting or some progress carried over could
// change how the next run plays.
int RunOnce(std::vector<const char*> arguments, std::string& printed) {
    arguments.insert(arguments.begin(), "freefall");
    testing::internal::CaptureStdout();
    const int code = freefall::RunApp(static_cast<int>(arguments.size()), arguments.data());
    printed = testing::internal::GetCapturedStdout();
    engine::Log::SetLogFile("");
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    SingletonRegistry::Clear();
    engine::Services::Reset();
    engine::Application::Reset();
    // The settings stores stay open on the folder they were first used in.
    engine::SettingsStore::ResetShared();
    engine::EncryptedSettingsStore::ResetShared();
    return code;
}

// The table's lines and the fingerprint: what a run and its replay must share.
std::string Outcome(const std::string& printed) {
    // Lines that are not kept, such as the summary with its wall time, may differ between a run
    // and its replay.
    std::istringstream lines(printed);
    std::string line, kept;
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(' ');
        // A table line begins with at least one space and then a number or a dash: in "      3
        // 12  won" the first other character is the 3, at index 6. A blank line gives npos, which
        // is tested before line[first] is read. The cast is needed because isdigit is undefined
        // for negative values.
        const bool tableLine = first != std::string::npos && first > 0 &&
                               (std::isdigit(static_cast<unsigned char>(line[first])) || line[first] == '-');
        if (tableLine || line.rfind("fingerprint ", 0) == 0) kept += line + '\n';
    }
    return kept;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RunReplayTest : public ::testing::Test {
protected:
    // Each test plays and records a run of its own before its body starts. If that run fails, the
    // ASSERT makes googletest leave out the body, which would have no recording to work on.
    void SetUp() override {
        recording = record.File("run.txt");
        std::string printed;
        // Level 11 then 12: late levels, where the bot's touches decide the attempts.
        ASSERT_EQ(RunOnce({"--headless", "--bot", "--levels", "2", "--level", "11", "--attempts", "1",
                           "--seed", "9", "--bot-skill", "0.5", "--quiet", "--data-dir",
                           record.Path().c_str(), "--record-input", recording.c_str()},
                          printed),
                  0)
            << printed;
        recorded = Outcome(printed);
    }

    // Gives neither levels nor seed, so these have to come from the recording's header.
    int Replay(const std::string& file, std::string& printed) {
        return RunOnce({"--replay-input", file.c_str(), "--quiet", "--data-dir", replay.Path().c_str()},
                       printed);
    }

    // Separate folders for the recorded run and the replay, so that a replay cannot start from the
    // progress the recorded run saved.
    TestDataDir record;
    TestDataDir replay;
    std::string recording;
    std::string recorded;
};

TEST_F(RunReplayTest, ARecordedBotRunOfTwoLevelsReplaysToTheSameTableAndFingerprint) {
    ASSERT_NE(recorded.find("fingerprint "), std::string::npos) << recorded;
    // Looks for 12 in the level column, which shows that the run got past level 11.
    ASSERT_NE(recorded.find("     12  "), std::string::npos) << "both levels were played:\n" << recorded;
    const std::string file = ReadAll(recording);
    EXPECT_NE(file.find(" touch-begin 0 "), std::string::npos) << "the bot's touches are in the recording";
    EXPECT_NE(file.find(recorded.substr(recorded.find("fingerprint "))), std::string::npos)
        << "the recorded fingerprint ends the file";

    std::string printed;
    EXPECT_EQ(Replay(recording, printed), 0) << printed;
    EXPECT_EQ(Outcome(printed), recorded);
    EXPECT_NE(printed.find("replay matches its recording"), std::string::npos) << printed;

    // The levels run's own flags may stay beside the recording, with the values it was made with.
    const std::string fresh = replay.File("again");
    // The levels and seed repeat those in SetUp, while the attempts and the bot's skill are left
    // for the recording to give. A third folder keeps the first replay's progress out of this one.
    EXPECT_EQ(RunOnce({"--headless", "--bot", "--levels", "2", "--level", "11", "--seed", "9",
                       "--replay-input", recording.c_str(), "--quiet", "--data-dir", fresh.c_str()},
                      printed),
              0)
        << printed;
    EXPECT_EQ(Outcome(printed), recorded);
}

TEST_F(RunReplayTest, AReplayThatEndsOtherwiseSaysHowAndFails) {
    // The same recording with the touches of its second half left out.
    const std::string file = ReadAll(recording);
    std::istringstream lines(file);
    std::string line, cut;
    size_t events = 0;
    // A first pass counts the touch lines, because the half to keep is known only once all are
    // counted.
    for (std::string l; std::getline(lines, l);) events += l.find(" touch-") != std::string::npos ? 1 : 0;
    // The first pass has read the stream to its end, so the second needs a new one.
    lines = std::istringstream(file);
    size_t seen = 0;
    while (std::getline(lines, line)) {
        const bool touch = line.find(" touch-") != std::string::npos;
        // Only touch lines raise the count, as && stops before ++seen on the others. Of 10 touches
        // the first 5 stay and 6 to 10 go. Header, jumps, table and fingerprint are kept, so the
        // file still reads and the replay is measured against the original ending.
        if (touch && ++seen > events / 2) continue;
        cut += line + '\n';
    }
    const std::string tampered = replay.File("cut.txt");
    std::ofstream(tampered, std::ios::binary) << cut;

    std::string printed;
    // A replay that ends differently returns 2, where a matching one returns 0, so scripts can
    // tell them apart.
    EXPECT_EQ(Replay(tampered, printed), 2) << printed;
    EXPECT_NE(printed.find("replay diverged: "), std::string::npos) << printed;
}

TEST_F(RunReplayTest, ARecordingThatDoesNotReadStopsTheReplayWithItsLine) {
    std::string file = ReadAll(recording);
    // Finds the header's "cap " line and inserts right after its line break, which makes the new
    // line the eighth. It has two numbers where a touch takes three.
    file.insert(file.find("\n", file.find("cap ")) + 1, "12 touch-begin 0 1\n");
    const std::string broken = replay.File("broken.txt");
    std::ofstream(broken, std::ios::binary) << file;
    // RunOnce captures standard output only, so the error text needs a capture of its own around
    // the call.
    testing::internal::CaptureStderr();
    std::string printed;
    EXPECT_EQ(Replay(broken, printed), 2) << printed;
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(broken + " line 8: touch-begin takes 3 numbers"), std::string::npos) << error;

    testing::internal::CaptureStderr();
    // A flag beside the recording may repeat its value but not contradict it: seed 10 against the
    // recorded 9 is refused.
    EXPECT_EQ(RunOnce({"--replay-input", recording.c_str(), "--seed", "10", "--quiet", "--data-dir",
                       replay.Path().c_str()},
                      printed),
              2);
    const std::string other = testing::internal::GetCapturedStderr();
    EXPECT_NE(other.find("was recorded with --seed 9"), std::string::npos) << other;
}

}  // namespace
