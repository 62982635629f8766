/*
 * Repeats each SDK event to the platform's attribution services, which are looked up again on
 * every call. This one manager stands for the whole list: it counts as initialised as soon as one
 * service is. Track therefore checks each service again before sending.
 */
#include "ads/AttributionServiceManager.h"

#include <fmt/format.h>

#include <optional>

#include "engine/platform/Services.h"

namespace DulmoSDK::Analytics {

using engine::Services;

namespace {
// Without a value the service gets an empty optional, which differs from a value of 0.
void Track(const std::string& name, std::optional<double> value = {}) {
    for (const auto& service : Services::Attribution()) {
        if (service->IsInitialized()) service->TrackEvent(name, value);
    }
}
}  // namespace

void AttributionServiceManager::Initialize() {
    // No service is skipped here, even if it has already started; the fan-out calls this only
    // while IsInitialized is false, that is, while none has.
    for (const auto& service : Services::Attribution()) service->Initialize();
}

bool AttributionServiceManager::IsInitialized() const {
    for (const auto& service : Services::Attribution()) {
        if (service->IsInitialized()) return true;
    }
    // Also the answer when the platform has no attribution services.
    return false;
}

void AttributionServiceManager::LevelStarted(const std::string& levelName) {
    Track(fmt::format("LevelStarted:{0}", levelName));
}

void AttributionServiceManager::LevelPassed(const std::string& levelName, float score) {
    Track(fmt::format("LevelPassed:{0}", levelName), score);
}

void AttributionServiceManager::LevelFailed(const std::string& levelName, float score) {
    Track(fmt::format("LevelFailed:{0}", levelName), score);
}

void AttributionServiceManager::CustomEvent(const std::string& eventName) {
    Track(eventName);
}

void AttributionServiceManager::CustomEvent(const std::string& eventName, float eventValue) {
    Track(eventName, eventValue);
}

void AttributionServiceManager::BannerImpression() {
    Track("BannerImpression");
}

}  // namespace DulmoSDK::Analytics
