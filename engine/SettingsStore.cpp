#include "engine/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {
namespace {

using Binder = std::function<void(sqlite3_stmt*)>;
using RowReader = std::function<void(sqlite3_stmt*)>;

// Prepares, binds and steps one statement; SQLITE_DONE means success.
int RunStatement(sqlite3* database, const std::string& sql, const Binder& bind, const RowReader& readRow) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        return result;
    }
    if (bind) bind(statement);
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (readRow) readRow(statement);
    }
    sqlite3_finalize(statement);
    return result;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column, bool binary) {
    const void* data = binary ? sqlite3_column_blob(statement, column)
                              : static_cast<const void*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                           : std::string();
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && last == end;
}

std::unique_ptr<SettingsStore>& SharedSlot() {
    static std::unique_ptr<SettingsStore> shared;
    return shared;
}

}  // namespace

SettingsStore::SettingsStore(std::string databasePath)
    : SettingsStore(std::move(databasePath), "settings", false) {}

SettingsStore::SettingsStore(std::string databasePath, std::string table, bool binaryValues)
    : m_databasePath(std::move(databasePath)), m_table(std::move(table)), m_binaryValues(binaryValues) {}

SettingsStore::~SettingsStore() {
    Close();
}

SettingsStore& SettingsStore::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<SettingsStore>(
            (std::filesystem::path(Application::PersistentDataPath()) / "settings.db").string());
    }
    return *shared;
}

void SettingsStore::ResetShared() {
    SharedSlot().reset();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    const std::optional<StoredValue> stored = ReadValue(key);
    if (!stored) return defaultValue;
    if (stored->kind != ValueKind::Int) {
        Log::Warning("{}: '{}' holds {}, not an integer; using the default", StoreName(), key,
                     KindName(stored->kind));
        return defaultValue;
    }
    int value = 0;
    if (!ParseInt(stored->bytes, value)) {
        Log::Error("{}: the value of '{}' in '{}' is damaged; using the default", StoreName(), key,
                   m_databasePath);
        return defaultValue;
    }
    return value;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    WriteValue(key, ValueKind::Int, std::to_string(value));
}

std::string SettingsStore::GetString(const std::string& key, std::string defaultValue) {
    std::optional<StoredValue> stored = ReadValue(key);
    if (!stored) return defaultValue;
    if (stored->kind != ValueKind::String) {
        Log::Warning("{}: '{}' holds {}, not a string; using the default", StoreName(), key,
                     KindName(stored->kind));
        return defaultValue;
    }
    return std::move(stored->bytes);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    WriteValue(key, ValueKind::String, value);
}

bool SettingsStore::HasKey(const std::string& key) {
    if (!EnsureOpen()) return false;
    bool found = false;
    const int result = RunStatement(
        m_database, "SELECT 1 FROM " + m_table + " WHERE key = ?1",
        [&](sqlite3_stmt* statement) { BindText(statement, 1, key); }, [&](sqlite3_stmt*) { found = true; });
    if (result != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(m_database);
        if (IsDamage(result))
            MoveDamagedFileAside(reason);
        else
            Log::Error("{}: could not look up '{}' in '{}': {}", StoreName(), key, m_databasePath, reason);
        return false;
    }
    return found;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (!EnsureOpen()) {
        Log::Error("{}: could not delete '{}': the database '{}' cannot be opened", StoreName(), key,
                   m_databasePath);
        return;
    }
    const int result = RunStatement(
        m_database, "DELETE FROM " + m_table + " WHERE key = ?1",
        [&](sqlite3_stmt* statement) { BindText(statement, 1, key); }, nullptr);
    if (result != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(m_database);
        if (IsDamage(result))
            MoveDamagedFileAside(reason);  // the fresh file has no such key either
        else
            Log::Error("{}: could not delete '{}' from '{}': {}", StoreName(), key, m_databasePath, reason);
    }
}

void SettingsStore::DeleteAll() {
    if (!EnsureOpen()) {
        Log::Error("{}: could not delete all keys: the database '{}' cannot be opened", StoreName(),
                   m_databasePath);
        return;
    }
    const int result = RunStatement(m_database, "DELETE FROM " + m_table, nullptr, nullptr);
    if (result != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(m_database);
        if (IsDamage(result))
            MoveDamagedFileAside(reason);
        else
            Log::Error("{}: could not delete all keys from '{}': {}", StoreName(), m_databasePath, reason);
    }
}

std::optional<SettingsStore::StoredValue> SettingsStore::ReadValue(const std::string& key) {
    if (!EnsureOpen()) return std::nullopt;
    std::optional<StoredValue> stored;
    bool unknownKind = false;
    const int result = RunStatement(
        m_database, "SELECT kind, value FROM " + m_table + " WHERE key = ?1",
        [&](sqlite3_stmt* statement) { BindText(statement, 1, key); },
        [&](sqlite3_stmt* statement) {
            const int kind = sqlite3_column_int(statement, 0);
            if (kind != static_cast<int>(ValueKind::Int) && kind != static_cast<int>(ValueKind::String)) {
                unknownKind = true;
                return;
            }
            stored = StoredValue{static_cast<ValueKind>(kind), ColumnBytes(statement, 1, m_binaryValues)};
        });
    if (result != SQLITE_DONE) {
        const std::string reason = sqlite3_errmsg(m_database);
        if (IsDamage(result))
            MoveDamagedFileAside(reason);
        else
            Log::Error("{}: could not read '{}' from '{}': {}", StoreName(), key, m_databasePath, reason);
        return std::nullopt;
    }
    if (unknownKind) {
        Log::Error("{}: the value of '{}' in '{}' is damaged; using the default", StoreName(), key,
                   m_databasePath);
    }
    return stored;
}

bool SettingsStore::WriteValue(const std::string& key, ValueKind kind, const std::string& bytes) {
    const std::string sql = "INSERT INTO " + m_table +
                            " (key, kind, value) VALUES (?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    const Binder bind = [&](sqlite3_stmt* statement) {
        BindText(statement, 1, key);
        sqlite3_bind_int(statement, 2, static_cast<int>(kind));
        int number = 0;
        if (m_binaryValues) {
            sqlite3_bind_blob(statement, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else if (kind == ValueKind::Int && ParseInt(bytes, number)) {
            sqlite3_bind_int(statement, 3, number);
        } else {
            BindText(statement, 3, bytes);
        }
    };
    // One retry: a damaged file is moved aside and the value goes into the fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureOpen()) break;
        // Autocommit: each write is its own committed transaction.
        const int result = RunStatement(m_database, sql, bind, nullptr);
        if (result == SQLITE_DONE) return true;
        const std::string reason = sqlite3_errmsg(m_database);
        if (attempt == 0 && IsDamage(result)) {
            MoveDamagedFileAside(reason);
            continue;
        }
        Log::Error("{}: could not save '{}' to '{}': {}", StoreName(), key, m_databasePath, reason);
        return false;
    }
    Log::Error("{}: could not save '{}': the database '{}' cannot be opened", StoreName(), key,
               m_databasePath);
    return false;
}

bool SettingsStore::EnsureOpen() {
    if (m_database != nullptr && !FileWasReplaced()) return true;
    Close();
    return Open();
}

bool SettingsStore::Open() {
    std::string failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::filesystem::path folder = std::filesystem::path(m_databasePath).parent_path();
        std::error_code folderError;
        if (!folder.empty()) std::filesystem::create_directories(folder, folderError);

        int result = sqlite3_open_v2(m_databasePath.c_str(), &m_database,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_extended_result_codes(m_database, 0);
            sqlite3_busy_timeout(m_database, 2000);
            // WAL with synchronous=FULL: every write is a piece of the player's progress
            // and writes are rare, so we pay an fsync per commit to survive power loss.
            std::string integrity;
            const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                   "PRAGMA quick_check"};
            for (const char* sql : setup) {
                result = RunStatement(m_database, sql, nullptr, [&](sqlite3_stmt* statement) {
                    if (std::string_view(sql) == "PRAGMA quick_check")
                        integrity += ColumnBytes(statement, 0, false);
                });
                if (result != SQLITE_DONE) break;
            }
            if (result == SQLITE_DONE && integrity != "ok") result = SQLITE_CORRUPT;
            if (result == SQLITE_DONE) {
                const std::string schema = "CREATE TABLE IF NOT EXISTS " + m_table +
                                           " (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
                result = RunStatement(m_database, schema, nullptr, nullptr);
            }
        }
        if (result == SQLITE_DONE) {
            struct stat status {};
            if (::stat(m_databasePath.c_str(), &status) == 0) {
                m_fileDevice = status.st_dev;
                m_fileInode = status.st_ino;
            }
            m_openFailureLogged = false;
            return true;
        }
        failure = m_database != nullptr ? sqlite3_errmsg(m_database) : sqlite3_errstr(result);
        if (result == SQLITE_CORRUPT && failure == "not an error") failure = "the integrity check failed";
        if (attempt == 0 && IsDamage(result)) {
            MoveDamagedFileAside(failure);
            if (std::filesystem::exists(m_databasePath)) break;  // could not be moved; never overwrite it
            continue;
        }
        break;
    }
    Close();
    // A folder that cannot be written is logged once, not on every read.
    if (!m_openFailureLogged) {
        Log::Error("{}: could not open the database '{}': {}", StoreName(), m_databasePath, failure);
        m_openFailureLogged = true;
    }
    return false;
}

void SettingsStore::Close() {
    if (m_database != nullptr) sqlite3_close_v2(m_database);
    m_database = nullptr;
}

bool SettingsStore::IsDamage(int resultCode) const {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SettingsStore::MoveDamagedFileAside(const std::string& reason) {
    Close();
    std::string aside =
        fmt::format("{}.corrupt-{}", m_databasePath, static_cast<long long>(std::time(nullptr)));
    for (int suffix = 1; std::filesystem::exists(aside); ++suffix) {
        aside = fmt::format("{}.corrupt-{}-{}", m_databasePath, static_cast<long long>(std::time(nullptr)),
                            suffix);
    }
    std::error_code error;
    std::filesystem::rename(m_databasePath, aside, error);
    if (error) {
        Log::Error("{}: the database '{}' is damaged ({}) and could not be moved aside: {}", StoreName(),
                   m_databasePath, reason, error.message());
        return;
    }
    // The journal belongs to the damaged file; keep it with it.
    std::error_code ignored;
    if (std::filesystem::exists(m_databasePath + "-wal", ignored)) {
        std::filesystem::rename(m_databasePath + "-wal", aside + "-wal", ignored);
    }
    std::filesystem::remove(m_databasePath + "-shm", ignored);
    Log::Error("{}: the database '{}' is damaged ({}); moved it to '{}' and started a fresh one", StoreName(),
               m_databasePath, reason, aside);
}

// Another store on the same file may have moved a damaged file aside; follow it to
// the fresh file rather than writing into the old one.
bool SettingsStore::FileWasReplaced() const {
    struct stat status {};
    if (::stat(m_databasePath.c_str(), &status) != 0) return true;
    return status.st_dev != m_fileDevice || status.st_ino != m_fileInode;
}

}  // namespace engine
