#pragma once
// Desktop stand-in for the analytics service: every event goes to the engine log,
// is kept in memory for the developer tools, and is appended as one JSON object per
// line to a file in the persistent data folder ("analytics.jsonl" unless a path is
// given), so a play session's events can be read back afterwards.
#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace engine {

class DesktopAnalyticsService : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // An empty path means FILE_NAME in the persistent data folder, looked up at the first event.
    explicit DesktopAnalyticsService(std::string filePath = {}) : m_filePath(std::move(filePath)) {}

    void Initialize() override;
    bool IsInitialized() const override { return m_initialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                          const std::string& progression02 = {}, std::optional<double> score = {}) override;
    void DesignEvent(const std::string& eventId, std::optional<double> value = {}) override;

    const std::vector<AnalyticsEvent>& Events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    const std::string& FilePath() const { return m_filePath; }

    // One line of the file, without its line break: {"utc":…,"kind":"design","id":…,"value":…}.
    static std::string JsonLine(const AnalyticsEvent& event, const std::string& utc);

private:
    void Record(AnalyticsEvent event);
    void Append(const AnalyticsEvent& event);

    std::vector<AnalyticsEvent> m_events;
    std::string m_filePath;
    bool m_initialized = false;
    bool m_writeFailed = false;  // logged once until a write succeeds again
};

}  // namespace engine
