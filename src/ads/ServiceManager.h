#pragma once
// One service behind the SDK's analytics fan-out: it receives every level and
// custom event the SDK reports and speaks its own service's calls. It joins the
// fan-out while enabled.
#include <string>

#include "engine/Component.h"

namespace DulmoSDK::Analytics {

class ServiceManager : public engine::Component {
public:
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LevelStarted(const std::string& levelName) = 0;
    virtual void LevelPassed(const std::string& levelName, float score) = 0;
    virtual void LevelFailed(const std::string& levelName, float score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
    // A banner ad was shown (the mediation gives no impression details on these builds).
    virtual void BannerImpression() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace DulmoSDK::Analytics
