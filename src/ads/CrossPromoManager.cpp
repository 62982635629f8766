/*
 * Reads the consent state from the platform on each call, so no copy can go stale.
 */
#include "ads/CrossPromoManager.h"

#include "engine/platform/Services.h"

namespace DulmoSDK::CrossPromo {

bool CrossPromoManager::HasUserConsent() const {
    return engine::Services::Consent().HasConsent();
}

}  // namespace DulmoSDK::CrossPromo
