/*
 * Logs each attribution event and keeps it in memory, whether or not Initialize has run.
 */
#include "engine/platform/DesktopAttributionService.h"

#include "engine/Log.h"

namespace engine {

void DesktopAttributionService::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    Log::Info("Attribution (desktop): initialised");
}

void DesktopAttributionService::TrackEvent(const std::string& name, std::optional<double> value) {
    // Tests for presence, so a value of 0 is logged as well.
    if (value)
        Log::Info("Attribution (desktop): {0} = {1}", name, *value);
    else
        Log::Info("Attribution (desktop): {0}", name);
    m_events.push_back({name, value});
}

}  // namespace engine
