/*
 * Translates the SDK's level and custom events into calls on the platform analytics service. It
 * keeps no state and does not check whether the service has started; the fan-out does that through
 * IsInitialized before passing an event on.
 */
#include "ads/AnalyticsServiceManager.h"

#include "engine/platform/Services.h"

namespace DulmoSDK::Analytics {

using engine::ProgressionStatus;
using engine::Services;

void AnalyticsServiceManager::Initialize() {
    Services::Analytics().Initialize();
}

bool AnalyticsServiceManager::IsInitialized() const {
    return Services::Analytics().IsInitialized();
}

void AnalyticsServiceManager::LevelStarted(const std::string& levelName) {
    Services::Analytics().ProgressionEvent(ProgressionStatus::Start, levelName);
}

void AnalyticsServiceManager::LevelPassed(const std::string& levelName, float score) {
    // The empty braces fill the second progression name, which the SDK does not use, so that the
    // score lands in the parameter after it.
    Services::Analytics().ProgressionEvent(ProgressionStatus::Complete, levelName, {}, score);
}

void AnalyticsServiceManager::LevelFailed(const std::string& levelName, float score) {
    Services::Analytics().ProgressionEvent(ProgressionStatus::Fail, levelName, {}, score);
}

void AnalyticsServiceManager::CustomEvent(const std::string& eventName) {
    Services::Analytics().DesignEvent(eventName);
}

void AnalyticsServiceManager::CustomEvent(const std::string& eventName, float eventValue) {
    Services::Analytics().DesignEvent(eventName, eventValue);
}

}  // namespace DulmoSDK::Analytics
