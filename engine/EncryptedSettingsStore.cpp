#include "engine/EncryptedSettingsStore.h"

#include <sodium.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

std::unique_ptr<EncryptedSettingsStore>& SharedSlot() {
    static std::unique_ptr<EncryptedSettingsStore> shared;
    return shared;
}

// The key name and the kind are authenticated with the value, so a ciphertext
// copied to another key or relabelled as another kind fails to open.
std::string AssociatedData(const std::string& key, int kind) {
    std::string data = key;
    data.push_back('\0');
    data.push_back(static_cast<char>('0' + kind));
    return data;
}

std::string TrimWhitespace(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

EncryptedSettingsStore::EncryptedSettingsStore(std::string databasePath, std::string keyHex)
    : SettingsStore(std::move(databasePath), "encrypted_settings", true),
      m_keyHexArgument(std::move(keyHex)) {}

EncryptedSettingsStore::~EncryptedSettingsStore() {
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_keyHexArgument.data(), m_keyHexArgument.size());
}

EncryptedSettingsStore& EncryptedSettingsStore::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<EncryptedSettingsStore>(
            (std::filesystem::path(Application::PersistentDataPath()) / "settings.db").string());
    }
    return *shared;
}

void EncryptedSettingsStore::ResetShared() {
    SharedSlot().reset();
}

std::string EncryptedSettingsStore::KeyFilePath() const {
    return (std::filesystem::path(DatabasePath()).parent_path() / "settings.key").string();
}

int EncryptedSettingsStore::GetInt(const std::string& key, int defaultValue) {
    const std::optional<StoredValue> stored = Unseal(key);
    if (!stored) return defaultValue;
    if (stored->kind != ValueKind::Int) {
        Log::Warning("{}: '{}' holds {}, not an integer; using the default", StoreName(), key,
                     KindName(stored->kind));
        return defaultValue;
    }
    int value = 0;
    const char* end = stored->bytes.data() + stored->bytes.size();
    const auto [last, error] = std::from_chars(stored->bytes.data(), end, value);
    if (error != std::errc() || last != end) {
        Log::Error("{}: the value of '{}' is damaged; using the default", StoreName(), key);
        return defaultValue;
    }
    return value;
}

void EncryptedSettingsStore::SetInt(const std::string& key, int value) {
    Seal(key, ValueKind::Int, std::to_string(value));
}

std::string EncryptedSettingsStore::GetString(const std::string& key, std::string defaultValue) {
    std::optional<StoredValue> stored = Unseal(key);
    if (!stored) return defaultValue;
    if (stored->kind != ValueKind::String) {
        Log::Warning("{}: '{}' holds {}, not a string; using the default", StoreName(), key,
                     KindName(stored->kind));
        return defaultValue;
    }
    return std::move(stored->bytes);
}

void EncryptedSettingsStore::SetString(const std::string& key, const std::string& value) {
    Seal(key, ValueKind::String, value);
}

std::optional<SettingsStore::StoredValue> EncryptedSettingsStore::Unseal(const std::string& key) {
    std::optional<StoredValue> stored = ReadValue(key);
    if (!stored || !EnsureKey()) return std::nullopt;

    const std::string& sealed = stored->bytes;
    const std::string associated = AssociatedData(key, static_cast<int>(stored->kind));
    std::string plaintext(
        sealed.size() >= NONCE_BYTES + TAG_BYTES ? sealed.size() - NONCE_BYTES - TAG_BYTES : 0, '\0');
    unsigned long long plaintextSize = 0;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    const bool opened =
        sealed.size() >= NONCE_BYTES + TAG_BYTES &&
        crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plaintext.data()), &plaintextSize, nullptr, nonce + NONCE_BYTES,
            sealed.size() - NONCE_BYTES, reinterpret_cast<const unsigned char*>(associated.data()),
            associated.size(), nonce, m_key.data()) == 0;
    if (!opened) {
        Log::Error(
            "{}: the value of '{}' could not be opened (it was altered or sealed with another key); "
            "using the default",
            StoreName(), key);
        return std::nullopt;
    }
    plaintext.resize(static_cast<size_t>(plaintextSize));
    return StoredValue{stored->kind, std::move(plaintext)};
}

void EncryptedSettingsStore::Seal(const std::string& key, ValueKind kind, const std::string& plaintext) {
    if (!EnsureKey()) {
        Log::Error("{}: could not save '{}': no usable encryption key", StoreName(), key);
        return;
    }
    // A fresh random nonce per write; 24 bytes make collisions a non-issue.
    std::string sealed(NONCE_BYTES + plaintext.size() + TAG_BYTES, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, NONCE_BYTES);
    const std::string associated = AssociatedData(key, static_cast<int>(kind));
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + NONCE_BYTES, &sealedSize, reinterpret_cast<const unsigned char*>(plaintext.data()),
        plaintext.size(), reinterpret_cast<const unsigned char*>(associated.data()), associated.size(),
        nullptr, nonce, m_key.data());
    sealed.resize(NONCE_BYTES + static_cast<size_t>(sealedSize));
    WriteValue(key, kind, sealed);
}

bool EncryptedSettingsStore::EnsureKey() {
    if (m_keyReady) return true;
    if (m_keyUnusable) return false;
    if (sodium_init() < 0) {
        Log::Error("{}: the crypto library could not start; encrypted settings are unavailable", StoreName());
        m_keyUnusable = true;
        return false;
    }
    // A key given explicitly must be usable: silently falling back to the key file
    // would write values the intended key could never read.
    if (!m_keyHexArgument.empty()) {
        m_keyReady = ParseKey(m_keyHexArgument);
        sodium_memzero(m_keyHexArgument.data(), m_keyHexArgument.size());
        m_keyHexArgument.clear();
        if (!m_keyReady) {
            Log::Error(
                "{}: the key given to the store is not 64 hex digits; encrypted settings are unavailable",
                StoreName());
            m_keyUnusable = true;
        }
        return m_keyReady;
    }
    if (const char* fromEnvironment = std::getenv("FREEFALL_SETTINGS_KEY");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        m_keyReady = ParseKey(fromEnvironment);
        if (!m_keyReady) {
            Log::Error("{}: FREEFALL_SETTINGS_KEY is not 64 hex digits; encrypted settings are unavailable",
                       StoreName());
            m_keyUnusable = true;
        }
        return m_keyReady;
    }
    m_keyReady = LoadKeyFile();
    return m_keyReady;
}

bool EncryptedSettingsStore::LoadKeyFile() {
    const std::string path = KeyFilePath();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !FileSystem::EnsureDirectory(folder)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            std::string readError;
            std::optional<std::string> text = FileSystem::ReadText(path, &readError);
            if (!text) {
                Log::Error("{}: could not read the key file '{}': {}", StoreName(), path, readError);
                return false;
            }
            const bool parsed = ParseKey(TrimWhitespace(*text));
            sodium_memzero(text->data(), text->size());
            if (parsed) return true;
            // Keep the damaged file: it may still be recoverable by hand.
            const std::string aside =
                fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
            std::filesystem::rename(path, aside, error);
            if (error) {
                Log::Error("{}: the key file '{}' is damaged and could not be moved aside: {}", StoreName(),
                           path, error.message());
                return false;
            }
            Log::Error(
                "{}: the key file '{}' is damaged; moved it to '{}' and made a new key (older encrypted "
                "values will read as defaults)",
                StoreName(), path, aside);
            continue;
        }

        std::array<unsigned char, 32> fresh{};
        randombytes_buf(fresh.data(), fresh.size());
        std::string hex(fresh.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), fresh.data(), fresh.size());
        hex.resize(fresh.size() * 2);
        const FileSystem::CreateResult created = FileSystem::AtomicCreateText(path, hex + "\n", 0600);
        sodium_memzero(hex.data(), hex.size());
        if (created == FileSystem::CreateResult::Created) {
            m_key = fresh;
            sodium_memzero(fresh.data(), fresh.size());
            return true;
        }
        sodium_memzero(fresh.data(), fresh.size());
        if (created == FileSystem::CreateResult::Failed) return false;  // already logged
        // Someone else created it first: use theirs.
    }
    return false;
}

bool EncryptedSettingsStore::ParseKey(const std::string& hex) {
    if (hex.size() != m_key.size() * 2) return false;
    size_t length = 0;
    const char* end = nullptr;
    std::array<unsigned char, 32> parsed{};
    const bool ok =
        sodium_hex2bin(parsed.data(), parsed.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
        length == parsed.size() && end == hex.data() + hex.size();
    if (ok) m_key = parsed;
    sodium_memzero(parsed.data(), parsed.size());
    return ok;
}

}  // namespace engine
