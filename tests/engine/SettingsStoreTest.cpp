#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/FileSystem.h"
#include "engine/SettingsStore.h"

namespace {

using engine::EncryptedSettingsStore;
using engine::SettingsStore;

// Runs SQL on the database behind the store's back, as a player with a hex editor would.
void RunSql(const std::string& databasePath, const std::string& sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(SettingsStoreTest, ValuesByKindSurviveReopening) {
    TestDataDir dataDir;
    {
        SettingsStore& store = SettingsStore::Shared();
        EXPECT_EQ(store.DatabasePath(), dataDir.File("settings.db"));
        EXPECT_EQ(store.GetInt("Level", 4), 4);
        EXPECT_FALSE(store.HasKey("Level"));
        store.SetInt("Level", 3);
        store.SetInt("Level", -12);
        store.SetString("AppVersion", "1.2.3");
        store.SetString("Quote'); DROP TABLE settings; --", "keys are data");
        store.SetInt("Audio_Mute", 1);
        store.DeleteKey("Audio_Mute");
    }
    SettingsStore::ResetShared();
    SettingsStore& store = SettingsStore::Shared();
    EXPECT_EQ(store.GetInt("Level"), -12);
    EXPECT_EQ(store.GetString("AppVersion", "0.0.0"), "1.2.3");
    EXPECT_EQ(store.GetString("Quote'); DROP TABLE settings; --"), "keys are data");
    EXPECT_TRUE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("Audio_Mute"));

    LogCapture log;
    EXPECT_EQ(store.GetInt("AppVersion", 8), 8);
    EXPECT_EQ(store.GetString("Level", "none"), "none");
    EXPECT_EQ(log.Warnings().size(), 2u);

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
        store.SetString("Name", "Skydiver \xF0\x9F\xAA\x82");
        store.SetInt("MoveTutorial", 1);
        store.DeleteKey("MoveTutorial");
    }
    EncryptedSettingsStore::ResetShared();

    struct stat status {};
    ASSERT_EQ(::stat(dataDir.File("settings.key").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EncryptedSettingsStore& store = EncryptedSettingsStore::Shared();
    EXPECT_EQ(store.GetInt("Level"), 17);
    EXPECT_EQ(store.GetString("Name"), "Skydiver \xF0\x9F\xAA\x82");
    EXPECT_FALSE(store.HasKey("MoveTutorial"));
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Level"));

    // Nothing readable lands in the file.
    const std::string raw = engine::FileSystem::ReadText(dataDir.File("settings.db")).value_or("") +
                            engine::FileSystem::ReadText(dataDir.File("settings.db-wal")).value_or("");
    EXPECT_EQ(raw.find("Skydiver"), std::string::npos);
}

TEST(SettingsStoreTest, AlteredOrMovedCiphertextReadsAsDefaultWithOneError) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    {
        EncryptedSettingsStore store(databasePath);
        store.SetInt("Level", 40);
        store.SetInt("Coins", 2);
        store.SetString("Name", "ace");
    }
    RunSql(databasePath,
           "UPDATE encrypted_settings SET value = (SELECT value FROM encrypted_settings WHERE key = 'Level') "
           "WHERE key = 'Coins';"
           "UPDATE encrypted_settings SET value = CAST(zeroblob(length(value)) AS BLOB) WHERE key = 'Name';"
           "UPDATE encrypted_settings SET kind = 2 WHERE key = 'Level';");

    EncryptedSettingsStore store(databasePath);
    struct Case {
        const char* key;
        const char* tampering;
        bool readAsInt;
    };
    const std::vector<Case> cases = {
        {"Coins", "ciphertext copied from another key", true},
        {"Name", "ciphertext overwritten", false},
        {"Level", "kind relabelled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tampering);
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
    EncryptedSettingsStore(databasePath, keyA).SetInt("Level", 9);
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("settings.key")));  // an explicit key needs no file

    ::setenv("FREEFALL_SETTINGS_KEY", keyA.c_str(), 1);
    EXPECT_EQ(EncryptedSettingsStore(databasePath).GetInt("Level"), 9);
    {
        LogCapture log;
        EXPECT_EQ(EncryptedSettingsStore(databasePath, keyB).GetInt("Level"), 0);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    ::setenv("FREEFALL_SETTINGS_KEY", "not hex", 1);
    {
        LogCapture log;
        EncryptedSettingsStore store(databasePath);
        store.SetInt("Level", 1);  // refused: it would be sealed under a key nobody asked for
        EXPECT_EQ(EncryptedSettingsStore(databasePath, keyA).GetInt("Level"), 9);
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_EQ(log.Errors()[0].find("not hex"), std::string::npos);  // key material is never logged
    }
    ::unsetenv("FREEFALL_SETTINGS_KEY");
}

TEST(SettingsStoreTest, GarbageDatabaseIsMovedAsideAndAFreshOneStarted) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    const std::string garbage(8192, '\x5a');
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(databasePath, garbage));

    LogCapture log;
    SettingsStore store(databasePath);
    EXPECT_EQ(store.GetInt("Level", 3), 3);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Level"), 4);

    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(databasePath), std::string::npos);
    const auto aside = FilesStartingWith(dataDir.Path(), "settings.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::FileSystem::ReadText(dataDir.File(aside[0])).value_or(""), garbage);
}

TEST(SettingsStoreTest, DamageFoundByOneStoreIsFollowedByTheOther) {
    TestDataDir dataDir;
    const std::string databasePath = dataDir.File("settings.db");
    SettingsStore plain(databasePath);
    EncryptedSettingsStore encrypted(databasePath);
    plain.SetInt("Level", 1);
    encrypted.SetInt("Level", 2);
    ASSERT_TRUE(engine::FileSystem::AtomicWriteText(databasePath, std::string(4096, '\x01')));
    std::filesystem::remove(databasePath + "-wal");

    LogCapture log;
    encrypted.SetInt("Level", 3);
    plain.SetInt("Level", 4);
    EXPECT_EQ(SettingsStore(databasePath).GetInt("Level"), 4);
    EXPECT_EQ(EncryptedSettingsStore(databasePath).GetInt("Level"), 3);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A file-size limit stands in for a full disk (it binds root too).
TEST(SettingsStoreTest, FailedWriteKeepsThePreviousValue) {
    TestDataDir dataDir;
    SettingsStore store(dataDir.File("settings.db"));
    store.SetString("AppVersion", "1.0.0");

    LogCapture log;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    store.SetString("AppVersion", std::string(1024 * 1024, 'v'));
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(store.GetString("AppVersion"), "1.0.0");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'AppVersion'"), std::string::npos);
    store.SetString("AppVersion", "1.0.1");
    EXPECT_EQ(SettingsStore(dataDir.File("settings.db")).GetString("AppVersion"), "1.0.1");
}

}  // namespace
