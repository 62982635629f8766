#pragma once
// Puts the SDK's events on the platform analytics service: level started, passed
// and failed become progression events (start, complete, fail) named after the
// level, passed and failed with their score; custom events become design events.
#include "ads/ServiceManager.h"

namespace DulmoSDK::Analytics {

class AnalyticsServiceManager : public ServiceManager {
public:
    void Initialize() override;
    bool IsInitialized() const override;

    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, float score) override;
    void LevelFailed(const std::string& levelName, float score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;
    // The analytics service has no impression call; impressions are the attribution services' business.
    void BannerImpression() override {}
};

}  // namespace DulmoSDK::Analytics
