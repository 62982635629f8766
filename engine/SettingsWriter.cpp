/*
 * Commits queued setting changes on a thread of its own, one transaction per batch. Queue appends
 * under m_mutex, Run takes everything waiting and passes it to Commit, and the settled and failed
 * counts then release a waiting Flush. The connection, its statements and m_table are used by that
 * thread alone until the destructor has joined it. Problems met on the thread are stored by Report
 * and logged later from Queue, Flush or the destructor.
 */
#include "engine/SettingsWriter.h"

#include <sqlite3.h>

namespace engine {

SettingsWriter::SettingsWriter(std::string databasePath, std::string storeName,
                               std::vector<std::string> schema, sqlite3* database,
                               std::unique_ptr<SettingsTableWriter> table, bool rewriteFirst)
    : m_databasePath(std::move(databasePath)),
      m_storeName(std::move(storeName)),
      m_schema(std::move(schema)),
      m_database(database),
      m_table(std::move(table)),
      m_needsRewrite(rewriteFirst) {
    m_fileIdentity = SettingsDatabase::Identify(m_databasePath);
    m_thread = std::thread([this] { Run(); });
}

// Run returns only on an empty queue, so changes still waiting get their commit attempt before the
// join ends. Closing and the last log messages come after the join, when the thread can no longer
// touch the connection or add a message.
SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    CloseDatabase();
    std::unique_lock lock(m_mutex);
    DeliverMessages(lock);
}

void SettingsWriter::Queue(SettingsChange change) {
    std::unique_lock lock(m_mutex);
    m_queue.push_back(std::move(change));
    ++m_queuedCount;
    // Read before DeliverMessages, which releases the lock and lets the thread empty the queue.
    // With more than one change waiting, an earlier call has the wake-up in hand.
    const bool wasIdle = m_queue.size() == 1;
    if (!m_messages.empty()) DeliverMessages(lock);
    lock.unlock();
    if (wasIdle) m_wake.notify_one();
}

bool SettingsWriter::Flush() {
    std::unique_lock lock(m_mutex);
    // Failed changes count as settled too, so a failure cannot leave this waiting: with 5 queued
    // and 3 settled it waits for the other 2, whatever becomes of them.
    m_done.wait(lock, [this] { return m_settledCount == m_queuedCount; });
    const bool allCommitted = m_failedSinceFlush == 0;
    m_failedSinceFlush = 0;
    DeliverMessages(lock);
    return allCommitted;
}

// Logging happens on the caller's thread: log listeners are not made for others.
void SettingsWriter::DeliverMessages(std::unique_lock<std::mutex>& lock) {
    // Needs `lock` held and returns with it held. The messages are taken out first and logged
    // unlocked, so a listener that saves a setting does not block on m_mutex.
    std::vector<Message> messages = std::move(m_messages);
    m_messages.clear();
    lock.unlock();
    for (const Message& message : messages) Log::Write(message.first, message.second);
    lock.lock();
}

void SettingsWriter::Report(LogLevel level, std::string text) {
    std::lock_guard lock(m_mutex);
    m_messages.emplace_back(level, std::move(text));
}

void SettingsWriter::Run() {
    std::vector<SettingsChange> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;
            // `batch` is empty here, so the swap leaves an empty queue. Changes made during the
            // commit gather there and form the next batch.
            batch.swap(m_queue);
        }
        const bool committed = Commit(batch);
        {
            std::lock_guard lock(m_mutex);
            m_settledCount += batch.size();
            if (!committed) {
                m_failedSinceFlush += batch.size();
                m_failedChanges.fetch_add(batch.size(), std::memory_order_relaxed);
            }
        }
        m_done.notify_all();
        batch.clear();
    }
}

bool SettingsWriter::Commit(const std::vector<SettingsChange>& batch) {
    // Remembered before any attempt, so a rewrite includes this batch. If the commit fails, its
    // changes stay in the mirror and the next successful commit writes them after all.
    for (const SettingsChange& change : batch) m_table->Remember(change);
    std::string failure;
    // One retry: a damaged file is moved aside and the table goes into a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Another store on the same file may have moved a damaged file aside; follow
        // it to the fresh file rather than writing into the old one.
        if (m_database != nullptr && SettingsDatabase::Identify(m_databasePath) != m_fileIdentity)
            CloseDatabase();
        if (m_database == nullptr && !Reopen()) return false;
        int result = PrepareTransactions();
        if (result == SQLITE_OK) result = CommitOnce(batch);
        if (result == SQLITE_OK) return true;
        // The text is taken before the rollback, which would replace the connection's latest
        // error.
        failure = SettingsDatabase::ErrorText(m_database, result);
        if (m_rollback != nullptr) SettingsDatabase::StepToEnd(m_rollback);
        m_needsRewrite = true;
        if (attempt == 0 && SettingsDatabase::IsDamage(result)) {
            CloseDatabase();
            bool moved = false;
            Report(LogLevel::Error, SettingsDatabase::MoveAside(m_databasePath, m_storeName, failure, moved));
            if (!moved) return false;
            continue;
        }
        break;
    }
    const std::string what = batch.size() == 1 && !batch.front().key.empty()
                                 ? fmt::format("'{}'", batch.front().key)
                                 : fmt::format("{} changes", batch.size());
    Report(LogLevel::Error,
           fmt::format("{}: could not save {} to '{}': {}", m_storeName, what, m_databasePath, failure));
    return false;
}

int SettingsWriter::CommitOnce(const std::vector<SettingsChange>& batch) {
    int result = SettingsDatabase::StepToEnd(m_begin);
    if (result == SQLITE_OK) result = m_table->Begin(m_database);
    if (result != SQLITE_OK) return result;
    // A rewrite takes the place of the single writes, since the mirror already holds the batch,
    // and Finish is not called after it. The flag is cleared only once COMMIT has succeeded; until
    // then the file may lack rows.
    if (m_needsRewrite) {
        result = m_table->RewriteAll(m_database);
    } else {
        for (const SettingsChange& change : batch) {
            result = m_table->Write(m_database, change);
            if (result != SQLITE_OK) break;
        }
        if (result == SQLITE_OK) result = m_table->Finish(m_database);
    }
    if (result == SQLITE_OK) result = SettingsDatabase::StepToEnd(m_commit);
    if (result == SQLITE_OK) {
        m_needsRewrite = false;
        m_table->Committed();
    }
    return result;
}

int SettingsWriter::PrepareTransactions() {
    // Statements belong to one connection. CloseDatabase nulls them, so they are prepared anew
    // after a reopen.
    if (m_begin != nullptr) return SQLITE_OK;
    int result = SettingsDatabase::Prepare(m_database, "BEGIN IMMEDIATE", m_begin);
    if (result == SQLITE_OK) result = SettingsDatabase::Prepare(m_database, "COMMIT", m_commit);
    if (result == SQLITE_OK) result = SettingsDatabase::Prepare(m_database, "ROLLBACK", m_rollback);
    return result;
}

bool SettingsWriter::Reopen() {
    std::string failure;
    int result = SettingsDatabase::OpenForWriting(m_databasePath, m_schema, m_database, failure);
    if (result != SQLITE_OK && SettingsDatabase::IsDamage(result)) {
        bool moved = false;
        Report(LogLevel::Error, SettingsDatabase::MoveAside(m_databasePath, m_storeName, failure, moved));
        if (moved) result = SettingsDatabase::OpenForWriting(m_databasePath, m_schema, m_database, failure);
    }
    if (result != SQLITE_OK) {
        Report(LogLevel::Error,
               fmt::format("{}: could not open the database '{}': {}", m_storeName, m_databasePath, failure));
        return false;
    }
    // Whatever file this is now, it may lack rows only this writer knows.
    m_needsRewrite = true;
    // Without the new identity, the next Commit would take this file for a replaced one and close
    // it again.
    m_fileIdentity = SettingsDatabase::Identify(m_databasePath);
    return true;
}

void SettingsWriter::CloseDatabase() {
    // Statements go before the connection, because sqlite3_close_v2 keeps a connection alive until
    // its last statement is finalized.
    m_table->Detach();
    for (sqlite3_stmt** statement : {&m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_database != nullptr) sqlite3_close_v2(m_database);
    m_database = nullptr;
}

}  // namespace engine
