/*
 * Keeps one process-wide set of service backends and hands out references to them, building the
 * desktop backend when a getter finds its slot empty. Setters and getters meet only in the static
 * registry, so a backend set before the first read means no desktop one is built for that slot.
 * Nothing here locks.
 */
#include "engine/platform/Services.h"

#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/DesktopAnalyticsService.h"
#include "engine/platform/DesktopAttributionService.h"
#include "engine/platform/DesktopConsentSource.h"
#include "engine/platform/DesktopHapticsBackend.h"

namespace engine {

namespace {
struct Registry {
    std::shared_ptr<HapticsBackend> haptics;
    std::shared_ptr<AnalyticsService> analytics;
    std::vector<std::shared_ptr<AttributionService>> attribution;
    bool attributionSet = false;
    std::shared_ptr<AdMediation> ads;
    std::shared_ptr<ConsentSource> consent;
};

Registry& Active() {
    static Registry registry;
    return registry;
}

template <class Backend, class Desktop>
Backend& GetOrDesktop(std::shared_ptr<Backend>& slot) {
    // A slot emptied by a null setter refills on the next read. The caller gets a reference, not
    // ownership, so replacing the slot can destroy the object behind it.
    if (!slot) slot = std::make_shared<Desktop>();
    return *slot;
}
}  // namespace

HapticsBackend& Services::Haptics() {
    return GetOrDesktop<HapticsBackend, DesktopHapticsBackend>(Active().haptics);
}
void Services::SetHaptics(std::shared_ptr<HapticsBackend> backend) {
    Active().haptics = std::move(backend);
}

AnalyticsService& Services::Analytics() {
    return GetOrDesktop<AnalyticsService, DesktopAnalyticsService>(Active().analytics);
}
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> service) {
    Active().analytics = std::move(service);
}

const std::vector<std::shared_ptr<AttributionService>>& Services::Attribution() {
    Registry& registry = Active();
    // A flag instead of an empty check, because an empty list is a valid choice that must not
    // bring the desktop service back.
    if (!registry.attributionSet) {
        registry.attribution = {std::make_shared<DesktopAttributionService>()};
        registry.attributionSet = true;
    }
    return registry.attribution;
}
void Services::SetAttribution(std::vector<std::shared_ptr<AttributionService>> services) {
    Registry& registry = Active();
    // Nulls go, so callers can loop without checking; a list holding one null ends up empty.
    std::erase(services, nullptr);
    registry.attribution = std::move(services);
    registry.attributionSet = true;
}

AdMediation& Services::Ads() {
    return GetOrDesktop<AdMediation, DesktopAdMediation>(Active().ads);
}
void Services::SetAds(std::shared_ptr<AdMediation> mediation) {
    Active().ads = std::move(mediation);
}

ConsentSource& Services::Consent() {
    return GetOrDesktop<ConsentSource, DesktopConsentSource>(Active().consent);
}
void Services::SetConsent(std::shared_ptr<ConsentSource> source) {
    Active().consent = std::move(source);
}

void Services::Reset() {
    // This clears attributionSet too, so the next Attribution() call builds its default again.
    Active() = Registry{};
}

}  // namespace engine
