#include "engine/platform/DesktopAnalyticsService.h"

#include "engine/Log.h"

namespace engine {

void DesktopAnalyticsService::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    Log::Info("Analytics (desktop): initialised");
}

void DesktopAnalyticsService::Record(AnalyticsEvent event) {
    Log::Info("Analytics (desktop): {0}", event.Describe());
    m_events.push_back(std::move(event));
}

void DesktopAnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                               const std::string& progression02,
                                               std::optional<double> score) {
    Record({.kind = AnalyticsEvent::Kind::Progression,
            .status = status,
            .id = progression01,
            .secondary = progression02,
            .value = score});
}

void DesktopAnalyticsService::DesignEvent(const std::string& eventId, std::optional<double> value) {
    Record({.kind = AnalyticsEvent::Kind::Design, .id = eventId, .value = value});
}

}  // namespace engine
