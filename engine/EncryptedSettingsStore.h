#pragma once
// The settings store for values players should not edit: each value is sealed
// with XChaCha20-Poly1305 under a per-install key, with the key name bound in, so a
// value that was edited or moved to another key reads as the default.
#include <array>
#include <string>

#include "engine/SettingsStore.h"

namespace engine {

// Private inheritance: the database handling is shared, but an encrypted store is
// never usable where a plain one is expected.
class EncryptedSettingsStore : private SettingsStore {
public:
    // The key is, in order: `keyHex` (64 hex digits), env FREEFALL_SETTINGS_KEY, or the
    // key file "settings.key" beside the database (created with mode 0600 when missing).
    explicit EncryptedSettingsStore(std::string databasePath, std::string keyHex = "");
    ~EncryptedSettingsStore() override;

    // Same file as SettingsStore::Shared(), in its own table.
    static EncryptedSettingsStore& Shared();
    static void ResetShared();

    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, std::string defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    using SettingsStore::DatabasePath;
    using SettingsStore::DeleteAll;
    using SettingsStore::DeleteKey;
    using SettingsStore::HasKey;

    std::string KeyFilePath() const;

protected:
    const char* StoreName() const override { return "EncryptedSettingsStore"; }

private:
    bool EnsureKey();
    bool LoadKeyFile();
    bool ParseKey(const std::string& hex);
    std::optional<StoredValue> Unseal(const std::string& key);
    void Seal(const std::string& key, ValueKind kind, const std::string& plaintext);

    std::string m_keyHexArgument;
    std::array<unsigned char, 32> m_key{};
    bool m_keyReady = false;
    bool m_keyUnusable = false;
};

}  // namespace engine
