/*
 * Exercises the plain and the encrypted settings store through the database file they share, each
 * in its own table. Most tests write through a store, change the file or its surroundings from
 * outside with SQL, foreign bytes or system limits, and then ask a store again. Writes are queued
 * and committed later, so a test flushes the store or lets it go out of scope before it looks at
 * the file by another way. Captured log lines are counted as well, because a fault should be
 * reported, but not on each access.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/FileSystem.h"
#include "engine/SecretKeySource.h"
#include "engine/SettingsStore.h"

namespace {

using engine::EncryptedSettingsStore;
using engine::SettingsStore;

// Runs SQL on the database behind the store's back, as a player with a hex editor would.
void RunSql(const std::string& databasePath, const std::string& sql) {
    // A failed ASSERT leaves only this helper and not the test that called it, so the test goes on
    // with the file unchanged.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // The message is allocated by SQLite and has to go back to its own allocator; freeing null
    // does nothing.
    sqlite3_free(message);
    sqlite3_close(database);
}

// Returns bare file names, not paths, in whatever order the folder lists them.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(SettingsStoreTest, ValuesByKindSurviveReopening) {
    TestDataDir dataDir;
    {
        SettingsStore& store = SettingsStore::Shared();
        EXPECT_EQ(store.DatabasePath(), dataDir.File("settings.db"));
        // The default is returned but not stored, as the check on the next line shows.
        EXPECT_EQ(store.GetInt("Level", 4), 4);
        EXPECT_FALSE(store.HasKey("Level"));
        store.SetInt("Level", 3);
        store.SetInt("Level", -12);
        store.SetString("AppVersion", "1.2.3");
        // This key would end the statement and drop the table if it were pasted into the SQL text;
        // it must come back as an ordinary key.
        store.SetString("Quote'); DROP TABLE settings; --", "keys are data");
        store.SetInt("Audio_Mute", 1);
        store.DeleteKey("Audio_Mute");
    }
    // Drops the shared instance, so the next call opens the file again and the values below come
    // from disk and not from memory.
    SettingsStore::ResetShared();
    SettingsStore& store = SettingsStore::Shared();
    EXPECT_EQ(store.GetInt("Level"), -12);
    EXPECT_EQ(store.GetString("AppVersion", "0.0.0"), "1.2.3");
    EXPECT_EQ(store.GetString("Quote'); DROP TABLE settings; --"), "keys are data");
    EXPECT_TRUE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("Audio_Mute"));

    LogCapture log;
    // The stored kind decides: a string asked for as an int, and an int asked for as a string,
    // each give the caller's default and one warning.
    EXPECT_EQ(store.GetInt("AppVersion", 8), 8);
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    EXPECT_EQ(log.Warnings().size(), 2u);

    // Puts the same key name into the encrypted table of the same file, to show that DeleteAll
    // clears only the plain one.
    EncryptedSettingsStore::Shared().SetInt("Level", 5);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("AppVersion"));
    EXPECT_EQ(EncryptedSettingsStore::Shared().GetInt("Level"), 5);  // the other table is untouched
}

TEST(SettingsStoreTest, EncryptedValuesSurviveReopeningWithTheKeyFile) {
    TestDataDir dataDir;
    {
        EncryptedSettingsStore& store = EncryptedSettingsStore::Shared();
        store.SetInt("Level", 17);
        // Ends in a four-byte UTF-8 character, so the text has to pass through sealing and opening
        // byte for byte.
        store.SetString("Name", "Skydiver \xF0\x9F\xAA\x82");
        store.SetInt("MoveTutorial", 1);
        store.DeleteKey("MoveTutorial");
    }
    // Without this the reads below could be answered by the instance that did the writing, and the
    // key file would go untested.
    EncryptedSettingsStore::ResetShared();

    struct stat status {};
    ASSERT_EQ(::stat(dataDir.File("settings.key").c_str(), &status), 0);
    // The mask keeps only the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EncryptedSettingsStore& store = EncryptedSettingsStore::Shared();
    EXPECT_EQ(store.GetInt("Level"), 17);
    EXPECT_EQ(store.GetString("Name"), "Skydiver \xF0\x9F\xAA\x82");
    EXPECT_FALSE(store.HasKey("MoveTutorial"));
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Level"));

    // Nothing readable lands in the file.
    const std::string raw = engine::FileSystem::ReadText(dataDir.File("settings.db")).value_or("") +
                            engine::FileSystem::ReadText(dataDir.File("settings.db-wal")).value_or("");
    // The write-ahead log is searched along with the database, since committed data can still sit
    // there. A file that does not exist counts as empty text.
    EXPECT_EQ(raw.find("Skydiver"), std::string::npos);
}

TEST(SettingsStoreTest, SharedStoresFollowTheDataFolderWhenARunNamesAnother) {
    TestDataDir dataDir;
    SettingsStore::Shared().SetInt("Volume", 3);
    EncryptedSettingsStore::Shared().SetInt("Level", 7);

    // A second run in the same process, with its own folder: nothing of the first one's.
    const std::string other = dataDir.File("other run");
    // Nothing is reset by hand here: the next call to Shared has to notice the new folder by
    // itself. That is why each line below calls Shared again instead of keeping a reference from
    // before.
    engine::Application::SetDataDirOverride(other);
    EXPECT_EQ(SettingsStore::Shared().DatabasePath(), other + "/settings.db");
    EXPECT_EQ(EncryptedSettingsStore::Shared().DatabasePath(), other + "/settings.db");
    EXPECT_EQ(SettingsStore::Shared().GetInt("Volume", -1), -1);
    EXPECT_EQ(EncryptedSettingsStore::Shared().GetInt("Level", -1), -1);
    // Same key name as in the first folder but another value, so a write that went to the wrong
    // file would show as 9 below.
    EncryptedSettingsStore::Shared().SetInt("Level", 9);

    // Back in the first folder: its values, untouched by the other run's writes.
    engine::Application::SetDataDirOverride(dataDir.Path());
    EXPECT_EQ(SettingsStore::Shared().GetInt("Volume", -1), 3);
    EXPECT_EQ(EncryptedSettingsStore::Shared().GetInt("Level", -1), 7);
}

TEST(SettingsStoreTest, AlteredOrMovedCiphertextReadsAsDefaultWithOneError) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    {
        // The inner scope closes this store, so its rows are in the file before the SQL changes
        // them.
        EncryptedSettingsStore store(databasePath);
        store.SetInt("Level", 40);
        store.SetInt("Coins", 2);
        store.SetString("Name", "ace");
    }
    // Each edit leaves something plausible behind. "Coins" gets bytes that were properly sealed
    // under the same secret, but for another key name; "Name" gets zeros of the right length;
    // "Level" keeps its own bytes and only its kind changes from int to string. Opening must
    // therefore check the key name and the kind along with the bytes.
    RunSql(databasePath,
           "UPDATE encrypted_settings SET value = (SELECT value FROM encrypted_settings WHERE key = 'Level') "
           "WHERE key = 'Coins';"
           "UPDATE encrypted_settings SET value = CAST(zeroblob(length(value)) AS BLOB) WHERE key = 'Name';"
           "UPDATE encrypted_settings SET kind = 2 WHERE key = 'Level';");

    EncryptedSettingsStore store(databasePath);
    struct Case {
        const char* key;
        const char* tampering;
        // Chooses the getter that fits the kind now in the row. "Level" was written as an int but
        // is read as a string, so a mere mismatch of kinds cannot explain the default.
        bool readAsInt;
    };
    const std::vector<Case> cases = {
        {"Coins", "ciphertext copied from another key", true},
        {"Name", "ciphertext overwritten", false},
        {"Level", "kind relabelled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tampering);
        // A new capture for each case, so one case's error is not counted in the next.
        LogCapture log;
        if (c.readAsInt)
            EXPECT_EQ(store.GetInt(c.key, -1), -1);
        else
            EXPECT_EQ(store.GetString(c.key, "fallback"), "fallback");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("'" + std::string(c.key) + "'"), std::string::npos);
    }
}

TEST(SettingsStoreTest, KeyComesFromArgumentThenEnvironmentThenFile) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string keyA(64, 'a');
    const std::string keyB(64, 'b');
    // The temporary store is destroyed at the end of the statement, and its value is in the file
    // for the stores that follow.
    EncryptedSettingsStore(databasePath, keyA).SetInt("Level", 9);
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("settings.key")));  // an explicit key needs no file

    ::setenv("FREEFALL_SETTINGS_KEY", keyA.c_str(), 1);
    // No key is passed, so it has to come from the environment; reading 9 shows that it is the one
    // the value was sealed with.
    EXPECT_EQ(EncryptedSettingsStore(databasePath).GetInt("Level"), 9);
    {
        LogCapture log;
        // The environment still holds the right key here. The argument wins over it, so the value
        // does not open and the default of 0 comes back.
        EXPECT_EQ(EncryptedSettingsStore(databasePath, keyB).GetInt("Level"), 0);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    ::setenv("FREEFALL_SETTINGS_KEY", "not hex", 1);
    {
        LogCapture log;
        EncryptedSettingsStore store(databasePath);
        store.SetInt("Level", 1);  // refused: it would be sealed under a key nobody asked for
        // The earlier value still opens under its own key, so the refused write did not replace
        // the row.
        EXPECT_EQ(EncryptedSettingsStore(databasePath, keyA).GetInt("Level"), 9);
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_EQ(log.Errors()[0].find("not hex"), std::string::npos);  // key material is never logged
    }
    ::unsetenv("FREEFALL_SETTINGS_KEY");
}

TEST(SettingsStoreTest, GarbageDatabaseIsMovedAsideAndAFreshOneStarted) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    // SQLite databases begin with a fixed header, so a run of one repeated byte cannot be taken
    // for one.
    const std::string garbage(8192, '\x5a');
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(databasePath, garbage));

    LogCapture log;
    SettingsStore store(databasePath);
    // The read falls back to its default and the write after it works at once: the caller does not
    // have to react to the damage.
    EXPECT_EQ(store.GetInt("Level", 3), 3);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4);

    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(databasePath), std::string::npos);
    const auto aside = FilesStartingWith(dataDir.Path(), "settings.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is renamed, not cleared; its bytes must be exactly what was there, so that
    // something may still be recovered from it.
    EXPECT_EQ(engine::FileSystem::ReadText(dataDir.File(aside[0])).value_or(""), garbage);
}

TEST(SettingsStoreTest, DamageFoundByOneStoreIsFollowedByTheOther) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    SettingsStore plain(databasePath);
    EncryptedSettingsStore encrypted(databasePath);
    plain.SetInt("Level", 1);
    plain.SetString("Name", "ace");
    encrypted.SetInt("Level", 2);
    // Both stores have to be up to date first, so that the damage hits a file in use and not one
    // still being set up.
    ASSERT_TRUE(plain.Flush() && encrypted.Flush());
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(databasePath, std::string(4096, '\x01')));
    // Takes away the write-ahead log too, so the old rows cannot come back from it and must be
    // supplied by the stores.
    std::filesystem::remove(databasePath + "-wal");

    LogCapture log;
    // The encrypted store is the first to meet the damage; the plain one, which still has the old
    // file open, must then go on with the same fresh file.
    encrypted.SetInt("Level", 3);
    EXPECT_TRUE(encrypted.Flush());
    plain.SetInt("Level", 4);
    EXPECT_TRUE(plain.Flush());
    SettingsStore reopened(databasePath);
    EXPECT_EQ(reopened.GetInt("Level"), 4);
    EXPECT_EQ(reopened.GetString("Name"), "ace");  // what the store held goes into the fresh file too
    EXPECT_EQ(EncryptedSettingsStore(databasePath).GetInt("Level"), 3);
    // One error in total, although two stores were working on the damaged file.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A file-size limit stands in for a full disk (it binds root too). The commit fails
// and says so; the file keeps its previous value, the store keeps what the game
// wrote, and the next commit that succeeds brings the file up to date.
TEST(SettingsStoreTest, FailedCommitIsReportedAndCaughtUpByTheNextOne) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    SettingsStore store(databasePath);
    store.SetString("AppVersion", "1.0.0");
    ASSERT_TRUE(store.Flush());

    LogCapture log;
    const std::string large(1024 * 1024, 'v');
    // Going over the file-size limit raises this signal, which by default ends the process.
    // Ignored, it lets the write fail with an error the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    // Only the soft limit is lowered, to a quarter of the value's 1 MiB. The hard limit stays,
    // because a process without privileges could not raise it again afterwards.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_TRUE(store.SetString("AppVersion", large));  // queued
    // Kept in a variable and checked only after the limit is lifted, since the limit binds the
    // whole process and would also hit a test log written to a file.
    const bool committed = store.Flush();
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(committed);
    EXPECT_EQ(store.FailedWrites(), 1u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'AppVersion'"), std::string::npos);
    // A second store sees what is in the file, the old value, while the first one still answers
    // with what was written to it.
    EXPECT_EQ(SettingsStore(databasePath).GetString("AppVersion"), "1.0.0");
    EXPECT_EQ(store.GetString("AppVersion"), large);

    // A write to another key is enough: the commit that carries it also brings the value that
    // failed before.
    store.SetInt("Coins", 5);
    EXPECT_TRUE(store.Flush());
    SettingsStore reopened(databasePath);
    EXPECT_EQ(reopened.GetString("AppVersion"), large);
    EXPECT_EQ(reopened.GetInt("Coins"), 5);
}

// HasKey and Status agree with what a read returns, for every way a row can be.
TEST(SettingsStoreTest, StatusTellsMissingFromUnreadable) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    {
        SettingsStore store(databasePath);
        // All four begin as valid ints, so whatever is wrong with three of them later comes from
        // the SQL alone.
        for (const char* key : {"Level", "BadKind", "TextInt", "BlobInt"}) store.SetInt(key, 1);
        store.SetString("Name", "ace");
    }
    // Three ways to spoil a row: a kind the store does not know, text that is no number, and a
    // blob where a number belongs.
    RunSql(databasePath,
           "UPDATE settings SET kind = 7 WHERE key = 'BadKind';"
           "UPDATE settings SET value = 'abc' WHERE key = 'TextInt';"
           "UPDATE settings SET value = x'00ff' WHERE key = 'BlobInt';");

    using Status = SettingsStore::ValueStatus;
    struct Case {
        const char* key;
        Status status;
        int intRead;  // with a default of -1
    };
    // "Name" is the case to watch: its status is good and its key exists, yet an int read gives
    // the default because it holds a string.
    const std::vector<Case> cases = {
        {"Level", Status::Int, 1},           {"Name", Status::String, -1},
        {"Missing", Status::Missing, -1},    {"BadKind", Status::Unreadable, -1},
        {"TextInt", Status::Unreadable, -1}, {"BlobInt", Status::Unreadable, -1},
    };
    SettingsStore store(databasePath);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.Status(c.key), c.status);
        // An unreadable value counts as not there for HasKey; only Status tells it apart from a
        // missing one.
        EXPECT_EQ(store.HasKey(c.key), c.status == Status::Int || c.status == Status::String);
        EXPECT_EQ(store.GetInt(c.key, -1), c.intRead);
        // Read a second time so that the totals below can tell one report per key from one per
        // read.
        store.GetInt(c.key, -1);
    }
    // Each unreadable value is logged once, however often it is read; the wrong kind warns.
    EXPECT_EQ(log.Errors().size(), 3u);
    // Both come from "Name", which is read twice as an int: a warning for the wrong kind is
    // repeated, unlike the error for an unreadable value.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

// Writes are queued and committed by another thread: they keep their order, and
// after a Flush another connection already sees them.
TEST(SettingsStoreTest, FlushedWritesAreInTheFileInOrder) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    SettingsStore store(databasePath);
    for (int i = 1; i <= 500; ++i) {
        store.SetInt("Counter", i);
        // The last multiple of 7 up to 500 is 497, so the counter is deleted there and set again
        // by 498, 499 and 500. A delete that slipped behind those writes would leave no row.
        if (i % 7 == 0) store.DeleteKey("Counter");
        store.SetString("Last", std::to_string(i));
    }
    // Deleted last, so exactly one row may remain; a write that overtook this delete would leave a
    // second.
    store.DeleteKey("Last");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("Counter"), 500);

    sqlite3* database = nullptr;
    // Opened apart from the store and read-only, so it sees just what has been committed and not
    // what the store holds in memory.
    ASSERT_EQ(sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, int>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite's text pointer is good only until the next step, so the row is copied into a
        // string here.
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                          sqlite3_column_int(statement, 1));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Counter", 500}}));
}

// Makes files and folders immutable for the life of the guard: a read-only folder
// that binds root too.
class ImmutableGuard {
public:
    // Stops at the first path that fails and leaves Ok false. The paths marked up to then are
    // counted, so the destructor can undo a partial start as well.
    explicit ImmutableGuard(std::vector<std::string> paths) : m_paths(std::move(paths)) {
        for (const std::string& path : m_paths) {
            if (Chattr("+i", path) != 0) return;
            ++m_applied;
        }
        m_ok = true;
    }
    // Has to run before the folder is deleted, as nothing can be removed from an immutable folder.
    // A guard must therefore be declared after the data folder, so that it is destroyed first.
    ~ImmutableGuard() {
        for (size_t i = 0; i < m_applied; ++i) Chattr("-i", m_paths[i]);
    }
    // False when chattr is absent, the file system lacks the attribute or the user may not set it;
    // a test should then skip and not fail.
    bool Ok() const { return m_ok; }

private:
    // Runs through the shell with its error output dropped, and only zero means success. The
    // quotes let a path hold spaces.
    static int Chattr(const char* flag, const std::string& path) {
        const std::string command = std::string("chattr ") + flag + " '" + path + "' 2>/dev/null";
        return std::system(command.c_str());
    }
    std::vector<std::string> m_paths;
    // How many paths from the front of the list carry the attribute, and so how many the
    // destructor clears.
    size_t m_applied = 0;
    bool m_ok = false;
};

TEST(SettingsStoreTest, ReadOnlyFolderServesTheStoredValuesAndRefusesWrites) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    {
        SettingsStore plain(databasePath);
        plain.SetInt("Level", 12);
        EncryptedSettingsStore encrypted(databasePath);
        encrypted.SetInt("Coins", 340);
    }
    // The stores above are closed by now, with their values and the key file written. The files
    // are marked along with the folder, since an immutable folder alone would still let existing
    // files be changed.
    ImmutableGuard readOnly({databasePath, dataDir.File("settings.key"), dataDir.Path()});
    if (!readOnly.Ok()) GTEST_SKIP() << "this file system has no immutable attribute";

    LogCapture log;
    SettingsStore plain(databasePath);
    EncryptedSettingsStore encrypted(databasePath);
    EXPECT_EQ(plain.CurrentAccess(), SettingsStore::Access::ReadOnly);
    EXPECT_EQ(plain.GetInt("Level"), 12);
    EXPECT_EQ(plain.Status("Level"), SettingsStore::ValueStatus::Int);
    EXPECT_EQ(plain.Status("Unknown"), SettingsStore::ValueStatus::Missing);
    EXPECT_EQ(encrypted.GetInt("Coins"), 340);
    EXPECT_EQ(log.Warnings().size(), 2u);  // one per store: read-only, and why

    // Refused on the spot with false, not queued as on a writable file, where a failure would
    // appear only in Flush.
    EXPECT_FALSE(plain.SetInt("Level", 13));
    EXPECT_FALSE(plain.SetInt("Level", 14));
    EXPECT_FALSE(encrypted.SetInt("Coins", 0));
    // A refused write does not change the value in memory either, so the store never shows
    // something the file cannot keep.
    EXPECT_EQ(plain.GetInt("Level"), 12);
    EXPECT_EQ(encrypted.GetInt("Coins"), 340);
    // Refused writes were not queued, so nothing is pending and there is nothing to fail.
    EXPECT_TRUE(plain.Flush());
    // Three writes were refused but two errors are logged: the plain store's second refusal is
    // silent.
    EXPECT_EQ(log.Errors().size(), 2u);  // refusals are logged once per store
}

// Runs in a child process: opens the store over a file-size limit of zero bytes.
[[noreturn]] void OpenOverTheFileSizeLimit(const std::string& databasePath) {
    // Without this the first write over the limit would kill the child before it could report
    // anything.
    std::signal(SIGXFSZ, SIG_IGN);
    // Zero for the soft and the hard limit. Lowering the hard one may be final, which does no harm
    // in a child that is about to exit.
    rlimit none{};
    ::setrlimit(RLIMIT_FSIZE, &none);
    SettingsStore store(databasePath);
    const bool served =
        store.GetInt("Level") == 21 && store.Status("Level") == SettingsStore::ValueStatus::Int;
    // The refusal may come from the write itself or only from the commit; either counts, as long
    // as success is not reported.
    const bool refused = !store.SetInt("Level", 22) || !store.Flush();
    // Leaves without running destructors or exit handlers, so the child does not carry out cleanup
    // that belongs to the parent. The exit code is its only result.
    std::_Exit(served && refused ? 0 : 1);
}

// Over the file-size limit at start-up (in a child process, so the limit stays there).
TEST(SettingsStoreTest, FileSizeLimitAtOpenStillServesTheStoredValues) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    // Written and closed before the child starts, so the value is in the file and the child has no
    // open connection to inherit.
    SettingsStore(databasePath).SetInt("Level", 21);
    EXPECT_EXIT(OpenOverTheFileSizeLimit(databasePath), ::testing::ExitedWithCode(0), "");
    // The limit ended with the child, so this is an ordinary open; still reading 21 shows that the
    // attempted 22 left no trace.
    EXPECT_EQ(SettingsStore(databasePath).GetInt("Level"), 21);
}

// A database that cannot be opened at all: nothing is known, so nothing reads as missing.
TEST(SettingsStoreTest, UnopenableDatabaseReadsEveryKeyAsUnreadable) {
    TestDataDir dataDir;
    // A folder in the database's place makes the open fail whatever rights the user has.
    std::filesystem::create_directory(dataDir.File("settings.db"));
    LogCapture log;
    SettingsStore store(dataDir.File("settings.db"));
    EXPECT_EQ(store.CurrentAccess(), SettingsStore::Access::Unavailable);
    // Unreadable and not Missing: a caller who treated the key as new could take a player with
    // saved progress for a first start.
    EXPECT_EQ(store.Status("Level"), SettingsStore::ValueStatus::Unreadable);
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level", 7), 7);
    EXPECT_FALSE(store.SetInt("Level", 8));
    EXPECT_FALSE(store.SetInt("Level", 9));
    // Still the default, so neither refused write was kept in memory.
    EXPECT_EQ(store.GetInt("Level", 7), 7);
    EXPECT_EQ(log.Errors().size(), 2u);  // the open once, the refused write once
}

TEST(SettingsStoreTest, RolledBackOrDeletedEncryptedValuesReadAsTampered) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    {
        EncryptedSettingsStore store(databasePath);
        store.SetInt("Coins", 10);
        store.SetInt("Level", 3);
        store.SetString("Name", "ace");
    }
    // Keeps the sealed bytes of the value 10 aside, to be put back after a newer value has been
    // written.
    RunSql(databasePath, "CREATE TABLE stash AS SELECT * FROM encrypted_settings WHERE key = 'Coins'");
    // Makes the stashed copy out of date: from here on the valid value of "Coins" is 2500.
    EncryptedSettingsStore(databasePath).SetInt("Coins", 2500);
    // The restored bytes are genuine for this key name and kind, and a deleted row leaves nothing
    // to check. Looking at rows one by one could detect neither; it takes a record of what the
    // table should hold.
    RunSql(databasePath,
           "UPDATE encrypted_settings SET value = (SELECT value FROM stash) WHERE key = 'Coins';"
           "DELETE FROM encrypted_settings WHERE key = 'Level';");

    {
        EncryptedSettingsStore store(databasePath);
        for (const char* key : {"Coins", "Level"}) {
            SCOPED_TRACE(key);
            LogCapture log;
            EXPECT_EQ(store.GetInt(key, -1), -1);
            // Both keys give the default and count as absent, but the error logged sets them apart
            // from keys that were never written.
            EXPECT_FALSE(store.HasKey(key));
            EXPECT_EQ(store.GetInt(key, -1), -1);
            ASSERT_EQ(log.Errors().size(), 1u);  // once, not on every read
            EXPECT_NE(log.Errors()[0].find("'" + std::string(key) + "'"), std::string::npos);
        }
        // The damage stays with the keys it concerns; a value that was not touched still opens in
        // the same table.
        EXPECT_EQ(store.GetString("Name"), "ace");
        // A fresh write of a tampered key is trusted again.
        store.SetInt("Coins", 7);
    }
    EncryptedSettingsStore store(databasePath);
    EXPECT_EQ(store.GetInt("Coins"), 7);
    // The write to "Coins" did not settle this one: "Level" is still gone and still gives its
    // default after another commit and a reopen.
    EXPECT_EQ(store.GetInt("Level", -1), -1);
    EXPECT_EQ(store.GetString("Name"), "ace");
}

// Two store objects on one file (one should be the rule, but nothing stops a second):
// neither may make the other's values read as tampered.
TEST(SettingsStoreTest, TwoEncryptedStoresOnOneFileKeepEachOthersValues) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string key(64, 'b');
    EncryptedSettingsStore first(databasePath, key);
    EncryptedSettingsStore second(databasePath, key);
    first.Status("Coins");  // both loaded before either writes
    second.Status("Coins");
    first.SetInt("Coins", 1);
    ASSERT_TRUE(first.Flush());
    second.SetInt("Level", 2);
    ASSERT_TRUE(second.Flush());
    // The file has changed since this store last wrote: it now holds the other store's "Level".
    // This write must take that into account and not seal a record of the table that leaves it
    // out.
    first.SetInt("Gems", 3);
    ASSERT_TRUE(first.Flush());
    // Both stores have now written this key; the later commit wins, so 4 is expected below and not
    // 1.
    second.SetInt("Coins", 4);
    ASSERT_TRUE(second.Flush());
    first.SetInt("Stars", 5);
    ASSERT_TRUE(first.Flush());

    LogCapture log;
    EncryptedSettingsStore reopened(databasePath, key);
    EXPECT_EQ(reopened.GetInt("Coins"), 4);
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(reopened.GetInt("Gems"), 3);
    EXPECT_EQ(reopened.GetInt("Stars"), 5);
    // Reading back the right values is not enough: none of the writes may have left a trace that
    // looks like tampering.
    EXPECT_TRUE(log.Errors().empty());
}

// Rows as the store wrote them before it kept an index: the key name and the kind
// bound in, nothing else.
void InsertUnindexedRow(const std::string& databasePath, const std::string& keyHex, const std::string& key,
                        int kind, const std::string& plaintext) {
    // sodium_init returns 0 the first time and 1 when it has already run; only a negative result
    // is a failure.
    ASSERT_EQ(sodium_init() >= 0, true);
    unsigned char secret[32];
    // The key is 64 hex digits, which fill the 32 bytes exactly.
    ASSERT_EQ(sodium_hex2bin(secret, sizeof secret, keyHex.data(), keyHex.size(), nullptr, nullptr, nullptr),
              0);
    // Builds the data that is authenticated but not stored in the sealed bytes: key name, a zero
    // byte, then the kind as a digit. "Level" with kind 1 gives "Level", zero, "1". The reader
    // must rebuild exactly this, or the value does not open.
    std::string associated = key;
    associated.push_back('\0');
    associated.push_back(static_cast<char>('0' + kind));
    // Laid out as nonce, ciphertext, tag. The ciphertext is as long as the plaintext, so "ace"
    // takes 24 + 3 + 16 = 43 bytes.
    std::string sealed(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plaintext.size() +
                           crypto_aead_xchacha20poly1305_ietf_ABYTES,
                       '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A new random nonce for each row; it is no secret and stays in front, because opening the
    // value needs it.
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr,
        reinterpret_cast<const unsigned char*>(plaintext.data()), plaintext.size(),
        reinterpret_cast<const unsigned char*>(associated.data()), associated.size(), nullptr, nonce, secret);

    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.c_str(), &database), SQLITE_OK);
    // An existing table is kept, so the helper can be called once for each row.
    sqlite3_exec(
        database,
        "CREATE TABLE IF NOT EXISTS encrypted_settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
        "NULL, value)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "INSERT OR REPLACE INTO encrypted_settings VALUES (?1, ?2, ?3)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound bytes need not outlive the
    // call.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, kind);
    sqlite3_bind_blob(statement, 3, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

// Returns -1 when the table cannot be read, which tells a missing table from an empty one with 0
// rows. The table name is joined into the SQL because a parameter can stand only for a value.
int CountRows(const std::string& databasePath, const std::string& table) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(database, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    // Also reached when the prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return count;
}

TEST(SettingsStoreTest, ValuesSealedBeforeTheIndexAreKeptAndResealedOnTheFirstWrite) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string key(64, 'd');
    // An int is sealed as its decimal text, so the plaintext is a string for both kinds.
    InsertUnindexedRow(databasePath, key, "Level", 1, "5");
    InsertUnindexedRow(databasePath, key, "Name", 2, "ace");
    // Saves a row in the old form while it is still accepted, to offer it again once the index
    // exists.
    RunSql(databasePath, "CREATE TABLE stash AS SELECT * FROM encrypted_settings WHERE key = 'Level'");

    {
        EncryptedSettingsStore store(databasePath, key);
        // There is no index yet, so a row that opens under the key is taken as it is.
        EXPECT_EQ(store.GetInt("Level"), 5);
        EXPECT_EQ(store.GetString("Name"), "ace");
        // The first write creates the index and has to take in the two old values too, or they
        // would be rejected at the next open.
        EXPECT_TRUE(store.SetInt("Coins", 1));
        ASSERT_TRUE(store.Flush());
    }
    // One row for the whole table, although three values are stored by now.
    EXPECT_EQ(CountRows(databasePath, "encrypted_settings_index"), 1);
    {
        EncryptedSettingsStore store(databasePath, key);
        EXPECT_EQ(store.GetInt("Level"), 5);
        EXPECT_EQ(store.GetString("Name"), "ace");
        EXPECT_EQ(store.GetInt("Coins"), 1);
    }
    // Once indexed, a value sealed the old way is not taken back.
    RunSql(databasePath,
           "UPDATE encrypted_settings SET value = (SELECT value FROM stash) WHERE key = 'Level'");
    LogCapture log;
    // The same bytes gave 5 before the index was made. The key is still right, so it is the index
    // that turns them down now.
    EXPECT_EQ(EncryptedSettingsStore(databasePath, key).GetInt("Level", -1), -1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// With a key that opens none of the stored values, re-sealing would throw them all away.
TEST(SettingsStoreTest, WritesUnderAKeyThatOpensNothingAreRefused) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string rightKey(64, 'd');
    const std::string wrongKey(64, 'e');
    InsertUnindexedRow(databasePath, rightKey, "Level", 1, "5");
    const std::string indexedPath = dataDir.File("indexed.db");
    // The second file is written by the store itself and so has an index; the first has only a
    // bare row. The refusal must work for both.
    EncryptedSettingsStore(indexedPath, rightKey).SetInt("Level", 6);

    for (const std::string& path : {databasePath, indexedPath}) {
        SCOPED_TRACE(path);
        {
            LogCapture log;
            EncryptedSettingsStore store(path, wrongKey);
            EXPECT_EQ(store.Status("Level"), EncryptedSettingsStore::ValueStatus::Unreadable);
            EXPECT_FALSE(store.SetInt("Coins", 1));
            // The failed read and the refused write together log a single error.
            EXPECT_EQ(log.Errors().size(), 1u);
        }
        // The two files hold 5 and 6; checking for anything but the default 0 suits both and shows
        // that the refused write destroyed nothing.
        EXPECT_NE(EncryptedSettingsStore(path, rightKey).GetInt("Level"), 0);
        {
            EncryptedSettingsStore store(path, wrongKey);
            EXPECT_TRUE(store.DeleteAll());  // the way to start afresh under another key
            EXPECT_TRUE(store.SetInt("Coins", 1));
        }
        // After the deletion the table belongs to the other key: what it writes opens again in a
        // new store.
        EXPECT_EQ(EncryptedSettingsStore(path, wrongKey).GetInt("Coins"), 1);
    }
}

// Files made by something else: tables of the right names with other shapes.
TEST(SettingsStoreTest, ForeignTablesReadAsDefaultsWithoutCrashing) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    // Each table exists, so creating it if missing would not help. The plain one lacks the
    // expected columns; the encrypted one holds a null key, a kind given as text and a null value;
    // the index entry is far too short to be a sealed one.
    RunSql(databasePath,
           "CREATE TABLE settings (a);"
           "CREATE TABLE encrypted_settings (key, kind, value);"
           "INSERT INTO encrypted_settings VALUES (NULL, 1, x'00'), ('Level', 'one', 3), ('Coins', 1, NULL);"
           "CREATE TABLE encrypted_settings_index (id, value);"
           "INSERT INTO encrypted_settings_index VALUES (1, 'short');");
    LogCapture log;
    SettingsStore plain(databasePath);
    EXPECT_EQ(plain.GetInt("Level", 4), 4);
    // The table cannot be queried for the key, so the answer is unreadable and not missing.
    EXPECT_EQ(plain.Status("Level"), SettingsStore::ValueStatus::Unreadable);
    EncryptedSettingsStore encrypted(databasePath, std::string(64, 'a'));
    EXPECT_EQ(encrypted.GetInt("Level", 4), 4);
    EXPECT_EQ(encrypted.GetInt("Coins", 5), 5);
    EXPECT_EQ(encrypted.Status("Coins"), EncryptedSettingsStore::ValueStatus::Unreadable);
    EXPECT_FALSE(encrypted.SetInt("Coins", 6));  // the index cannot be opened: the rows are kept
}

// Only under scripts/with-secret-service.sh: a private bus and a throw-away keyring,
// never the keyring of whoever runs the tests.
TEST(SettingsStoreTest, KeyMovesIntoTheSecretServiceWhenOneRuns) {
    // Both conditions are needed: a desktop may well have a service running, and without the
    // variable the test would write to the user's real keyring.
    if (std::getenv("FREEFALL_TEST_SECRET_SERVICE") == nullptr || !engine::SecretKeySource::Available())
        GTEST_SKIP() << "run under scripts/with-secret-service.sh";
    ::unsetenv("FREEFALL_SETTINGS_KEY");
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    // An install from before: its key in the file beside the database.
    const std::string fileKey(64, 'f');
    // The newline at the end is part of the setup: it must be stripped on reading, as the lookup
    // below expects the bare 64 digits.
    ASSERT_EQ(engine::FileSystem::AtomicCreateText(dataDir.File("settings.key"), fileKey + "\n", 0600),
              engine::FileSystem::CreateResult::Created);
    // Sealed with the key from the file, so the value opens only if that same key is carried over
    // and no new one is made.
    InsertUnindexedRow(databasePath, fileKey, "Level", 1, "5");
    {
        EncryptedSettingsStore store(databasePath);
        EXPECT_EQ(store.GetInt("Level"), 5);
        EXPECT_TRUE(store.SetInt("Coins", 9));
    }
    // The file is deleted once the service holds the key, so that the secret no longer lies beside
    // the data it protects.
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("settings.key")));
    std::string kept;
    std::string failure;
    // Entries are looked up by database path, so each database has its own key.
    ASSERT_EQ(engine::SecretKeySource::Lookup(databasePath, kept, failure),
              engine::SecretKeySource::Result::Found);
    EXPECT_EQ(kept, fileKey);
    {
        // The key file is gone, so both values can open only with the key from the service.
        EncryptedSettingsStore store(databasePath);
        EXPECT_EQ(store.GetInt("Level"), 5);
        EXPECT_EQ(store.GetInt("Coins"), 9);
    }

    // A new install never writes a key file.
    const std::string freshPath = dataDir.File("fresh/settings.db");
    {
        // The folder "fresh" does not exist yet; the store has to create it as well as a new key.
        EncryptedSettingsStore store(freshPath);
        EXPECT_TRUE(store.SetInt("Coins", 3));
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("fresh/settings.key")));
    // A second store on the same path finds the key again, although no file was written for it.
    EXPECT_EQ(EncryptedSettingsStore(freshPath).GetInt("Coins"), 3);
    // The entries live in the keyring and not in the test's folder, so they have to be removed one
    // by one.
    EXPECT_TRUE(engine::SecretKeySource::Remove(databasePath, failure));
    EXPECT_TRUE(engine::SecretKeySource::Remove(freshPath, failure));
}

}  // namespace
