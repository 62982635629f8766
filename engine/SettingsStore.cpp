/*
 * Keeps a table of integers and strings in memory and hands accepted changes to a SettingsWriter,
 * which commits them. Reads and changes go through EnsureOpen, whose first call runs Open to load
 * the rows and settle m_access. QueueChange checks the access, creates the writer on the first
 * accepted change, updates m_values and then queues the same change, so memory and file follow one
 * order. PlainTableWriter works on the writer's side: it mirrors the rows and turns changes into
 * SQL. The SQLite connection passes from store to writer once, in EnsureWriter.
 */
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SettingsDatabase.h"
#include "engine/SettingsWriter.h"

namespace engine {
namespace {

// The shared store and the data-folder override it was opened under: a run that names
// another folder (the app's runs in one test process) must not read or write the last one's.
struct SharedStore {
    std::unique_ptr<SettingsStore> store;
    std::string openedForOverride;
};

SharedStore& SharedSlot() {
    static SharedStore shared;
    return shared;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `text` may go away before the statement
    // runs. The explicit size keeps embedded zero bytes.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size because fetching may convert the value, and the size
    // must be that of the result: the integer 42 gives '42' and 2. An SQL NULL becomes an empty
    // string.
    const auto* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                           : std::string();
}

// The plain table: integers stored as SQL integers, strings as text.
class PlainTableWriter : public SettingsTableWriter {
public:
    PlainTableWriter(std::string table, std::map<std::string, std::pair<int, std::string>> rows)
        : m_table(std::move(table)), m_rows(std::move(rows)) {}
    ~PlainTableWriter() override { Detach(); }

    // Keeps m_rows as the table should be after `change`, whether or not the commit then succeeds,
    // so that RewriteAll can restore the whole table later.
    void Remember(const SettingsChange& change) override {
        switch (change.op) {
            case SettingsChange::Op::Set:
                m_rows[change.key] = {change.kind, change.value};
                break;
            case SettingsChange::Op::Delete:
                m_rows.erase(change.key);
                break;
            case SettingsChange::Op::DeleteAll:
                m_rows.clear();
                break;
        }
    }

    int Write(sqlite3* database, const SettingsChange& change) override {
        int result = PrepareOn(database);
        if (result != SQLITE_OK) return result;
        switch (change.op) {
            case SettingsChange::Op::Set:
                return Upsert(change.key, change.kind, change.value);
            case SettingsChange::Op::Delete:
                BindText(m_delete, 1, change.key);
                return SettingsDatabase::StepToEnd(m_delete);
            case SettingsChange::Op::DeleteAll:
                return SettingsDatabase::StepToEnd(m_deleteAll);
        }
        return SQLITE_MISUSE;
    }

    // Empties the table and inserts the mirror, which already includes the current batch. It
    // relies on the caller's transaction: a failure between the two steps must roll back to the
    // old rows.
    int RewriteAll(sqlite3* database) override {
        int result = PrepareOn(database);
        if (result == SQLITE_OK) result = SettingsDatabase::StepToEnd(m_deleteAll);
        for (const auto& [key, row] : m_rows) {
            if (result != SQLITE_OK) break;
            result = Upsert(key, row.first, row.second);
        }
        return result;
    }

    // Has to run before the connection closes, and runs again from the destructor. That is
    // harmless because the pointers are nulled and finalizing null does nothing; the next
    // PrepareOn then prepares for the new connection.
    void Detach() override {
        for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_deleteAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
    }

private:
    int PrepareOn(sqlite3* database) {
        // The upsert is prepared first and a failure detaches all three, so a non-null m_upsert
        // means the whole set is ready on the current connection.
        if (m_upsert != nullptr) return SQLITE_OK;
        int result =
            SettingsDatabase::PrepareRowStatements(database, m_table, m_upsert, m_delete, m_deleteAll);
        if (result != SQLITE_OK) Detach();
        return result;
    }

    int Upsert(const std::string& key, int kind, const std::string& value) {
        BindText(m_upsert, 1, key);
        sqlite3_bind_int(m_upsert, 2, kind);
        int number = 0;
        // The kind picks the SQL type, not the look of the text: kind 1 with '42' stores the
        // integer 42, kind 2 with '42' stores the text.
        if (kind == 1 && std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc())
            sqlite3_bind_int(m_upsert, 3, number);
        else
            BindText(m_upsert, 3, value);
        return SettingsDatabase::StepToEnd(m_upsert);
    }

    std::string m_table;
    // Key to kind and text. It is a copy separate from the store's m_values because the writer's
    // thread uses it while the store goes on reading its own.
    std::map<std::string, std::pair<int, std::string>> m_rows;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
};

bool TableExists(sqlite3* database, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    bool exists = false;
    if (sqlite3_prepare_v2(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                           &statement, nullptr) == SQLITE_OK) {
        BindText(statement, 1, table);
        exists = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    return exists;
}

}  // namespace

SettingsStore::SettingsStore(std::string databasePath) : SettingsStore(std::move(databasePath), "settings") {}

// Nothing is opened here. Schema, Load and MakeTableWriter are virtual and are first called on
// later use, when a derived class's overrides are in place.
SettingsStore::SettingsStore(std::string databasePath, std::string table)
    : m_databasePath(std::move(databasePath)), m_table(std::move(table)) {}

SettingsStore::~SettingsStore() {
    // Destroying the writer works off its queue and closes the connection it took over. m_database
    // is non-null here only if no writer was ever made.
    m_writer.reset();
    if (m_database != nullptr) sqlite3_close_v2(m_database);
}

// The returned reference is good until the override changes and Shared() is called again, or until
// ResetShared runs, so it must not be kept across either.
SettingsStore& SettingsStore::Shared() {
    SharedStore& shared = SharedSlot();
    if (!shared.store || shared.openedForOverride != Application::DataDirOverride()) {
        shared.store.reset();  // the old folder's store lets go of its file first
        shared.openedForOverride = Application::DataDirOverride();
        shared.store = std::make_unique<SettingsStore>(
            (std::filesystem::path(Application::PersistentDataPath()) / "settings.db").string());
    }
    return *shared.store;
}

void SettingsStore::ResetShared() {
    SharedSlot().store.reset();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    const CachedValue* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (value->kind != ValueKind::Int) {
        Log::Warning("{}: '{}' holds {}, not an integer; using the default", StoreName(), key,
                     KindName(value->kind));
        return defaultValue;
    }
    return value->number;
}

std::string SettingsStore::GetString(const std::string& key, std::string defaultValue) {
    const CachedValue* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (value->kind != ValueKind::String) {
        Log::Warning("{}: '{}' holds {}, not a string; using the default", StoreName(), key,
                     KindName(value->kind));
        return defaultValue;
    }
    return value->text;
}

bool SettingsStore::HasKey(const std::string& key) {
    const ValueStatus status = Status(key);
    return status == ValueStatus::Int || status == ValueStatus::String;
}

// Unlike Find, this logs nothing about a damaged value and leaves `reported` alone, so a later
// read still logs it. A store that could not be opened answers Unreadable rather than Missing,
// because nothing is known about what the file holds.
SettingsStore::ValueStatus SettingsStore::Status(const std::string& key) {
    EnsureOpen();
    if (m_access == Access::Unavailable) return ValueStatus::Unreadable;
    const auto found = m_values.find(key);
    if (found == m_values.end()) return ValueStatus::Missing;
    if (!found->second.readable) return ValueStatus::Unreadable;
    return found->second.kind == ValueKind::Int ? ValueStatus::Int : ValueStatus::String;
}

// Null for a missing or unreadable value; an unreadable one is logged on its first read.
const SettingsStore::CachedValue* SettingsStore::Find(const std::string& key) {
    EnsureOpen();
    const auto found = m_values.find(key);
    if (found == m_values.end()) return nullptr;
    CachedValue& value = found->second;
    // The pointer leads into m_values, so it must be used before the next change, which may erase
    // the entry.
    if (value.readable) return &value;
    if (!value.reported) {
        Log::Error("{}", value.problem);
        value.reported = true;
    }
    return nullptr;
}

bool SettingsStore::SetInt(const std::string& key, int value) {
    return QueueChange(static_cast<int>(SettingsChange::Op::Set), key, ValueKind::Int, std::to_string(value));
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    return QueueChange(static_cast<int>(SettingsChange::Op::Set), key, ValueKind::String, value);
}

bool SettingsStore::DeleteKey(const std::string& key) {
    return QueueChange(static_cast<int>(SettingsChange::Op::Delete), key, ValueKind::Int, {});
}

bool SettingsStore::DeleteAll() {
    return QueueChange(static_cast<int>(SettingsChange::Op::DeleteAll), {}, ValueKind::Int, {});
}

bool SettingsStore::Flush() {
    // Without a writer no change was ever accepted, so there is nothing to wait for.
    return m_writer == nullptr || m_writer->Flush();
}

uint64_t SettingsStore::FailedWrites() const {
    return m_writer != nullptr ? m_writer->FailedChanges() : 0;
}

SettingsStore::Access SettingsStore::CurrentAccess() {
    EnsureOpen();
    return m_access;
}

// Refuses a change before anything is touched, or applies it to memory and queues it. `op` is a
// SettingsChange::Op passed as an int, since the class's header does not declare that type.
// SetInt("lives", 3) arrives as Set with the text '3', caches the text '3' and the number 3, and
// queues kind 1 with '3'.
bool SettingsStore::QueueChange(int op, const std::string& key, ValueKind kind, std::string value) {
    EnsureOpen();
    // Only Unavailable is tried again; ReadOnly lasts as long as the object does.
    if (m_access == Access::Unavailable) Open();  // the folder may have become usable
    if (m_access != Access::ReadWrite) {
        // Logged once: a game may keep writing every frame into a read-only folder.
        if (!m_refusalLogged) {
            Log::Error("{}: could not save '{}': the database '{}' cannot be written{}", StoreName(), key,
                       m_databasePath, " (further refused writes are not logged)");
            m_refusalLogged = true;
        }
        return false;
    }
    const auto change = static_cast<SettingsChange::Op>(op);
    // Both calls come before the cache is changed, so after a refusal reads still give the old
    // value.
    if (!ReadyToWrite(key, change == SettingsChange::Op::DeleteAll)) return false;
    if (!EnsureWriter()) return false;

    if (change == SettingsChange::Op::Set) {
        CachedValue cached;
        cached.kind = kind;
        cached.text = value;
        if (kind == ValueKind::Int) ParseInt(value, cached.number);
        m_values[key] = std::move(cached);
    } else if (change == SettingsChange::Op::Delete) {
        m_values.erase(key);
    } else {
        m_values.clear();
    }
    m_writer->Queue(SettingsChange{change, key, static_cast<int>(kind), std::move(value)});
    return true;
}

bool SettingsStore::EnsureWriter() {
    if (m_writer != nullptr) return true;
    // MakeTableWriter copies m_values as they are before the change being made, and the writer
    // learns that change from its queue. From here on the connection is the writer's, so the store
    // must neither use nor close it.
    m_writer = std::make_unique<SettingsWriter>(m_databasePath, StoreName(), Schema(), m_database,
                                                MakeTableWriter(), RewriteOnFirstCommit());
    m_database = nullptr;
    return true;
}

void SettingsStore::EnsureOpen() {
    if (m_access == Access::NotOpened) Open();
}

// Settles m_access: ReadWrite with m_database held, ReadOnly with the loaded values alone, or
// Unavailable with no values. It runs on first use and again from QueueChange while Unavailable.
// It never runs once a writer exists, because a writer is made only under ReadWrite and nothing
// leaves that state.
void SettingsStore::Open() {
    m_values.clear();
    std::string failure;
    sqlite3* database = nullptr;
    int result = SettingsDatabase::OpenForWriting(m_databasePath, Schema(), database, failure);
    if (SettingsDatabase::IsDamage(result)) {
        bool moved = false;
        Log::Error("{}", SettingsDatabase::MoveAside(m_databasePath, StoreName(), failure, moved));
        if (!moved) {
            m_access = Access::Unavailable;  // never overwrite a file that could not be set aside
            return;
        }
        result = SettingsDatabase::OpenForWriting(m_databasePath, Schema(), database, failure);
    }
    if (result == SQLITE_OK) {
        if (LoadFrom(database, failure)) {
            m_database = database;
            m_access = Access::ReadWrite;
            m_refusalLogged = false;
            return;
        }
        sqlite3_close_v2(database);
        database = nullptr;
    }

    // Writing is impossible: serve what is stored rather than defaults that a game
    // could write back over real progress.
    const std::string writeFailure = failure;
    std::error_code existsError;
    const bool exists = std::filesystem::exists(m_databasePath, existsError);
    // The file is known to be absent, so there are no stored values to protect: reads give
    // defaults and Status says Missing. If the check itself fails, stored values may exist, and
    // the store ends up Unavailable instead.
    if (!existsError && !exists) {
        m_access = Access::ReadOnly;
        Log::Warning(
            "{}: the database '{}' cannot be created ({}); nothing is stored and changes will not be saved",
            StoreName(), m_databasePath, writeFailure);
        return;
    }
    failure.clear();
    if (!existsError && SettingsDatabase::OpenForReading(m_databasePath, database, failure) == SQLITE_OK &&
        LoadFrom(database, failure)) {
        sqlite3_close_v2(database);
        m_access = Access::ReadOnly;
        Log::Warning(
            "{}: the database '{}' cannot be written ({}); reading the stored values, changes will not "
            "be saved",
            StoreName(), m_databasePath, writeFailure);
        return;
    }
    // Non-null here means that the file opened for reading but its rows could not be loaded.
    if (database != nullptr) sqlite3_close_v2(database);
    m_values.clear();
    if (m_access != Access::Unavailable) {  // a folder that stays unusable is logged once
        Log::Error("{}: could not open the database '{}': {}", StoreName(), m_databasePath,
                   failure.empty() ? writeFailure : failure);
    }
    m_access = Access::Unavailable;
}

// Replaces m_values only after a complete load, so a failure part-way leaves no half-filled table.
// A missing table counts as empty, since the schema is not run on a file opened for reading.
bool SettingsStore::LoadFrom(sqlite3* database, std::string& failure) {
    ValueMap values;
    const int result = TableExists(database, m_table) ? Load(database, values) : SQLITE_OK;
    if (result != SQLITE_OK) {
        failure = SettingsDatabase::ErrorText(database, result);
        return false;
    }
    m_values = std::move(values);
    return true;
}

// `value` has no declared type, so SQLite keeps an integer as an integer and text as text. The
// upsert's conflict clause relies on the primary key.
std::vector<std::string> SettingsStore::Schema() const {
    return {"CREATE TABLE IF NOT EXISTS " + m_table +
            " (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"};
}

int SettingsStore::Load(sqlite3* database, ValueMap& values) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, ("SELECT key, kind, value FROM " + m_table).c_str(), -1,
                                    &statement, nullptr);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            const std::string key = ColumnText(statement, 0);
            const int kind = sqlite3_column_int(statement, 1);
            CachedValue value;
            value.text = ColumnText(statement, 2);
            const bool knownKind =
                kind == static_cast<int>(ValueKind::Int) || kind == static_cast<int>(ValueKind::String);
            value.kind = static_cast<ValueKind>(kind);
            // One bad row does not fail the load. Kind 1 with the text 'abc', or kind 7 with any
            // text, becomes an unreadable entry that stays under its key, so Status can tell it
            // from a missing one.
            if (!knownKind || (value.kind == ValueKind::Int && !ParseInt(value.text, value.number))) {
                value = Unreadable(fmt::format("{}: the value of '{}' in '{}' is damaged; using the default",
                                               StoreName(), key, m_databasePath));
            }
            values[key] = std::move(value);
        }
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::unique_ptr<SettingsTableWriter> SettingsStore::MakeTableWriter() {
    std::map<std::string, std::pair<int, std::string>> rows;
    for (const auto& [key, value] : m_values) {
        // Damaged rows are left out, so a rewrite of the table drops them, while writes to other
        // keys leave them in the file.
        if (value.readable) rows[key] = {static_cast<int>(value.kind), value.text};
    }
    return std::make_unique<PlainTableWriter>(m_table, std::move(rows));
}

// The whole text must be one number within int range. '42' gives 42, but '42x' stops before the
// end, an empty text has no digits and '99999999999' overflows, so those return false.
bool SettingsStore::ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && last == end;
}

SettingsStore::CachedValue SettingsStore::Unreadable(std::string problem) {
    CachedValue value;
    value.readable = false;
    value.problem = std::move(problem);
    return value;
}

}  // namespace engine
