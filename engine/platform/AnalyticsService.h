#pragma once
// The publisher's analytics service: progression events (start, complete, fail
// with one or two names and an optional score) and design events (a
// colon-separated id with an optional value).
#include <optional>
#include <string>

#include "engine/platform/AnalyticsEvent.h"

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02 = {},
                                  std::optional<double> score = {}) = 0;
    virtual void DesignEvent(const std::string& eventId, std::optional<double> value = {}) = 0;
};

}  // namespace engine
