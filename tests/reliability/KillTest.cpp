// A child process commits increasing values to both settings stores and a save file
// and reports each value once all three acknowledged it; the parent kills the child
// with SIGKILL at random moments and checks that no acknowledged value was lost, that
// the database passes its integrity check and that the save still reads.
//
// FREEFALL_CRASH_KILLS sets the number of kills (50 by default; `make crash-test`
// runs 1,000), FREEFALL_CRASH_SEED the random delays.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "TestDataDir.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "foundation/SaveManager.h"
#include "foundation/ScriptableSaveData.h"

namespace {

using engine::EncryptedSettingsStore;
using engine::SettingsStore;
using Save = VelmoraTools::ScriptableSaveData;

int NumberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// Never returns: commits value after value until it is killed.
[[noreturn]] void CommitUntilKilled(const std::string& databasePath, const std::string& savePath,
                                    int firstValue, int reportPipe) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    SettingsStore plain(databasePath);
    EncryptedSettingsStore encrypted(databasePath);
    Save save;
    for (int value = firstValue;; ++value) {
        plain.SetInt("Counter", value);
        plain.SetString("CounterText", std::to_string(value));
        encrypted.SetInt("Counter", value);
        save.score = static_cast<float>(value);
        const bool saved = VelmoraTools::SaveManager<Save>::Save(
            save, savePath, VelmoraTools::ExistingFileResolveMode::Replace);
        // Acknowledged: every store says its writes are committed.
        if (!(plain.Flush() && encrypted.Flush() && saved)) std::_Exit(3);
        if (::write(reportPipe, &value, sizeof value) != sizeof value) std::_Exit(4);
    }
}

std::string IntegrityCheck(const std::string& databasePath) {
    sqlite3* database = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                verdict += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return verdict;
}

struct Survivors {
    int plain = 0;
    int plainText = 0;
    int encrypted = 0;
    int saved = 0;
};

Survivors ReadBack(const std::string& databasePath, const std::string& savePath) {
    Survivors found;
    SettingsStore plain(databasePath);
    EncryptedSettingsStore encrypted(databasePath);
    found.plain = plain.GetInt("Counter", -1);
    found.plainText = std::atoi(plain.GetString("CounterText", "-1").c_str());
    found.encrypted = encrypted.GetInt("Counter", -1);
    if (std::unique_ptr<Save> save = VelmoraTools::SaveManager<Save>::Load(savePath))
        found.saved = static_cast<int>(save->score);
    else
        found.saved = -1;
    return found;
}

TEST(KillTest, NoAcknowledgedCommitIsLostWhenTheWriterIsKilled) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string savePath = dataDir.File("progress.save");
    const int kills = NumberFromEnvironment("FREEFALL_CRASH_KILLS", 50);
    const auto seed = static_cast<unsigned>(
        NumberFromEnvironment("FREEFALL_CRASH_SEED", static_cast<int>(std::random_device()() & 0x7fffffff)));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);

    int acknowledged = 0;
    int killsAfterProgress = 0;  // the child had acknowledged something before it died
    int lostCommits = 0;
    int unreadable = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            CommitUntilKilled(databasePath, savePath, acknowledged + 1, report[1]);
        }
        ::close(report[1]);
        const int before = acknowledged;
        // Every other child first gets as far as its first acknowledged commit, so that
        // a loaded machine does not turn the test into kills during start-up only.
        if (kill % 2 == 1) {
            pollfd ready{report[0], POLLIN, 0};
            int first = 0;
            if (::poll(&ready, 1, 10000) == 1 && ::read(report[0], &first, sizeof first) == sizeof first)
                acknowledged = first;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
        for (int value = 0; ::read(report[0], &value, sizeof value) == sizeof value;) acknowledged = value;
        if (acknowledged > before) ++killsAfterProgress;
        ::close(report[0]);

        const std::string integrity = IntegrityCheck(databasePath);
        ASSERT_TRUE(integrity == "ok" || (acknowledged == 0 && integrity.empty()))
            << "after kill " << kill << ": " << integrity;
        if (acknowledged == 0) continue;  // killed before the first acknowledgement
        const Survivors found = ReadBack(databasePath, savePath);
        // At most the one value in flight may have landed beyond the last acknowledged.
        for (const int value : {found.plain, found.plainText, found.encrypted, found.saved}) {
            if (value < 0) ++unreadable;
            if (value < acknowledged) ++lostCommits;
            EXPECT_LE(value, acknowledged + 1) << "after kill " << kill;
        }
    }
    std::printf(
        "kill test: %d kills (seed %u), %d of them after the child acknowledged a commit; last acknowledged "
        "value "
        "%d, lost commits %d, unreadable %d\n",
        kills, seed, killsAfterProgress, acknowledged, lostCommits, unreadable);
    EXPECT_EQ(lostCommits, 0);
    EXPECT_EQ(unreadable, 0);
    EXPECT_GT(acknowledged, 0);
}

}  // namespace
