/*
 * Carries the player from one level to the next and reports the attempts. OnCreate reads the saved
 * index, and OnStart runs Initializing, which brings up analytics, wipes the save if asked, waits
 * INIT_TIME and loads a level. From then on the level run calls in: LevelStarted, then
 * LevelSuccess or LevelFailed, then NextLevel, all working from _levelIndex. A success moves that
 * index on and saves it, so the following NextLevel loads a new level, while a failure leaves it
 * and the same level is loaded again.
 */
#include "game/GameController.h"

#include <algorithm>

#include "ads/AnalyticsManager.h"
#include "ads/VelmoraSDK.h"
#include "engine/Application.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "levels/LevelManager.h"

namespace freefall {

namespace {

engine::EncryptedSettingsStore& Settings() {
    return engine::EncryptedSettingsStore::Shared();
}

// The analytics manager of the SDK, or null (logged) when the boot scene holds no SDK.
DulmoSDK::Analytics::AnalyticsManager* AnalyticsFacade() {
    DulmoSDK::Analytics::AnalyticsManager* analytics = DulmoSDK::VelmoraSDK::Analytics();
    if (analytics == nullptr)
        engine::Log::Warning("[GameController] No analytics SDK: level reports are skipped");
    return analytics;
}

}  // namespace

GameController::GameController(const GameController& other)
    : SceneSingleton(other), _resetSave(other._resetSave) {}

void GameController::OnCreate() {
    SceneSingleton::OnCreate();
    _levelIndex = Settings().GetInt(PREF_LEVEL, 0);
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void GameController::OnStart() {
    _initializer = StartTask(Initializing());
}

engine::Task GameController::Initializing() {
    if (DulmoSDK::Analytics::AnalyticsManager* analytics = AnalyticsFacade()) analytics->Initialize();
    // OnCreate has already read the saved index by now, so the wipe must also put _levelIndex back
    // to 0 before NextLevel uses it.
    if (_resetSave) ResetSave();
    co_await engine::Wait(INIT_TIME);
    NextLevel();
}

VelmoraTools::LevelManager* GameController::LevelManager() {
    // A cached manager that has since been destroyed is looked up again; callers still check the
    // result for null.
    if (!VelmoraTools::IsAlive(_levelManager.Get())) {
        _levelManager = VelmoraTools::LevelManager::Instance();
        if (_levelManager.Get() == nullptr)
            engine::Log::Error("[GameController] No level manager to load levels with");
    }
    return _levelManager.Get();
}

void GameController::NextLevel() {
    if (VelmoraTools::LevelManager* manager = LevelManager())
        manager->LoadLevel(_levelIndex, {}, {}, {}, true);
}

void GameController::LevelSuccess() {
    if (DulmoSDK::Analytics::AnalyticsManager* analytics = AnalyticsFacade()) {
        // Reported before the index moves, as AnalyticsLevel derives from it: index 4 is reported
        // as level 5, then 5 is saved.
        analytics->GetLevel(AnalyticsLevel()).ProgressionComplete().PostTime();
    }
    _levelIndex += 1;
    SaveLevelIndex();
}

void GameController::LevelFailed() {
    if (DulmoSDK::Analytics::AnalyticsManager* analytics = AnalyticsFacade()) {
        analytics->GetLevel(AnalyticsLevel()).ProgressionFailed().PostTime();
    }
}

void GameController::LevelStarted() {
    if (DulmoSDK::Analytics::AnalyticsManager* analytics = AnalyticsFacade()) {
        analytics->GetLevel(AnalyticsLevel()).ProgressionStart();
    }
}

void GameController::JumpToLevel(int32_t level) {
    // Level 7 becomes index 6; 1 and 0 both give index 0.
    _levelIndex = std::max(0, level - 1);
    SaveLevelIndex();
    NextLevel();
}

void GameController::ResetSave() {
    _levelIndex = 0;
    Settings().DeleteAll();
    Settings().Flush();
}

void GameController::SaveLevelIndex() {
    Settings().SetInt(PREF_LEVEL, _levelIndex);
    // Progress is what a player minds losing: commit it now rather than at shutdown.
    Settings().Flush();
}

}  // namespace freefall
