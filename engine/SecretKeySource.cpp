/*
 * Keeps one key per settings database in the desktop's secret service, using libsecret's blocking
 * calls. Lookup, Store and Remove build the same schema and "database" attribute from the path,
 * which is how they reach the same item. GLib errors are turned into text for the caller and freed
 * here. Available is a separate check that the other methods do not make themselves.
 */
#include "engine/SecretKeySource.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

const SecretSchema* KeySchema() {
    // The schema name and the attribute together identify a stored key, so changing either would
    // leave keys already stored unfound. The entry with a null name ends the attribute list.
    static const SecretSchema schema = {
        "org.freefall.SettingsKey",
        SECRET_SCHEMA_NONE,
        {{"database", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// One install, one key: the database is named by its absolute path.
std::string DatabaseAttribute(const std::string& databasePath) {
    std::error_code error;
    // Resolves links and dot segments, so for an existing file in /data, "settings.db" opened from
    // there and "/data/sub/../settings.db" give the same attribute. If that fails, the plain
    // absolute path is used, with links left as they are.
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(databasePath, error);
    return error ? std::filesystem::absolute(databasePath).string() : absolute.string();
}

// Takes ownership of the error, which must not be used afterwards. Null is accepted and gives
// "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return message;
}

}  // namespace

bool SecretKeySource::Available() {
    // Without an address, GLib would try to launch a bus of its own.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    // NameHasOwner is answered by the bus itself, so asking does not start the service as a call
    // to the service could. One that is installed but not running counts as unavailable. The wait
    // is limited to 2000 ms.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, &error);
    // Stays FALSE if the call fails or times out, so an unanswered question reads as unavailable.
    gboolean running = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &running);
        g_variant_unref(reply);
    } else if (error != nullptr) {
        g_error_free(error);
    }
    g_object_unref(bus);
    return running == TRUE;
}

SecretKeySource::Result SecretKeySource::Lookup(const std::string& databasePath, std::string& keyHex,
                                                std::string& failure) {
    GError* error = nullptr;
    const std::string database = DatabaseAttribute(databasePath);
    gchar* secret =
        secret_password_lookup_sync(KeySchema(), nullptr, &error, "database", database.c_str(), nullptr);
    // Tested before the secret, because a null secret comes back both on failure and when no key
    // is stored. keyHex is written only for Found, and failure only for Failed.
    if (error != nullptr) {
        failure = TakeMessage(error);
        return Result::Failed;
    }
    if (secret == nullptr) return Result::NotFound;
    keyHex.assign(secret);
    secret_password_free(secret);  // wipes it
    return Result::Found;
}

bool SecretKeySource::Store(const std::string& databasePath, const std::string& keyHex,
                            std::string& failure) {
    GError* error = nullptr;
    const std::string database = DatabaseAttribute(databasePath);
    const std::string label = "Freefall settings key (" + database + ")";
    // An item with the same attributes in the default collection is updated, so storing again
    // replaces the key. The label is for people browsing their keyring; Lookup does not use it.
    const gboolean stored =
        secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), keyHex.c_str(),
                                   nullptr, &error, "database", database.c_str(), nullptr);
    if (!stored || error != nullptr) {
        failure = TakeMessage(error);
        return false;
    }
    return true;
}

bool SecretKeySource::Remove(const std::string& databasePath, std::string& failure) {
    GError* error = nullptr;
    const std::string database = DatabaseAttribute(databasePath);
    // The return value is ignored because it is also false when nothing matched. Only an error
    // counts as failure, so removing a key that was never stored succeeds.
    secret_password_clear_sync(KeySchema(), nullptr, &error, "database", database.c_str(), nullptr);
    if (error != nullptr) {
        failure = TakeMessage(error);
        return false;
    }
    return true;
}

}  // namespace engine
