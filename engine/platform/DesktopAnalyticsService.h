#pragma once
// Desktop stand-in for the analytics service: every event goes to the engine log
// and is kept in memory for the developer tools.
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class DesktopAnalyticsService : public AnalyticsService {
public:
    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02 = {}, std::optional<double> score = {}) override;
    void DesignEvent(const std::string& eventId, std::optional<double> value = {}) override;

    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }

private:
    void Record(AnalyticsEvent event);

    std::vector<AnalyticsEvent> m_events;
    bool m_initialized = false;
};

}  // namespace engine
