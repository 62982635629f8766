#pragma once
// Whether this start is the first with a new application version. At creation it
// compares the version stored under the settings key "AppVersion" (default "0.0.0",
// so a first install counts as an update) with the running one, tells the waiting
// callbacks when they differ and stores the running version.
#include <functional>
#include <string>
#include <vector>

#include "foundation/SingletonAutoInitialize.h"

namespace VelmoraTools {

class AppVersion : public Core::DesignPatterns::SingletonAutoInitialize<AppVersion> {
public:
    static constexpr const char* SETTINGS_KEY = "AppVersion";
    static constexpr const char* NO_VERSION = "0.0.0";

    using UpdatedCallback = std::function<void(const std::string& previous, const std::string& current)>;

    static bool HasBeenUpdated() { return hasBeenUpdated; }
    static const std::string& PreviousVersion() { return previousVersion; }
    static const std::string& CurrentVersion() { return currentVersion; }
    static bool IsInitialized() { return isInitialized; }

    // Before initialisation the callback waits; afterwards it runs at once when the
    // version changed, and never otherwise.
    void WhenUpdated(UpdatedCallback callback);

protected:
    void OnCreate() override;

private:
    static inline bool hasBeenUpdated = false;
    static inline std::string previousVersion;
    static inline std::string currentVersion;
    static inline bool isInitialized = false;

    std::vector<UpdatedCallback> whenUpdated;
};

}  // namespace VelmoraTools
