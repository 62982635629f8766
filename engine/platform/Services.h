#pragma once
// The active platform service backends. Each starts as its desktop backend on
// first use; tests and the phone builds put theirs in with the setters (null
// puts the desktop backend back). Services belong to the game thread.
#include <memory>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/ConsentSource.h"
#include "engine/platform/HapticsBackend.h"

namespace engine {

class Services {
public:
    static HapticsBackend& Haptics();
    static void SetHaptics(std::shared_ptr<HapticsBackend> backend);

    static AnalyticsService& Analytics();
    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);

    // Every attribution service, in registration order (one desktop service by default).
    static const std::vector<std::shared_ptr<AttributionService>>& Attribution();
    static void SetAttribution(std::vector<std::shared_ptr<AttributionService>> services);

    static AdMediation& Ads();
    static void SetAds(std::shared_ptr<AdMediation> mediation);

    static ConsentSource& Consent();
    static void SetConsent(std::shared_ptr<ConsentSource> source);

    // Every backend back to a fresh desktop one (tests use it between cases).
    static void Reset();
};

}  // namespace engine
