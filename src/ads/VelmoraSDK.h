#pragma once
// The SDK's main component. On creation it adds the cross-promotion manager, the
// ad manager and the analytics manager to its own object, publishes them, then
// initialises the ad manager and then the analytics manager.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace DulmoSDK {

namespace Advertisement {
class AdvertisementManager;
}
namespace Analytics {
class AnalyticsManager;
}
namespace CrossPromo {
class CrossPromoManager;
}

class VelmoraSDK : public engine::Component {
public:
    // Each is null while no live SDK component exists.
    static VelmoraSDK* Instance();
    static ::DulmoSDK::Advertisement::AdvertisementManager* Advertisement();
    static ::DulmoSDK::Analytics::AnalyticsManager* Analytics();
    static ::DulmoSDK::CrossPromo::CrossPromoManager* CrossPromo();

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<VelmoraSDK> s_instance;
    static inline engine::Ref<::DulmoSDK::Advertisement::AdvertisementManager> s_advertisement;
    static inline engine::Ref<::DulmoSDK::Analytics::AnalyticsManager> s_analytics;
    static inline engine::Ref<::DulmoSDK::CrossPromo::CrossPromoManager> s_crossPromo;
};

}  // namespace DulmoSDK
