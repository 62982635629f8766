/*
 * Puts recording services in place of real ones for the life of one object and wipes static SDK
 * state before and after. A test creates it first, drives the SDK, then reads the recorders
 * directly or through Names.
 */
#pragma once
// Recording analytics and attribution services behind the SDK, consent given, and
// every class-wide record of the SDK and the maker's analytics cleared afterwards.
#include <memory>
#include <string>
#include <vector>

#include "ads/Analytics.h"
#include "ads/AnalyticsFanOut.h"
#include "ads/AnalyticsManager.h"
#include "ads/AnalyticsTime.h"
#include "ads/SDKConfiguration.h"
#include "engine/platform/RecordingAnalyticsService.h"
#include "engine/platform/RecordingAttributionService.h"
#include "engine/platform/RecordingConsentSource.h"
#include "engine/platform/Services.h"

// Declare it before the world under test: locals are destroyed in reverse, so the services are
// reset only after the world is gone.
class AdsTestServices {
public:
    AdsTestServices() {
        // Has to come before the setters, because Clear also resets Services and would remove what
        // they install.
        Clear();
        engine::Services::SetAnalytics(analytics);
        engine::Services::SetAttribution({attribution});
        engine::Services::SetConsent(consent);
        consent->SetConsent(true);
    }
    ~AdsTestServices() { Clear(); }
    AdsTestServices(const AdsTestServices&) = delete;
    AdsTestServices& operator=(const AdsTestServices&) = delete;

    // "Start Level_0001", "Complete Level_0001", "Time:Level_0001": what a dashboard groups by.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& event : analytics->Events()) {
            // A design event is named by its id alone. Others put the status in front and a
            // secondary part, if present, behind: Start, Level_0001 and "Bonus" give "Start
            // Level_0001 Bonus".
            if (event.kind == engine::AnalyticsEvent::Kind::Design) {
                names.push_back(event.id);
            } else {
                std::string name = std::string(engine::ToString(event.status)) + " " + event.id;
                if (!event.secondary.empty()) name += " " + event.secondary;
                names.push_back(name);
            }
        }
        return names;
    }

    // The recorders are built before the constructor's body runs, which passes them to Services;
    // tests read them through these same pointers.
    std::shared_ptr<engine::RecordingAnalyticsService> analytics =
        std::make_shared<engine::RecordingAnalyticsService>();
    std::shared_ptr<engine::RecordingAttributionService> attribution =
        std::make_shared<engine::RecordingAttributionService>();
    std::shared_ptr<engine::RecordingConsentSource> consent =
        std::make_shared<engine::RecordingConsentSource>();

private:
    // These records belong to the process, not to a test, so leftovers would show up in the next
    // one. The empty clock replaces any that a test has set.
    static void Clear() {
        DulmoSDK::Analytics::AnalyticsManager::ClearLevels();
        DulmoSDK::Analytics::AnalyticsFanOut::Shared().Reset();
        DulmoSDK::SDKConfiguration::Reset();
        VelmoraTools::DulmoManager::Analytics::Clear();
        VelmoraTools::DulmoManager::AnalyticsTime::SetClock({});
        engine::Services::Reset();
    }
};
