#pragma once
// Lives in the boot scene for the whole run of the application: keeps the player's
// progress (the 0-based index of the level to play, saved as "Level" in the encrypted
// settings store), starts the analytics, loads levels through the level manager and
// reports each attempt's start, success and failure.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"

namespace VelmoraTools {
class LevelManager;
}

namespace freefall {

class GameController : public SceneSingleton<GameController> {
public:
    static constexpr const char* PREF_LEVEL = "Level";
    static constexpr float INIT_TIME = 0.25f;
    static constexpr int TARGET_FRAME_RATE = 60;

    GameController() = default;
    // Copies authored fields only: the copy reads the saved index itself.
    GameController(const GameController& other);

    // Authored: wipe the save at start-up.
    bool _resetSave = false;

    // The level manager, fetched on first use (null, logged, when there is none).
    VelmoraTools::LevelManager* LevelManager();
    int32_t LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int32_t index) { _levelIndex = index; }
    // The 1-based level number that analytics reports.
    int32_t AnalyticsLevel() const { return _levelIndex + 1; }

    // Loads the level at LevelIndex; the active level is unloaded first.
    void NextLevel();
    // Reports the attempt won, then moves LevelIndex on and saves it.
    void LevelSuccess();
    // Reports the attempt lost; the index stays.
    void LevelFailed();
    // Reports the attempt's start, so the time reported at its end is its own.
    void LevelStarted();
    // Takes a 1-based level number (0 counts as 1), saves it and loads that level.
    void JumpToLevel(int32_t level);
    // Back to the first level, with every settings key (tutorial flags too) deleted.
    void ResetSave();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Task Initializing();
    void SaveLevelIndex();

    engine::Ref<VelmoraTools::LevelManager> _levelManager;
    int32_t _levelIndex = 0;
    engine::TaskHandle _initializer;
};

}  // namespace freefall
