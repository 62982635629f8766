/*
 * Starts the analytics services once consent is confirmed and hands out the level records. The
 * records are static, so they are shared by all instances and outlive any one of them. Events
 * given directly to this class go to the shared fan-out with the level name as it stands, without
 * the "Level_" form that the records add.
 */
#include "ads/AnalyticsManager.h"

#include "ads/AnalyticsFanOut.h"
#include "ads/CrossPromoManager.h"
#include "ads/EventText.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace DulmoSDK::Analytics {

void AnalyticsManager::Initialize() {
    const auto* crossPromo = GetComponent<CrossPromo::CrossPromoManager>();
    // A missing cross-promotion component counts as no consent, so the services stay off.
    if (crossPromo == nullptr || !crossPromo->HasUserConsent()) {
        engine::Log::Info("[DulmoSDK] No user consent: analytics services not started");
        return;
    }
    AnalyticsFanOut::Shared().Start();
}

ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    return GetLevel(EventText::Integer(levelNumber));
}

ILevel& AnalyticsManager::GetLevel(const std::string& levelName) {
    for (const auto& level : _analyticsLevels) {
        // Compares the name as it was given, not its formatted form: GetLevel(7) and GetLevel("7")
        // share a record, while "07" gets its own.
        if (level->LevelNumber() == levelName) return *level;
    }
    // Each record has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    _analyticsLevels.push_back(std::make_unique<Level>(levelName));
    return *_analyticsLevels.back();
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
    AnalyticsFanOut::Shared().LevelStarted(levelName);
}

void AnalyticsManager::LevelPassed(const std::string& levelName, float score) {
    AnalyticsFanOut::Shared().LevelPassed(levelName, score);
}

void AnalyticsManager::LevelFailed(const std::string& levelName, float score) {
    AnalyticsFanOut::Shared().LevelFailed(levelName, score);
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    AnalyticsFanOut::Shared().CustomEvent(eventName);
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    AnalyticsFanOut::Shared().CustomEvent(eventName, eventValue);
}

}  // namespace DulmoSDK::Analytics
