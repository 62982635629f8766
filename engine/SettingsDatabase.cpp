/*
 * Opens the SQLite file behind the settings stores, for writing or for reading alone, and verifies
 * it before handing the connection out. Both openers run QuickCheck and return either a usable
 * connection, or null with a result code and a text. A caller passes that code to IsDamage and,
 * for a damaged file, calls MoveAside before opening the path again. No state is kept between
 * calls: connections and kept statements belong to the caller, who finalizes and closes them.
 */
#include "engine/SettingsDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

void CloseQuietly(sqlite3*& database) {
    if (database != nullptr) sqlite3_close_v2(database);
    database = nullptr;
}

// "ok" from the quick check, else the first problem it names.
int QuickCheck(sqlite3* database, std::string& failure) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string verdict;
    if (result == SQLITE_OK) {
        // The first row decides the verdict, but stepping goes on to SQLITE_DONE so that a read
        // error further on is still caught.
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (verdict.empty() && text != nullptr) verdict = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        failure = SettingsDatabase::ErrorText(database, result);
        return result;
    }
    if (verdict != "ok") {
        failure = "the integrity check failed";
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// A file: URI naming `path` exactly, whatever characters it holds.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        // Unescaped, a '?' would start the query part and a '#' the fragment: '/data/a#b%.db'
        // becomes 'file:/data/a%23b%25.db'.
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri;
}

bool HasUncheckpointedJournal(const std::string& path) {
    std::error_code error;
    // A missing journal sets `error` and counts as none, as does an empty one. Any other size
    // counts as pending, even if its commits have already reached the main file.
    const auto size = std::filesystem::file_size(path + "-wal", error);
    return !error && size > 0;
}

}  // namespace

int SettingsDatabase::OpenForWriting(const std::string& path, const std::vector<std::string>& schema,
                                     sqlite3*& database, std::string& failure) {
    database = nullptr;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code folderError;
    if (!folder.empty()) std::filesystem::create_directories(folder, folderError);

    int result =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_extended_result_codes(database, 0);
        // Another connection may hold the lock, so a statement waits up to two seconds before it
        // gives up as busy.
        sqlite3_busy_timeout(database, 2000);
        // WAL with synchronous=FULL: every commit is fsynced, so a commit that
        // returned survives a crash or a power cut.
        result = Execute(database, "PRAGMA journal_mode=WAL");
        if (result == SQLITE_OK) result = Execute(database, "PRAGMA synchronous=FULL");
        if (result == SQLITE_OK) result = QuickCheck(database, failure);
        for (const std::string& statement : schema) {
            if (result != SQLITE_OK) break;
            result = Execute(database, statement.c_str());
        }
    }
    if (result == SQLITE_OK) return SQLITE_OK;
    // The message belongs to the connection, so it is copied before the close. SQLite can hand out
    // a connection even when opening failed, so that case needs the close too.
    if (failure.empty()) failure = ErrorText(database, result);
    CloseQuietly(database);
    return result;
}

int SettingsDatabase::OpenForReading(const std::string& path, sqlite3*& database, std::string& failure) {
    database = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_extended_result_codes(database, 0);
        result = QuickCheck(database, failure);
    }
    if (result == SQLITE_OK) return SQLITE_OK;
    CloseQuietly(database);
    // Where the shared-memory index of the journal cannot be made (a read-only
    // folder, a file-size limit), read the main file alone: exact as long as no
    // journal holds commits that are not in it yet.
    if (!IsDamage(result) && !HasUncheckpointedJournal(path)) {
        // The first attempt's text must go, because the fallback's own error is filled in only
        // while `failure` is empty.
        failure.clear();
        const std::string uri = FileUri(path) + "?immutable=1";
        result = sqlite3_open_v2(uri.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (result == SQLITE_OK) {
            sqlite3_extended_result_codes(database, 0);
            result = QuickCheck(database, failure);
        }
        if (result == SQLITE_OK) return SQLITE_OK;
    }
    if (failure.empty()) failure = ErrorText(database, result);
    CloseQuietly(database);
    return result;
}

bool SettingsDatabase::IsDamage(int resultCode) {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, which
    // is SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SettingsDatabase::MoveAside(const std::string& path, const std::string& storeName,
                                        const std::string& reason, bool& moved) {
    const auto now = static_cast<long long>(std::time(nullptr));
    std::string aside = fmt::format("{}.corrupt-{}", path, now);
    std::error_code existsError;
    // A rename can replace an existing file, so a free name is found first:
    // 'settings.db.corrupt-1700000000', then the same with '-1', then '-2'.
    for (int suffix = 1; std::filesystem::exists(aside, existsError); ++suffix) {
        aside = fmt::format("{}.corrupt-{}-{}", path, now, suffix);
    }
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        moved = false;
        return fmt::format("{}: the database '{}' is damaged ({}) and could not be moved aside: {}",
                           storeName, path, reason, error.message());
    }
    // The journal belongs to the damaged file; keep it with it.
    std::error_code ignored;
    if (std::filesystem::exists(path + "-wal", ignored))
        std::filesystem::rename(path + "-wal", aside + "-wal", ignored);
    // SQLite can rebuild this index from the journal, so it is not kept; left here, it would
    // describe a file that is no longer at this path.
    std::filesystem::remove(path + "-shm", ignored);
    moved = true;
    return fmt::format("{}: the database '{}' is damaged ({}); moved it to '{}' and started a fresh one",
                       storeName, path, reason, aside);
}

SettingsDatabase::FileIdentity SettingsDatabase::Identify(const std::string& path) {
    struct stat status {};
    // A path that cannot be examined yields exists = false, which never equals the identity of a
    // file that was found.
    if (::stat(path.c_str(), &status) != 0) return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
            true};
}

int SettingsDatabase::Prepare(sqlite3* database, const std::string& sql, sqlite3_stmt*& statement) {
    statement = nullptr;
    return sqlite3_prepare_v3(database, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &statement, nullptr);
}

// A table name cannot be bound as a parameter, so it is joined into the SQL and must be one of the
// program's own names. The upsert needs a unique `key` column. After a failure, the statements
// prepared so far are left for the caller to finalize.
int SettingsDatabase::PrepareRowStatements(sqlite3* database, const std::string& table, sqlite3_stmt*& upsert,
                                           sqlite3_stmt*& remove, sqlite3_stmt*& removeAll) {
    int result = Prepare(database,
                         "INSERT INTO " + table +
                             " (key, kind, value) VALUES (?1, ?2, ?3)"
                             " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         upsert);
    if (result == SQLITE_OK) result = Prepare(database, "DELETE FROM " + table + " WHERE key = ?1", remove);
    if (result == SQLITE_OK) result = Prepare(database, "DELETE FROM " + table, removeAll);
    return result;
}

int SettingsDatabase::Execute(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int SettingsDatabase::StepToEnd(sqlite3_stmt* statement) {
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    // The reset follows a failed step too, so the statement can run again; `result` keeps the code
    // from the step.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::string SettingsDatabase::ErrorText(sqlite3* database, int resultCode) {
    // The connection's message describes its latest error, so it is used only if that is the error
    // asked about; otherwise the general text for the code is returned.
    if (database != nullptr && sqlite3_errcode(database) == resultCode) return sqlite3_errmsg(database);
    return sqlite3_errstr(resultCode);
}

}  // namespace engine
