/*
 * Keeps settings in an SQLite table whose values are sealed with XChaCha20-Poly1305, beside a
 * sealed index that holds a write counter for each key. Load obtains the key through EnsureKey,
 * opens the index, then opens each row with the counter the index gives, so a row that does not
 * match becomes an unreadable value instead of a failed load. ReadyToWrite decides whether saving
 * is allowed, and MakeTableWriter hands copies of the key, plaintexts and counters to
 * EncryptedTableWriter. There a change goes through Remember first, then Begin, Write and Finish
 * inside the commit, and Committed once that has succeeded.
 */
#include "engine/EncryptedSettingsStore.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/SecretKeySource.h"
#include "engine/SettingsDatabase.h"
#include "engine/SettingsWriter.h"

namespace engine {
namespace {

// 24 bytes of nonce and 16 of tag, so a sealed value is 40 bytes longer than its plaintext.
constexpr size_t NONCE_BYTES = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_BYTES = crypto_aead_xchacha20poly1305_ietf_ABYTES;
using Key = std::array<unsigned char, 32>;
// Key has its size written out; this stops the build if the cipher ever expects another length.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

// The shared store and the data-folder override it was opened under: a run that names
// another folder (the app's runs in one test process) must not read or write the last one's.
struct SharedEncryptedStore {
    std::unique_ptr<EncryptedSettingsStore> store;
    // Compared on every Shared() call; a difference makes it close the store and open one in the
    // new folder.
    std::string openedForOverride;
};

SharedEncryptedStore& SharedEncryptedSlot() {
    static SharedEncryptedStore shared;
    return shared;
}

// Writes the lowest `bytes` bytes of value, least significant first: 258 in 4 bytes becomes 02 01
// 00 00. The order is fixed whatever the machine, because these bytes are stored in the index and
// authenticated with the values. Higher bytes are dropped, so the width must fit the value.
void AppendUint(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Reads what AppendUint wrote and moves `at` past it; on false `at` stays where it was.
bool ReadUint(const std::string& in, size_t& at, int bytes, uint64_t& value) {
    // With `at` beyond the end the subtraction wraps to a huge number and passes the first test,
    // so the second one is needed to catch it.
    if (in.size() - at < static_cast<size_t>(bytes) || at > in.size()) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    at += static_cast<size_t>(bytes);
    return true;
}

// Values written before the index existed: the key name and the kind are bound in.
std::string UnindexedAssociatedData(const std::string& key, int kind) {
    // The zero byte ends the key name, so the name and the kind cannot run into each other.
    // Changing this layout would make every value sealed without an index unreadable.
    std::string data = key;
    data.push_back('\0');
    data.push_back(static_cast<char>('0' + kind));
    return data;
}

// The key name, the kind and the write counter are authenticated with the value, so
// a ciphertext copied to another key, relabelled, or put back from an older write
// fails to open.
std::string AssociatedData(const std::string& key, int kind, uint64_t counter) {
    // The leading byte 2 marks the layout with a counter. Key "vol", kind 1 and counter 258 give
    // 02, "vol", 00, '1', 00, then 02 01 and six zero bytes: 15 bytes in all. Load and Upsert must
    // build the same bytes, or the value does not open.
    std::string data = "\x02";
    data += key;
    data.push_back('\0');
    data.push_back(static_cast<char>('0' + kind));
    data.push_back('\0');
    AppendUint(data, counter, 8);
    return data;
}

std::string IndexAssociatedData(const std::string& table) {
    // The length 7 is passed because the literal contains a zero byte, at which a plain C string
    // would end. Binding the table name keeps an index from opening for another table.
    return std::string("\x02index\0", 7) + table;
}

// Returns nonce, ciphertext and tag in one string, the layout OpenSealed expects. A plaintext of 5
// bytes gives 45 bytes; an empty one gives 40.
std::string Seal(const Key& key, const std::string& plaintext, const std::string& associated) {
    // A fresh random nonce per write; 24 bytes make collisions a non-issue.
    std::string sealed(NONCE_BYTES + plaintext.size() + TAG_BYTES, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, NONCE_BYTES);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + NONCE_BYTES, &sealedSize, reinterpret_cast<const unsigned char*>(plaintext.data()),
        plaintext.size(), reinterpret_cast<const unsigned char*>(associated.data()), associated.size(),
        nullptr, nonce, key.data());
    sealed.resize(NONCE_BYTES + static_cast<size_t>(sealedSize));
    return sealed;
}

// Gives the plaintext only if the key, the associated data and every sealed byte match; otherwise
// nullopt. An empty plaintext is a valid result, so callers must test the optional and not the
// text.
std::optional<std::string> OpenSealed(const Key& key, const std::string& sealed,
                                      const std::string& associated) {
    // Anything under 40 bytes cannot hold a nonce and a tag, and the size computed on the next
    // line would wrap around.
    if (sealed.size() < NONCE_BYTES + TAG_BYTES) return std::nullopt;
    std::string plaintext(sealed.size() - NONCE_BYTES - TAG_BYTES, '\0');
    unsigned long long plaintextSize = 0;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plaintext.data()), &plaintextSize, nullptr, nonce + NONCE_BYTES,
            sealed.size() - NONCE_BYTES, reinterpret_cast<const unsigned char*>(associated.data()),
            associated.size(), nonce, key.data()) != 0) {
        return std::nullopt;
    }
    plaintext.resize(static_cast<size_t>(plaintextSize));
    return plaintext;
}

// Layout: the last counter (8 bytes), the number of keys (4), then per key its length (4), name
// and counter (8). A single key "vol" takes 12 + 4 + 3 + 8 = 27 bytes. The last counter is stored
// on its own because deleted keys leave the map, and their numbers must not be handed out again.
std::string EncodeIndex(const std::map<std::string, uint64_t>& counters, uint64_t lastCounter) {
    std::string out;
    AppendUint(out, lastCounter, 8);
    AppendUint(out, counters.size(), 4);
    for (const auto& [key, counter] : counters) {
        AppendUint(out, key.size(), 4);
        out += key;
        AppendUint(out, counter, 8);
    }
    return out;
}

// Reverses EncodeIndex. On failure the outputs may be partly filled, so callers must not use
// `counters` after a false result.
bool DecodeIndex(const std::string& in, std::map<std::string, uint64_t>& counters, uint64_t& lastCounter) {
    size_t at = 0;
    uint64_t count = 0;
    if (!ReadUint(in, at, 8, lastCounter) || !ReadUint(in, at, 4, count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t size = 0;
        uint64_t counter = 0;
        // ReadUint has left `at` within the text, so this subtraction cannot wrap; it rejects a
        // length that reaches past the end before substr would quietly shorten it.
        if (!ReadUint(in, at, 4, size) || size > in.size() - at) return false;
        std::string key = in.substr(at, size);
        at += size;
        if (!ReadUint(in, at, 8, counter)) return false;
        counters[std::move(key)] = counter;
    }
    // Leftover bytes mean the text is not a complete index in this layout, so it is refused as a
    // whole.
    return at == in.size();
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    // SQLite returns a null pointer for a blob of zero length as well as for NULL; both come out
    // as an empty string. The blob is fetched before its size, since the fetch may convert the
    // value and change the size.
    const void* data = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                           : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy. Upsert needs that, because it passes the
// temporary string returned by Seal, which is gone before the statement is stepped.
void BindBytes(sqlite3_stmt* statement, int index, const std::string& bytes, bool asBlob) {
    if (asBlob)
        sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_text(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Strips the line end that LoadKeyFile writes after the digits; ParseKey accepts exactly 64
// characters and would refuse the text otherwise.
std::string TrimWhitespace(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Seals on the writer thread; keeps every key's counter and writes the index with
// each commit.
class EncryptedTableWriter : public SettingsTableWriter {
public:
    // Takes everything by copy or move, so the writer shares no state with the store that made it.
    // `sealedIndex` is the index as loaded, which lets the first Begin tell whether the file has
    // changed since.
    EncryptedTableWriter(std::string table, const Key& key,
                         std::map<std::string, std::pair<int, std::string>> rows,
                         std::map<std::string, uint64_t> counters, uint64_t lastCounter,
                         std::optional<std::string> sealedIndex)
        : m_table(std::move(table)),
          m_key(key),
          m_rows(std::move(rows)),
          m_counters(std::move(counters)),
          m_lastCounter(lastCounter),
          m_knownIndex(std::move(sealedIndex)) {}
    // The key and the plaintexts held here are copies of their own, so they are wiped here; wiping
    // the store's key does not reach them.
    ~EncryptedTableWriter() override {
        Detach();
        sodium_memzero(m_key.data(), m_key.size());
        for (auto& [key, row] : m_rows) sodium_memzero(row.second.data(), row.second.size());
    }

    // Updates the in-memory picture before anything reaches the database. Begin hands counters to
    // the keys noted here, and Write reads the values from m_rows, so a change must be remembered
    // before either of them runs.
    void Remember(const SettingsChange& change) override {
        switch (change.op) {
            case SettingsChange::Op::Set:
                m_rows[change.key] = {change.kind, change.value};
                m_pending.insert(change.key);
                break;
            case SettingsChange::Op::Delete:
                m_rows.erase(change.key);
                m_counters.erase(change.key);
                // A deleted key is pending too. Otherwise TakeInIndex would take its counter back
                // from the file's index, and the new index would list a key that has no row.
                m_pending.insert(change.key);
                break;
            case SettingsChange::Op::DeleteAll:
                m_rows.clear();
                m_counters.clear();
                // Earlier pending keys no longer matter once everything is cleared; a Set that
                // follows in the same batch enters the set again.
                m_pending.clear();
                m_pendingClearsAll = true;
                break;
        }
    }

    // Counters are given out under the write lock, after taking in what another
    // store object on the same file committed since, so that neither makes the
    // other's values read as tampered.
    int Begin(sqlite3* database) override {
        int result = PrepareOn(database);
        if (result != SQLITE_OK) return result;
        std::optional<std::string> onDisk;
        while ((result = sqlite3_step(m_readIndex)) == SQLITE_ROW) onDisk = ColumnBytes(m_readIndex, 0);
        // Reset comes before the result is checked, so the statement is released after an error
        // too and can be stepped again by the next commit.
        sqlite3_reset(m_readIndex);
        if (result != SQLITE_DONE) return result;
        // Comparing the sealed bytes is enough: every seal uses a new random nonce, so even an
        // index with the same content looks different when another store wrote it.
        if (onDisk != m_knownIndex && onDisk) TakeInIndex(*onDisk);
        for (const std::string& key : m_pending) {
            // If this object is at 7 and the file at 9, TakeInIndex raises m_lastCounter to 9 and
            // pending keys "a" and "b" get 10 and 11. A pending key without a row was deleted and
            // needs no counter. After a failed commit the keys are still pending and simply get
            // higher numbers next time.
            if (m_rows.count(key) != 0) m_counters[key] = ++m_lastCounter;
        }
        return SQLITE_OK;
    }

    // Must run only after the commit has succeeded. Until then the pending set and the old known
    // index remain, so a retry starts from what the file really holds.
    void Committed() override {
        m_knownIndex = m_writtenIndex;
        m_pending.clear();
        m_pendingClearsAll = false;
    }

    int Write(sqlite3* database, const SettingsChange& change) override {
        int result = PrepareOn(database);
        if (result != SQLITE_OK) return result;
        switch (change.op) {
            case SettingsChange::Op::Set: {
                // Later changes of the same batch were already remembered; the row
                // gets whatever the last of them left.
                const auto row = m_rows.find(change.key);
                // The key was removed later in the same batch, so there is nothing to seal, and
                // the Delete or DeleteAll that follows clears any older row.
                if (row == m_rows.end()) return SQLITE_OK;
                return Upsert(row->first, row->second.first, row->second.second);
            }
            case SettingsChange::Op::Delete:
                BindBytes(m_delete, 1, change.key, false);
                return SettingsDatabase::StepToEnd(m_delete);
            case SettingsChange::Op::DeleteAll:
                return SettingsDatabase::StepToEnd(m_deleteAll);
        }
        return SQLITE_MISUSE;
    }

    // Has to run after Begin has given out the counters and in the same transaction as the rows.
    // Rows committed without their index would carry counters it does not know and would fail to
    // open on the next load.
    int Finish(sqlite3* database) override {
        int result = PrepareOn(database);
        if (result != SQLITE_OK) return result;
        const std::string index = EncodeIndex(m_counters, m_lastCounter);
        m_writtenIndex = Seal(m_key, index, IndexAssociatedData(m_table));
        BindBytes(m_writeIndex, 1, *m_writtenIndex, true);
        return SettingsDatabase::StepToEnd(m_writeIndex);
    }

    // Empties the table and seals every value of m_rows again, then writes an index listing
    // exactly those keys. This also moves values sealed without a counter to the layout that has
    // one.
    int RewriteAll(sqlite3* database) override {
        int result = PrepareOn(database);
        if (result == SQLITE_OK) result = SettingsDatabase::StepToEnd(m_deleteAll);
        std::map<std::string, uint64_t> counters;
        for (const auto& [key, row] : m_rows) {
            const auto known = m_counters.find(key);
            // A known counter is kept; a value loaded from a file without an index has none yet
            // and gets the next number. With m_lastCounter at 0, two such values get 1 and 2.
            counters[key] = known != m_counters.end() ? known->second : ++m_lastCounter;
        }
        m_counters = std::move(counters);
        for (const auto& [key, row] : m_rows) {
            if (result != SQLITE_OK) break;
            result = Upsert(key, row.first, row.second);
        }
        if (result == SQLITE_OK) result = Finish(database);
        return result;
    }

    // Finalises the statements, which must happen before their connection is closed. Finalising a
    // null statement does nothing, so this may run repeatedly or after a partial PrepareOn; the
    // next use prepares them anew.
    void Detach() override {
        for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_deleteAll, &m_writeIndex, &m_readIndex}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
    }

private:
    int PrepareOn(sqlite3* database) {
        // m_upsert stands for all five statements: a failure below detaches the whole set, so it
        // is non-null only when the others are ready too. The statements belong to the first
        // connection given, so Detach must come before a switch to another.
        if (m_upsert != nullptr) return SQLITE_OK;
        int result =
            SettingsDatabase::PrepareRowStatements(database, m_table, m_upsert, m_delete, m_deleteAll);
        if (result == SQLITE_OK)
            result = SettingsDatabase::Prepare(database,
                                               "INSERT INTO " + m_table +
                                                   "_index (id, value) VALUES (1, ?1)"
                                                   " ON CONFLICT(id) DO UPDATE SET value = excluded.value",
                                               m_writeIndex);
        if (result == SQLITE_OK)
            result = SettingsDatabase::Prepare(
                database, "SELECT value FROM " + m_table + "_index WHERE id = 1", m_readIndex);
        if (result != SQLITE_OK) Detach();
        return result;
    }

    // Keys this object has not changed since take the file's word; a value another
    // object changed is no longer known here, so a full rewrite will not undo it.
    void TakeInIndex(const std::string& sealed) {
        std::map<std::string, uint64_t> counters;
        uint64_t lastCounter = 0;
        const std::optional<std::string> index = OpenSealed(m_key, sealed, IndexAssociatedData(m_table));
        if (!index || !DecodeIndex(*index, counters, lastCounter)) return;  // not ours to merge
        // Raised even when everything is about to be cleared, so that a number the other object
        // has used is not given out a second time.
        m_lastCounter = std::max(m_lastCounter, lastCounter);
        // The pending DeleteAll removes the other object's rows as well, so their counters must
        // not return to the index.
        if (m_pendingClearsAll) return;
        // With "a" at 5 here and at 8 in the file, the value held here is outdated: its text and
        // counter are dropped, and the loop below takes over the 8. A pending "a" stays, since
        // this commit overwrites it.
        for (auto known = m_counters.begin(); known != m_counters.end();) {
            const auto there = counters.find(known->first);
            if (m_pending.count(known->first) == 0 &&
                (there == counters.end() || there->second != known->second)) {
                m_rows.erase(known->first);
                known = m_counters.erase(known);
            } else {
                ++known;
            }
        }
        for (const auto& [key, counter] : counters) {
            if (m_pending.count(key) == 0 && m_counters.count(key) == 0) m_counters[key] = counter;
        }
    }

    // The key must already have its counter from Begin or RewriteAll, and the index must later
    // store that same number; for an absent key the lookup would insert 0.
    int Upsert(const std::string& key, int kind, const std::string& plaintext) {
        BindBytes(m_upsert, 1, key, false);
        sqlite3_bind_int(m_upsert, 2, kind);
        BindBytes(m_upsert, 3, Seal(m_key, plaintext, AssociatedData(key, kind, m_counters[key])), true);
        return SettingsDatabase::StepToEnd(m_upsert);
    }

    std::string m_table;
    Key m_key;
    // Kind and plaintext of each value known here; keys whose values could not be read are
    // missing.
    std::map<std::string, std::pair<int, std::string>> m_rows;
    // May list keys that m_rows lacks: values that were unreadable on load or were changed by
    // another store object.
    std::map<std::string, uint64_t> m_counters;
    uint64_t m_lastCounter = 0;
    std::set<std::string> m_pending;  // changed since the last commit that succeeded
    // Set by DeleteAll until the commit succeeds; tells TakeInIndex not to bring back keys from
    // the file.
    bool m_pendingClearsAll = false;
    std::optional<std::string> m_knownIndex;    // the index as this object last saw it in the file
    std::optional<std::string> m_writtenIndex;  // the index of the commit under way
    sqlite3_stmt* m_readIndex = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_writeIndex = nullptr;
};

}  // namespace

// The hex key is only stored here; EnsureKey parses and wipes it when a key is first needed, so a
// malformed one is reported then and not at construction.
EncryptedSettingsStore::EncryptedSettingsStore(std::string databasePath, std::string keyHex)
    : SettingsStore(std::move(databasePath), "encrypted_settings"), m_keyHexArgument(std::move(keyHex)) {}

EncryptedSettingsStore::~EncryptedSettingsStore() {
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_keyHexArgument.data(), m_keyHexArgument.size());
}

// The reference is valid until ResetShared runs or a call finds another data-folder override, as
// both destroy the store.
EncryptedSettingsStore& EncryptedSettingsStore::Shared() {
    SharedEncryptedStore& shared = SharedEncryptedSlot();
    if (!shared.store || shared.openedForOverride != Application::DataDirOverride()) {
        shared.store.reset();  // the old folder's store lets go of its file first
        shared.openedForOverride = Application::DataDirOverride();
        shared.store = std::make_unique<EncryptedSettingsStore>(
            (std::filesystem::path(Application::PersistentDataPath()) / "settings.db").string());
    }
    return *shared.store;
}

void EncryptedSettingsStore::ResetShared() {
    SharedEncryptedSlot().store.reset();
}

std::string EncryptedSettingsStore::KeyFilePath() const {
    return (std::filesystem::path(DatabasePath()).parent_path() / "settings.key").string();
}

// The check on id allows a single index row, so the writer's insert replaces the previous index
// instead of adding another.
std::vector<std::string> EncryptedSettingsStore::Schema() const {
    std::vector<std::string> schema = SettingsStore::Schema();
    schema.push_back("CREATE TABLE IF NOT EXISTS " + IndexTable() +
                     " (id INTEGER PRIMARY KEY CHECK (id = 1), value BLOB NOT NULL)");
    return schema;
}

// Returns an SQLite error only when the database itself cannot be read. Missing keys, failed
// decryption and damaged numbers end up as unreadable entries in `values`, and the load still
// counts as successful.
int EncryptedSettingsStore::Load(sqlite3* database, ValueMap& values) {
    struct Row {
        int kind;
        std::string sealed;
    };
    std::map<std::string, Row> rows;
    std::optional<std::string> sealedIndex;
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, ("SELECT key, kind, value FROM " + Table()).c_str(), -1,
                                    &statement, nullptr);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            // A file made elsewhere may hold a NULL key despite the schema.
            const auto* key = sqlite3_column_text(statement, 0);
            const auto keySize = static_cast<size_t>(sqlite3_column_bytes(statement, 0));
            rows[key != nullptr ? std::string(reinterpret_cast<const char*>(key), keySize) : std::string()] =
                Row{sqlite3_column_int(statement, 1), ColumnBytes(statement, 2)};
        }
    }
    sqlite3_finalize(statement);
    // A statement that could not be prepared also ends here, with its own error code, since only a
    // completed read gives SQLITE_DONE.
    if (result != SQLITE_DONE) return result;
    // A file from before the index, opened read-only, has no index table.
    statement = nullptr;
    if (sqlite3_prepare_v2(database, ("SELECT value FROM " + IndexTable() + " WHERE id = 1").c_str(), -1,
                           &statement, nullptr) == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) sealedIndex = ColumnBytes(statement, 0);
        if (result != SQLITE_DONE) {
            sqlite3_finalize(statement);
            return result;
        }
    }
    sqlite3_finalize(statement);

    // Clears what an earlier load left behind, so that counters from a previous state of the file
    // are not mixed with the new ones.
    m_counters.clear();
    m_lastCounter = 0;
    m_sealedIndex = sealedIndex;
    m_unindexed = !sealedIndex && !rows.empty();
    m_indexUnusable = false;
    // Nothing needs opening, so no key is looked up and none is created. An index without rows
    // goes on, because it may name values that have been deleted.
    if (rows.empty() && !sealedIndex) return SQLITE_OK;

    const auto tampered = [this](const std::string& key) {
        return fmt::format(
            "{}: the value of '{}' could not be opened (it was altered, put back from an older copy or "
            "sealed "
            "with another key); using the default",
            StoreName(), key);
    };
    if (!EnsureKey()) {
        for (const auto& [key, row] : rows)
            values[key] = Unreadable(fmt::format(
                "{}: the value of '{}' cannot be read: no usable encryption key", StoreName(), key));
        return SQLITE_OK;
    }

    std::map<std::string, uint64_t> counters;
    if (sealedIndex) {
        std::optional<std::string> index = OpenSealed(m_key, *sealedIndex, IndexAssociatedData(Table()));
        // Without the index no row's counter is known, so every value is reported as unreadable
        // and m_indexUnusable blocks writes that would replace the index.
        if (!index || !DecodeIndex(*index, counters, m_lastCounter)) {
            m_indexUnusable = true;
            for (const auto& [key, row] : rows) values[key] = Unreadable(tampered(key));
            return SQLITE_OK;
        }
    }

    size_t opened = 0;
    for (const auto& [key, row] : rows) {
        std::optional<std::string> plaintext;
        // Only one byte of the kind is authenticated, so a stored kind of 257 would bind like 1.
        // Checking the whole number here turns such a row away even when it opens.
        const bool knownKind =
            row.kind == static_cast<int>(ValueKind::Int) || row.kind == static_cast<int>(ValueKind::String);
        // Without an index, rows are opened in the older layout. With one, a row the index does
        // not list keeps an empty `plaintext` and is reported as altered, so adding a row to the
        // table by hand has no effect.
        if (!sealedIndex) {
            plaintext = OpenSealed(m_key, row.sealed, UnindexedAssociatedData(key, row.kind));
        } else if (const auto counter = counters.find(key); counter != counters.end()) {
            plaintext = OpenSealed(m_key, row.sealed, AssociatedData(key, row.kind, counter->second));
        }
        CachedValue value;
        value.kind = static_cast<ValueKind>(row.kind);
        if (!plaintext || !knownKind) {
            value = Unreadable(tampered(key));
        } else if (value.kind == ValueKind::Int && !ParseInt(*plaintext, value.number)) {
            value = Unreadable(
                fmt::format("{}: the value of '{}' is damaged; using the default", StoreName(), key));
        } else {
            // The text is kept for numbers too, because MakeTableWriter passes it on as the
            // plaintext to seal.
            value.text = std::move(*plaintext);
            ++opened;
        }
        values[key] = std::move(value);
    }
    // If the index lists "a" and "b" but the table holds only "a", "b" is reported here instead of
    // passing for a setting that was never saved.
    for (const auto& [key, counter] : counters) {
        if (rows.count(key) != 0) continue;
        values[key] = Unreadable(
            fmt::format("{}: the value of '{}' was deleted behind the store's back; using the default",
                        StoreName(), key));
    }
    // Not one old value opens: most likely another key, and a first write that
    // re-seals everything would throw them all away.
    if (m_unindexed && opened == 0) m_indexUnusable = true;
    // Counters of unreadable and missing keys are kept as well. An ordinary save therefore writes
    // them back into the index, and the next load still reports those keys.
    m_counters = std::move(counters);
    return SQLITE_OK;
}

// Asked before a change is accepted. `replacesAll` lifts the block set by an unusable index, since
// a change that clears everything has no old values left to protect.
bool EncryptedSettingsStore::ReadyToWrite(const std::string& key, bool replacesAll) {
    if (!EnsureKey()) {
        Log::Error("{}: could not save '{}': no usable encryption key", StoreName(), key);
        return false;
    }
    if (m_indexUnusable && !replacesAll) {
        Log::Error(
            "{}: could not save '{}': the stored encrypted values cannot be opened with this key; they are "
            "kept "
            "(DeleteAll starts afresh)",
            StoreName(), key);
        return false;
    }
    // The old contents are given up at this point, so the saves that follow must not be refused on
    // their account.
    m_indexUnusable = false;
    return true;
}

std::unique_ptr<SettingsTableWriter> EncryptedSettingsStore::MakeTableWriter() {
    std::map<std::string, std::pair<int, std::string>> rows;
    for (const auto& [key, value] : Values()) {
        // Unreadable values are left out because their plaintext is unknown; an ordinary write
        // leaves their rows alone, as it touches only changed keys. The key is copied as it stands
        // now, so it has to be loaded before this call.
        if (value.readable) rows[key] = {static_cast<int>(value.kind), value.text};
    }
    return std::make_unique<EncryptedTableWriter>(Table(), m_key, std::move(rows), m_counters, m_lastCounter,
                                                  m_sealedIndex);
}

// Tries the constructor argument, the environment variable, the secret service and the key file,
// in that order, and remembers the outcome. A malformed key from one of the first three is final
// for this store, while a failed key file sets no flag, so the next call tries it again.
bool EncryptedSettingsStore::EnsureKey() {
    if (m_keyReady) return true;
    if (m_keyUnusable) return false;
    // A negative result is the only failure; 1 merely means the library was already initialised.
    if (sodium_init() < 0) {
        Log::Error("{}: the crypto library could not start; encrypted settings are unavailable", StoreName());
        m_keyUnusable = true;
        return false;
    }
    // A key given explicitly must be usable: silently falling back to the key file
    // would write values the intended key could never read.
    if (!m_keyHexArgument.empty()) {
        m_keyReady = ParseKey(m_keyHexArgument);
        // The hex text is wiped whether or not it parsed; later calls are answered by the two
        // flags and do not need it.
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
    // A variable that is set but empty counts as not set, and the search goes on.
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
    // With a secret service running, the key stays out of the data folder.
    if (SecretKeySource::Available()) {
        if (const std::optional<bool> fromService = KeyFromSecretService()) {
            m_keyReady = *fromService;
            m_keyUnusable = !m_keyReady;
            return m_keyReady;
        }
    }
    m_keyReady = LoadKeyFile();
    return m_keyReady;
}

// nullopt when the service cannot help and the key file should be used instead.
std::optional<bool> EncryptedSettingsStore::KeyFromSecretService() {
    std::string hex;
    std::string failure;
    switch (SecretKeySource::Lookup(DatabasePath(), hex, failure)) {
        case SecretKeySource::Result::Found: {
            const bool parsed = ParseKey(TrimWhitespace(hex));
            sodium_memzero(hex.data(), hex.size());
            if (!parsed) {
                Log::Error(
                    "{}: the key kept in the secret service for '{}' is not 64 hex digits; encrypted "
                    "settings are "
                    "unavailable",
                    StoreName(), DatabasePath());
            }
            return parsed;
        }
        case SecretKeySource::Result::Failed:
            Log::Warning("{}: the secret service did not give the key ({}); using the key file", StoreName(),
                         failure);
            return std::nullopt;
        case SecretKeySource::Result::NotFound:
            break;
    }

    // First use with a secret service: move the key file's key there (older installs),
    // or make a new key.
    std::error_code error;
    const bool hadKeyFile = std::filesystem::exists(KeyFilePath(), error);
    if (hadKeyFile) {
        if (!LoadKeyFile()) return std::nullopt;
    } else {
        randombytes_buf(m_key.data(), m_key.size());
    }
    // sodium_bin2hex also writes a terminating zero, so 32 bytes need room for 65 characters; the
    // resize below cuts the string back to the 64 digits.
    hex.assign(m_key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), m_key.data(), m_key.size());
    hex.resize(m_key.size() * 2);
    std::string stored;
    // The key is read back and compared before it counts as kept, because the key file is removed
    // afterwards and the service then holds the only copy.
    const bool kept =
        SecretKeySource::Store(DatabasePath(), hex, failure) &&
        SecretKeySource::Lookup(DatabasePath(), stored, failure) == SecretKeySource::Result::Found &&
        stored == hex;
    sodium_memzero(hex.data(), hex.size());
    sodium_memzero(stored.data(), stored.size());
    if (!kept) {
        Log::Warning("{}: could not keep the key in the secret service ({}); using the key file", StoreName(),
                     failure);
        // LoadKeyFile has already put the file's key into m_key and the file is still there, so
        // the store can go on with it.
        if (hadKeyFile) return true;
        // The new random key was saved nowhere; values sealed with it would be lost at the next
        // start, so it is dropped in favour of the key file.
        sodium_memzero(m_key.data(), m_key.size());
        return std::nullopt;
    }
    if (hadKeyFile) {
        // Failing to remove the file is only worth a warning: the next start finds the key in the
        // service and does not look at the file.
        std::filesystem::remove(KeyFilePath(), error);
        if (error)
            Log::Warning(
                "{}: the key is now in the secret service, but the key file '{}' could not be removed: {}",
                StoreName(), KeyFilePath(), error.message());
        else
            Log::Info("{}: moved the key from '{}' into the secret service", StoreName(), KeyFilePath());
    }
    return true;
}

// Reads the key file or creates it. A round ends in success, in failure, or in another try: a
// damaged file is moved aside in the first round and replaced in the second, and a file created by
// someone else in between is read in the next. After three rounds it gives up.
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

        Key fresh{};
        randombytes_buf(fresh.data(), fresh.size());
        std::string hex(fresh.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), fresh.data(), fresh.size());
        hex.resize(fresh.size() * 2);
        // Creation must fail if the file exists already. Overwriting it would leave another
        // process sealing values with a key that is no longer on disk. Mode 0600 limits access to
        // the owner.
        const FileSystem::CreateResult created = FileSystem::AtomicCreateText(path, hex + "\n", 0600);
        sodium_memzero(hex.data(), hex.size());
        if (created == FileSystem::CreateResult::Created) {
            // Taken over only once the file exists, so nothing is sealed with a key that was not
            // saved.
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

// Accepts exactly 64 hex digits, without spaces or separators, and leaves m_key unchanged on
// failure.
bool EncryptedSettingsStore::ParseKey(const std::string& hex) {
    if (hex.size() != m_key.size() * 2) return false;
    size_t length = 0;
    const char* end = nullptr;
    Key parsed{};
    // Decoding may stop early at a character that is not a hex digit, so the number of bytes and
    // the end position are checked too: all 64 characters must have been used and 32 bytes
    // produced.
    const bool ok =
        sodium_hex2bin(parsed.data(), parsed.size(), hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
        length == parsed.size() && end == hex.data() + hex.size();
    if (ok) m_key = parsed;
    sodium_memzero(parsed.data(), parsed.size());
    return ok;
}

}  // namespace engine
