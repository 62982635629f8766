#pragma once
// The root component of every level scene: runs one attempt at the level. It waits
// for the start screen's tap, plays the intro, walks the level design's phases
// (dispatching shoot phases to the enemy waves, fall phases to the obstacles and fog
// phases to the clouds), plays the fog effect, ramps the time scale for the
// tutorials, and ends in victory or defeat before asking for the next or the same
// level. Everything else in the level reaches it through Instance().
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "foundation/SceneSingleton.h"
#include "game/FogPhase.h"
#include "game/FreeFallingPhase.h"
#include "game/LD.h"
#include "game/ShootPhase.h"
#include "levels/SceneLevel.h"

namespace engine {
class Material;
}

namespace VelmoraTools::Menus {
class MenuManager;
}

namespace freefall {

class CameraOperator;
class CloudSpawner;
class EnemiesJettison;
class Ground;
class ObstacleSpawner;
class Player;

class LevelInfo : public SceneSingleton<LevelInfo, SceneSingletonForm::Plain, VelmoraTools::SceneLevel> {
public:
    static constexpr float SLOW_TIME_IN = 0.5f;
    static constexpr const char* PREF_TUTO_MOVE = "MoveTutorial";
    static constexpr const char* PREF_TUTO_AIM = "AimTutorial";
    static constexpr const char* VIEW_SHOOT = "Shoot";
    static constexpr const char* VIEW_FALL = "Fall";
    static constexpr const char* VIEW_DEAD = "Dead";
    static constexpr const char* FOG_FILL = "_FogFill";
    static constexpr const char* FOG_HEIGHT = "_FogHeight";
    // The ground island's colour property, faded while in fog.
    static constexpr const char* GROUND_COLOR = "_Color";
    static constexpr float GROUND_FOG_ALPHA = 0.15f;
    // Waits of the level start, the forced switch and the endings, in game seconds.
    static constexpr float START_STEP_DELAY = 0.25f;
    static constexpr float FORCED_SWITCH_DELAY = 1.0f;
    static constexpr float NO_MORE_PHASE_LOG_DELAY = 3.0f;
    static constexpr float GAME_OVER_DELAY = 1.5f;
    static constexpr float ENDING_PARACHUTE_DELAY = 1.0f;
    static constexpr float ENDING_OUTRO_DELAY = 0.75f;
    static constexpr float VICTORY_SCREEN_DELAY = 5.0f;
    static constexpr float FIRST_OBSTACLE_DELAY = 2.0f;

    LevelInfo() = default;
    // Copies authored fields only: run state starts fresh.
    LevelInfo(const LevelInfo& other);

    // Authored.
    bool _switchOnAllEnemiesDied = false;
    std::shared_ptr<LD> _LD;
    engine::Ref<freefall::Player> _player;
    engine::Ref<EnemiesJettison> _enemiesJettison;
    engine::Ref<ObstacleSpawner> _obstacleSpawner;
    engine::Ref<freefall::CloudSpawner> _cloudSpawner;  // optional
    engine::Ref<freefall::Ground> _ground;
    std::shared_ptr<engine::Material> _groundIslandMaterial;
    engine::AnimationCurve _slowTimeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool _forceTutorials = false;
    // 0 or more: the level begins at once at this phase of its design, without the start
    // screen or the intro, as soon as the black screen has gone; the phases before it are
    // passed over but count as played on the level clock. -1 waits for the start screen's
    // tap. A phase past the design's last one starts at the last (logged).
    int32_t _startPhase = -1;

    // Enemies killed in this attempt; raised by each enemy's death.
    int Kills = 0;

    // The start screen's tap: the intro, if there is one, then StartLevel.
    void Begin();
    // Ends the current phase 1 s from now and goes on with the next one. Ignored while
    // one is pending, once the player is dead and once the ending has begun.
    void SwitchNextPhase();
    // A fog cloud the player entered: plays the fog effect of `phase` unless one runs.
    void ForceFogPhase(std::shared_ptr<freefall::FogPhase> phase);
    // Starts the fog effect of the current phase, if it is a fog phase and none runs.
    void SetFogPhase();
    // The victory screen's tap and the defeat screen's: the game controller loads its
    // current level (already the next one after a victory), else the scene reloads.
    void NextLevel();
    void RestartLevel();
    // Ramps the time scale to `target` over SLOW_TIME_IN real seconds.
    void ModifyTimeScale(float target);

    bool SwitchOnAllEnemiesDied() const { return _switchOnAllEnemiesDied; }
    freefall::Player* Player() const;
    // The scene's camera operator, refetched when the cached one is gone.
    freefall::CameraOperator* CameraOperator();
    freefall::CloudSpawner* CloudSpawner() const;
    freefall::Ground* Ground() const;
    EnemiesJettison* Jettison() const;
    ObstacleSpawner* Obstacles() const;
    const std::shared_ptr<LD>& LevelDesign() const { return _LD; }
    bool IsInFog() const { return _isInFog; }
    // The fog phase being played, or null.
    const std::shared_ptr<freefall::FogPhase>& FogPhase() const { return _fogPhase; }
    // Share of the level's time played since StartLevel, in [0, 1]; 1 for a design of 0 s.
    float PercentLevelTime() const;
    // The menu manager, refetched when the cached one is gone.
    VelmoraTools::Menus::MenuManager* MenuManager();
    bool HasSeenMoveTutorial() const;
    bool HasSeenAimTutorial() const;

    // Run state, read by the level screen and by tests.
    float StartedAt() const { return _startedAt; }
    float FullDuration() const { return _fullDuration; }
    int PhaseIndex() const { return index; }
    bool HasStarted() const { return _hasStarted; }
    // Set from the ending's first step: the attempt is won, deaths are ignored.
    bool IsEnding() const { return _isEnding; }
    bool IsPlayerDead() const { return _isPlayerDead; }
    bool IsSwitchPending() const { return _nextSwitcher.IsRunning(); }
    bool IsFogEffectRunning() const { return _fogger.IsRunning(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Task LevelStarting();
    void StartLevel();
    void StartAtPhase();
    engine::Task AutoSwitchPhases();
    void DispatchPhase(const std::shared_ptr<BasicPhase>& phase);
    void StartShootPhase(const std::shared_ptr<ShootPhase>& phase);
    void StopGroundAndActivateAim();
    void StartFallPhase(const std::shared_ptr<FreeFallingPhase>& phase);
    void RemoveCorpses();
    void ActivateFreeFall();
    engine::Task NextSwitching();
    engine::Task Fogging(std::shared_ptr<freefall::FogPhase> phase);
    void PlayerDied();
    engine::Task GameOvering();
    engine::Task Ending();
    engine::Task Victorying();
    void ReloadScene();
    // Game clock in seconds.
    float Now() const;
    void SetGroundAlpha(float alpha);
    void SetSkyFog(float fill, float height);

    engine::Ref<freefall::CameraOperator> m_cameraOperator;
    engine::Ref<VelmoraTools::Menus::MenuManager> m_menuManager;
    engine::TaskHandle _starter;
    engine::TaskHandle _switcher;
    engine::TaskHandle _nextSwitcher;
    engine::TaskHandle _fogger;
    engine::TaskHandle _ender;
    engine::TaskHandle _slower;
    int index = 0;
    bool _isInFog = false;
    std::shared_ptr<freefall::FogPhase> _fogPhase;
    float _startedAt = 0.0f;
    float _fullDuration = 60.0f;
    bool _hasStarted = false;
    bool _isEnding = false;
    bool _isPlayerDead = false;
    bool _subscribedToDeath = false;
};

}  // namespace freefall
