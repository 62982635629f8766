/*
 * Makes a uniquely named folder on construction and deletes it on destruction. A failure throws no
 * filesystem error: it leaves the path empty and the reason in m_problem.
 */
#include "app/TemporaryDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace freefall {

TemporaryDataFolder::TemporaryDataFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        m_problem = "no temporary folder: " + error.message();
        return;
    }
    std::string pattern = (base / "freefall-run-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_problem = std::string("cannot make a temporary data folder in ") + base.string() + ": " +
                    std::strerror(errno);
        return;
    }
    m_path = pattern;
}

TemporaryDataFolder::~TemporaryDataFolder() {
    // No folder was made, so the log and the shared stores are left as they are.
    if (m_path.empty()) return;
    // The log and the settings stores hold files in it: close them before it goes.
    engine::Log::SetLogFile("");
    engine::SettingsStore::ResetShared();
    engine::EncryptedSettingsStore::ResetShared();
    std::error_code ignored;
    // The error_code overload keeps a filesystem failure from being thrown out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace freefall
