#pragma once
// Desktop stand-in for an attribution service: events go to the engine log and are kept in memory.
#include <vector>

#include "engine/platform/AttributionEvent.h"
#include "engine/platform/AttributionService.h"

namespace engine {

class DesktopAttributionService : public AttributionService {
public:
    const char* Name() const override { return "desktop"; }
    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void TrackEvent(const std::string& name, std::optional<double> value = {}) override;

    const std::vector<AttributionEvent>& Events() const { return m_events; }

private:
    std::vector<AttributionEvent> m_events;
    bool m_initialized = false;
};

}  // namespace engine
