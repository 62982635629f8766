/*
 * Stores events in the order they arrive, built with the same fields as the desktop service uses,
 * so a test can compare them directly. Nothing is logged or written to disk, and events are
 * accepted before Initialize too.
 */
#pragma once
// Test backend: keeps the events and counts Initialize calls, silently.
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class RecordingAnalyticsService : public AnalyticsService {
public:
    void Initialize() override { ++m_initializeCalls; }
    // Derived from the count, so there is no separate flag to keep in step.
    bool IsInitialized() const override { return m_initializeCalls > 0; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02 = {}, std::optional<double> score = {}) override {
        m_events.push_back({.kind = AnalyticsEvent::Kind::Progression,
                            .status = status,
                            .id = progression01,
                            .secondary = progression02,
                            .value = score});
    }
    void DesignEvent(const std::string& eventId, std::optional<double> value = {}) override {
        // Status and secondary are not given here and keep their defaults.
        m_events.push_back({.kind = AnalyticsEvent::Kind::Design, .id = eventId, .value = value});
    }

    int InitializeCalls() const { return m_initializeCalls; }
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    // Drops the events only: the Initialize count stays, and the service still reports itself
    // initialised.
    void Clear() { m_events.clear(); }

private:
    std::vector<AnalyticsEvent> m_events;
    int m_initializeCalls = 0;
};

}  // namespace engine
