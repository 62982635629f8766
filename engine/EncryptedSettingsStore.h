#pragma once
// The settings store for values players should not edit. Each value is sealed with
// XChaCha20-Poly1305 under a per-install key, with its key name, kind and write
// counter bound in; a sealed index lists every key with its counter. A value that
// was edited, moved to another key, put back from an older copy, or deleted behind
// the store's back reads as tampered: logged once, then the default.
//
// Putting back an older copy of the whole table (index included), as restoring the
// data folder from a backup does, is not detected.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/SettingsStore.h"

namespace engine {

// Private inheritance: the database handling is shared, but an encrypted store is
// never usable where a plain one is expected.
class EncryptedSettingsStore : private SettingsStore {
public:
    // The key is, in order: `keyHex` (64 hex digits), env FREEFALL_SETTINGS_KEY, the
    // desktop's secret service when one is running, or the key file "settings.key"
    // beside the database (created with mode 0600 when missing).
    explicit EncryptedSettingsStore(std::string databasePath, std::string keyHex = "");
    ~EncryptedSettingsStore() override;

    // Same file as SettingsStore::Shared(), in its own table.
    static EncryptedSettingsStore& Shared();
    static void ResetShared();

    using SettingsStore::Access;
    using SettingsStore::ValueStatus;

    using SettingsStore::CanWrite;
    using SettingsStore::CurrentAccess;
    using SettingsStore::DatabasePath;
    using SettingsStore::DeleteAll;
    using SettingsStore::DeleteKey;
    using SettingsStore::FailedWrites;
    using SettingsStore::Flush;
    using SettingsStore::GetInt;
    using SettingsStore::GetString;
    using SettingsStore::HasKey;
    using SettingsStore::SetInt;
    using SettingsStore::SetString;
    using SettingsStore::Status;

    std::string KeyFilePath() const;

protected:
    const char* StoreName() const override { return "EncryptedSettingsStore"; }
    std::vector<std::string> Schema() const override;
    int Load(sqlite3* database, ValueMap& values) override;
    std::unique_ptr<SettingsTableWriter> MakeTableWriter() override;
    bool RewriteOnFirstCommit() const override { return m_unindexed; }
    bool ReadyToWrite(const std::string& key, bool replacesAll) override;

private:
    bool EnsureKey();
    bool LoadKeyFile();
    std::optional<bool> KeyFromSecretService();
    bool ParseKey(const std::string& hex);
    std::string IndexTable() const { return Table() + "_index"; }

    std::string m_keyHexArgument;
    std::array<unsigned char, 32> m_key{};
    bool m_keyReady = false;
    bool m_keyUnusable = false;

    // What the file's index said when it was loaded; the writer carries on from it.
    std::map<std::string, uint64_t> m_counters;
    uint64_t m_lastCounter = 0;
    std::optional<std::string> m_sealedIndex;
    bool m_unindexed = false;      // values written before the index existed: re-sealed on the first write
    bool m_indexUnusable = false;  // sealed with another key or altered: writes would lose the values
};

}  // namespace engine
