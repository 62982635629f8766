#pragma once
// Opening, checking and setting aside the SQLite file behind the settings stores.
// Shared by the stores (on the main thread) and their writer threads, so nothing
// here logs: failures come back as text for the caller to report.
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsDatabase {
public:
    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool exists = false;
        bool operator==(const FileIdentity&) const = default;
    };

    // Creates the folder and the file when missing, sets up the journal for durable
    // commits, checks the file and runs `schema`. SQLITE_OK or the failing code; on
    // failure `database` is null and `failure` says why.
    static int OpenForWriting(const std::string& path, const std::vector<std::string>& schema,
                              sqlite3*& database, std::string& failure);

    // For a folder or file that cannot be written: the stored values only.
    static int OpenForReading(const std::string& path, sqlite3*& database, std::string& failure);

    static bool IsDamage(int resultCode);

    // Moves a damaged file (and its journal) aside under a dated name. Returns the
    // line to log; `moved` says whether the path is now free for a fresh file.
    static std::string MoveAside(const std::string& path, const std::string& storeName,
                                 const std::string& reason, bool& moved);

    static FileIdentity Identify(const std::string& path);

    // A statement kept for the life of the connection.
    static int Prepare(sqlite3* database, const std::string& sql, sqlite3_stmt*& statement);
    // The three row statements both stores write with, on one of their own tables: upsert
    // (key, kind, value), delete one key, delete every key. Stops at the first failure.
    static int PrepareRowStatements(sqlite3* database, const std::string& table, sqlite3_stmt*& upsert,
                                    sqlite3_stmt*& remove, sqlite3_stmt*& removeAll);
    // Runs SQL that returns no rows; SQLITE_OK or the failing code.
    static int Execute(sqlite3* database, const char* sql);
    // Steps a kept statement to its end and resets it; SQLITE_OK or the failing code.
    static int StepToEnd(sqlite3_stmt* statement);

    static std::string ErrorText(sqlite3* database, int resultCode);
};

}  // namespace engine
