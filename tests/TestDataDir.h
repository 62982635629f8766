#pragma once
// A fresh temporary persistent data folder for one test, set as the application's
// data-dir override; shared settings stores are reopened inside it and the folder
// is removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/SettingsStore.h"

class TestDataDir {
public:
    TestDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
        m_previousOverride = engine::Application::DataDirOverride();
        // Keep the encrypted settings' key out of the desktop keyring of whoever runs
        // the tests; scripts/with-secret-service.sh provides a throw-away one.
        if (std::getenv("FREEFALL_TEST_SECRET_SERVICE") == nullptr) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ResetStores();
        engine::Application::SetDataDirOverride(m_path);
    }
    ~TestDataDir() {
        ResetStores();
        engine::Application::SetDataDirOverride(m_previousOverride);
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const {
        return (std::filesystem::path(m_path) / name).string();
    }

private:
    static void ResetStores() {
        engine::SettingsStore::ResetShared();
        engine::EncryptedSettingsStore::ResetShared();
    }

    std::string m_path;
    std::string m_previousOverride;
};
