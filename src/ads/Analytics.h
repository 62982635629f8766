#pragma once
// The maker's analytics entry points over the platform analytics service: custom
// design events, and one LevelEvent per level index, kept until the application
// ends. Events reach the service only once it has started (after the user's consent).
#include <map>
#include <optional>
#include <string>

#include "ads/LevelEvent.h"
#include "engine/platform/AnalyticsEvent.h"

namespace VelmoraTools::DulmoManager {

class Analytics {
public:
    static void CustomEvent(const std::string& eventName);
    static void CustomEvent(const std::string& eventName, float eventValue);
    // The cached record of `index`; `id` counts only when the record is created.
    static LevelEvent& GetLevel(int index, const std::string& id = {});

    // Forgets every record (tests use it between cases).
    static void Clear();

    // The service calls every maker's record goes through.
    static void SendDesign(const std::string& eventId, std::optional<double> value = {});
    static void SendProgression(engine::ProgressionStatus status, const std::string& progression01,
                                const std::string& progression02 = {});

    static inline std::map<int, LevelEvent> levelEvents;
    static inline LevelEvent* bLevelEvent = nullptr;
};

}  // namespace VelmoraTools::DulmoManager
