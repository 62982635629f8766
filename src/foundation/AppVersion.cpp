/*
 * The results go into static members, so the getters need no instance, while callbacks queue in
 * the instance until OnCreate has compared the versions.
 */
#include "foundation/AppVersion.h"

#include <utility>

#include "engine/Application.h"
#include "engine/SettingsStore.h"

namespace VelmoraTools {

void AppVersion::OnCreate() {
    SingletonAutoInitialize<AppVersion>::OnCreate();
    engine::SettingsStore& settings = engine::SettingsStore::Shared();
    previousVersion = settings.GetString(SETTINGS_KEY, NO_VERSION);
    currentVersion = engine::Application::Version();
    // Plain inequality, so a downgrade counts too: stored "1.2.0" against running "1.1.0" gives
    // true.
    hasBeenUpdated = previousVersion != currentVersion;
    std::vector<UpdatedCallback> waiting = std::move(whenUpdated);
    whenUpdated.clear();
    if (hasBeenUpdated) {
        for (auto& callback : waiting) {
            if (callback) callback(previousVersion, currentVersion);
        }
    }
    isInitialized = true;
    // Written only after the old value has been read; the other order would compare the running
    // version with itself.
    settings.SetString(SETTINGS_KEY, currentVersion);
}

void AppVersion::WhenUpdated(UpdatedCallback callback) {
    if (!callback) return;
    if (!isInitialized) {
        whenUpdated.push_back(std::move(callback));
    } else if (hasBeenUpdated) {
        callback(previousVersion, currentVersion);
    }
}

}  // namespace VelmoraTools
