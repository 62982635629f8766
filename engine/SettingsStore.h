#pragma once
// Integers and strings by key in one SQLite file. Nothing here throws.
//
// Reads come from memory: the whole table is loaded when the store is first used.
// Writes change that copy at once and are committed to the file in call order by a
// writer thread, so neither costs the frame a disk wait. A write is acknowledged,
// and survives a crash or a kill, once Flush() has returned true after it.
//
// A file that cannot be written (read-only folder, full disk, file-size limit) is
// opened read-only: the stored values are still served and writes are refused.
// Values that cannot be read are logged once and read as the default; Status()
// tells them apart from missing ones.
//
// Keep one store object per file and table at a time (Shared() is that object): a
// second one sees the first one's writes only once reopened, and a commit that has
// to rewrite the table writes what its own object holds.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace engine {

class SettingsTableWriter;
class SettingsWriter;

class SettingsStore {
public:
    enum class ValueStatus { Missing, Int, String, Unreadable };
    enum class Access { NotOpened, ReadWrite, ReadOnly, Unavailable };

    explicit SettingsStore(std::string databasePath);
    virtual ~SettingsStore();  // commits what is still queued
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // <PersistentDataPath>/settings.db, opened on first use.
    static SettingsStore& Shared();
    static void ResetShared();

    int GetInt(const std::string& key, int defaultValue = 0);
    std::string GetString(const std::string& key, std::string defaultValue = "");
    // True when the value exists and can be read (of either kind).
    bool HasKey(const std::string& key);
    ValueStatus Status(const std::string& key);

    // False when the write is refused (the store cannot write; logged); the value
    // read back is then unchanged.
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();  // this store's keys only

    // Waits until every write made so far is committed. True when all writes since
    // the previous Flush were committed; failed ones were logged.
    bool Flush();
    // Writes that failed to commit since the store was opened; grows without waiting.
    uint64_t FailedWrites() const;
    Access CurrentAccess();
    bool CanWrite() { return CurrentAccess() == Access::ReadWrite; }

    const std::string& DatabasePath() const { return m_databasePath; }

protected:
    enum class ValueKind : int { Int = 1, String = 2 };
    struct CachedValue {
        ValueKind kind = ValueKind::Int;
        std::string text;  // the string, or the integer's decimal form
        int number = 0;
        bool readable = true;
        bool reported = false;
        std::string problem;  // logged on the first read when not readable
    };
    using ValueMap = std::unordered_map<std::string, CachedValue>;

    // The encrypted variant keeps its rows in another table of the same file.
    SettingsStore(std::string databasePath, std::string table);

    const char* KindName(ValueKind kind) const { return kind == ValueKind::Int ? "an integer" : "a string"; }
    virtual const char* StoreName() const { return "SettingsStore"; }
    const std::string& Table() const { return m_table; }
    const ValueMap& Values() const { return m_values; }

    virtual std::vector<std::string> Schema() const;
    // Fills `values` from the table; SQLite result codes. "No such table" on a
    // read-only file means an empty table and is not an error.
    virtual int Load(sqlite3* database, ValueMap& values);
    virtual std::unique_ptr<SettingsTableWriter> MakeTableWriter();
    // Whether the first commit must rewrite the whole table (a format upgrade).
    virtual bool RewriteOnFirstCommit() const { return false; }
    // Checked before a write is queued; false refuses it (already logged).
    virtual bool ReadyToWrite(const std::string& key, bool replacesAll) {
        (void)key;
        (void)replacesAll;
        return true;
    }

    static bool ParseInt(const std::string& text, int& out);
    static CachedValue Unreadable(std::string problem);

private:
    void EnsureOpen();
    void Open();
    bool LoadFrom(sqlite3* database, std::string& failure);
    bool QueueChange(int op, const std::string& key, ValueKind kind, std::string value);
    bool EnsureWriter();
    const CachedValue* Find(const std::string& key);

    std::string m_databasePath;
    std::string m_table;
    Access m_access = Access::NotOpened;
    ValueMap m_values;
    sqlite3* m_database = nullptr;  // held until the writer takes it over
    std::unique_ptr<SettingsWriter> m_writer;
    bool m_refusalLogged = false;
};

}  // namespace engine
