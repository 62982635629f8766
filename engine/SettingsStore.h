#pragma once
// Integers and strings by key in one SQLite file, written durably. Failures are
// logged and read as the default; nothing here throws.
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string databasePath);
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // <PersistentDataPath>/settings.db, opened on first use.
    static SettingsStore& Shared();
    static void ResetShared();

    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, std::string defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();  // this store's keys only

    const std::string& DatabasePath() const { return m_databasePath; }

protected:
    enum class ValueKind : int { Int = 1, String = 2 };
    struct StoredValue {
        ValueKind kind;
        std::string bytes;  // decimal text for Int in the plain table
    };

    // The encrypted variant keeps its rows in another table of the same file, with
    // the values as blobs.
    SettingsStore(std::string databasePath, std::string table, bool binaryValues);

    // nullopt when missing or unreadable (already logged).
    std::optional<StoredValue> ReadValue(const std::string& key);
    bool WriteValue(const std::string& key, ValueKind kind, const std::string& bytes);
    const char* KindName(ValueKind kind) const { return kind == ValueKind::Int ? "an integer" : "a string"; }
    virtual const char* StoreName() const { return "SettingsStore"; }

private:
    bool EnsureOpen();
    bool Open();
    void Close();
    bool IsDamage(int resultCode) const;
    void MoveDamagedFileAside(const std::string& reason);
    bool FileWasReplaced() const;

    std::string m_databasePath;
    std::string m_table;
    bool m_binaryValues = false;
    sqlite3* m_database = nullptr;
    unsigned long long m_fileDevice = 0;
    unsigned long long m_fileInode = 0;
    bool m_openFailureLogged = false;
};

}  // namespace engine
