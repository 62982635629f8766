#pragma once
// The SDK's analytics manager: hands out one level record per level, kept until the
// application ends, and passes level and custom events to the services. Initialize
// starts the services only when the user has consented.
#include <memory>
#include <string>
#include <vector>

#include "ads/ILevel.h"
#include "ads/Level.h"
#include "engine/Component.h"

namespace DulmoSDK::Analytics {

class AnalyticsManager : public engine::Component {
public:
    void Initialize();

    // The record of level `levelNumber` (its decimal text), created on first request.
    ILevel& GetLevel(int levelNumber);
    ILevel& GetLevel(const std::string& levelName);

    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, float score);
    void LevelFailed(const std::string& levelName, float score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    static const std::vector<std::unique_ptr<Level>>& Levels() { return _analyticsLevels; }
    // Forgets every record (tests use it between cases).
    static void ClearLevels() { _analyticsLevels.clear(); }

private:
    static inline std::vector<std::unique_ptr<Level>> _analyticsLevels;
};

}  // namespace DulmoSDK::Analytics
