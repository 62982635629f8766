#pragma once
// Commits one settings table's changes on a thread of its own, in the order they
// were made, so the fsync of a durable commit never stalls the frame. Changes that
// queue up while a commit is on its way go into the next commit together.
//
// A change is acknowledged once Flush() has returned true after it was queued: it
// is then committed and survives a crash, a kill or a power cut. Queued changes are
// also committed when the writer is destroyed. Failures are logged on the calling
// thread, at the next Queue() or Flush().
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SettingsChange {
    enum class Op { Set, Delete, DeleteAll };
    Op op = Op::Set;
    std::string key;
    int kind = 0;
    std::string value;  // as the caller gave it; the table encodes it
};

// How changes become rows of one table. Lives on the writer thread once handed over.
class SettingsTableWriter {
public:
    virtual ~SettingsTableWriter() = default;
    // Takes the change into what the table should hold, before any row is written.
    virtual void Remember(const SettingsChange& change) = 0;
    // Called first inside each commit's transaction.
    virtual int Begin(sqlite3* database) {
        (void)database;
        return 0;
    }
    // The commit that wrote the remembered changes succeeded.
    virtual void Committed() {}
    // Writes remembered changes inside an open transaction; SQLite result codes.
    virtual int Write(sqlite3* database, const SettingsChange& change) = 0;
    // Called once per commit, after the changes.
    virtual int Finish(sqlite3* database) {
        (void)database;
        return 0;
    }
    // Replaces every row with what the table should hold: for a fresh file, and after
    // a failed commit so that the file catches up with the game.
    virtual int RewriteAll(sqlite3* database) = 0;
    // The connection is about to close: drop statements prepared on it.
    virtual void Detach() = 0;
};

class SettingsWriter {
public:
    // Takes over `database` (already open for writing, may be null) and `table`.
    SettingsWriter(std::string databasePath, std::string storeName, std::vector<std::string> schema,
                   sqlite3* database, std::unique_ptr<SettingsTableWriter> table, bool rewriteFirst);
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void Queue(SettingsChange change);
    // Waits until every queued change is committed or has failed. True when none of
    // those queued since the previous Flush failed.
    bool Flush();
    // Changes that could not be committed since the writer started.
    uint64_t FailedChanges() const { return m_failedChanges.load(std::memory_order_relaxed); }

private:
    using Message = std::pair<LogLevel, std::string>;

    void Run();
    bool Commit(const std::vector<SettingsChange>& batch);
    int CommitOnce(const std::vector<SettingsChange>& batch);
    int PrepareTransactions();
    bool Reopen();
    void CloseDatabase();
    void Report(LogLevel level, std::string text);
    void DeliverMessages(std::unique_lock<std::mutex>& lock);

    const std::string m_databasePath;
    const std::string m_storeName;
    const std::vector<std::string> m_schema;

    // Writer thread only.
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    SettingsDatabase::FileIdentity m_fileIdentity;
    std::unique_ptr<SettingsTableWriter> m_table;
    bool m_needsRewrite = false;

    // Shared, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<SettingsChange> m_queue;
    uint64_t m_queuedCount = 0;
    uint64_t m_settledCount = 0;
    uint64_t m_failedSinceFlush = 0;
    std::vector<Message> m_messages;
    bool m_stopping = false;
    std::atomic<uint64_t> m_failedChanges{0};

    std::thread m_thread;
};

}  // namespace engine
