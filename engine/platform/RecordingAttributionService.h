/*
 * Appends each tracked event to a list that tests read back in call order; tracking works without
 * Initialize.
 */
#pragma once
// Test backend: keeps the tracked events and counts Initialize calls, silently.
#include <vector>

#include "engine/platform/AttributionEvent.h"
#include "engine/platform/AttributionService.h"

namespace engine {

class RecordingAttributionService : public AttributionService {
public:
    const char* Name() const override { return "recording"; }
    void Initialize() override { ++m_initializeCalls; }
    // True from the first Initialize call on; repeated calls only raise the count.
    bool IsInitialized() const override { return m_initializeCalls > 0; }
    void TrackEvent(const std::string& name, std::optional<double> value = {}) override {
        // An event without a value is stored with an empty optional, distinct from 0.
        m_events.push_back({name, value});
    }

    int InitializeCalls() const { return m_initializeCalls; }
    const std::vector<AttributionEvent>& Events() const { return m_events; }

private:
    std::vector<AttributionEvent> m_events;
    int m_initializeCalls = 0;
};

}  // namespace engine
