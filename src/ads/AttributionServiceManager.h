#pragma once
// Puts the SDK's events on every attribution service that has started: level
// events as "LevelStarted:<level>", "LevelPassed:<level>" and "LevelFailed:<level>"
// (the last two with the score), custom events under their own name, and banner
// impressions as "BannerImpression".
#include "ads/ServiceManager.h"

namespace DulmoSDK::Analytics {

class AttributionServiceManager : public ServiceManager {
public:
    void Initialize() override;
    // True once any attribution service has started.
    bool IsInitialized() const override;

    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, float score) override;
    void LevelFailed(const std::string& levelName, float score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;
    void BannerImpression() override;
};

}  // namespace DulmoSDK::Analytics
