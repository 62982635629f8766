/*
 * Assembles the SDK on its own object and gives the rest of the program static access to its parts
 * through references that all instances share.
 */
#include "ads/VelmoraSDK.h"

#include "ads/AdvertisementManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/CrossPromoManager.h"
#include "engine/SceneObject.h"

namespace DulmoSDK {

VelmoraSDK* VelmoraSDK::Instance() {
    return s_instance.Get();
}

Advertisement::AdvertisementManager* VelmoraSDK::Advertisement() {
    return s_advertisement.Get();
}

Analytics::AnalyticsManager* VelmoraSDK::Analytics() {
    return s_analytics.Get();
}

CrossPromo::CrossPromoManager* VelmoraSDK::CrossPromo() {
    return s_crossPromo.Get();
}

void VelmoraSDK::OnCreate() {
    // Published before the managers are added, so they can already reach the SDK while being
    // created.
    s_instance = this;
    engine::SceneObject& owner = Owner();
    s_crossPromo = &owner.AddComponent<::DulmoSDK::CrossPromo::CrossPromoManager>();
    s_advertisement = &owner.AddComponent<::DulmoSDK::Advertisement::AdvertisementManager>();
    s_analytics = &owner.AddComponent<::DulmoSDK::Analytics::AnalyticsManager>();
    // Both managers are published before either is initialised, so each can find the other from
    // its Initialize.
    s_advertisement.Get()->Initialize();
    s_analytics.Get()->Initialize();
}

}  // namespace DulmoSDK
