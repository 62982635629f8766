/*
 * Runs one attempt at a level, from the start screen to victory or defeat, as tasks that share
 * `index`, _startedAt and a few flags. OnStart prepares the scene, after which Begin normally
 * plays the intro and leads to StartLevel. That launches AutoSwitchPhases, which dispatches each
 * phase and waits out its length, unless SwitchNextPhase cuts it short. The attempt closes in
 * Ending when the phases run out or in PlayerDied, and whichever comes first shuts out the other.
 * The fog effect runs beside this in a task of its own.
 */
#include "game/LevelInfo.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraOperator.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "foundation/Liveness.h"
#include "foundation/Tool.h"
#include "game/Cinematics.h"
#include "game/GameController.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "player/Player.h"
#include "world/CloudSpawner.h"
#include "world/EnemiesJettison.h"
#include "world/Ground.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

namespace {

using VelmoraTools::Menus::Menu;

engine::EncryptedSettingsStore& SharedSettings() {
    return engine::EncryptedSettingsStore::Shared();
}

void ShowMenu(Menu* menu) {
    if (menu != nullptr) menu->Show({}, false, {}, true);
}

void HideMenu(Menu* menu) {
    if (menu != nullptr) menu->Hide({}, {}, true);
}

// t is clamped, so a curve that overshoots cannot push the result past either end: from 2 to 6, t
// = 0.25 gives 3 and t = 1.5 gives 6.
float Lerp01(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// Takes over the assigned references and settings. The state of a run, such as _hasStarted, the
// death subscription and the task handles, is not carried over, since it belongs to the other
// object's attempt.
LevelInfo::LevelInfo(const LevelInfo& other)
    : SceneSingleton(other),
      _switchOnAllEnemiesDied(other._switchOnAllEnemiesDied),
      _LD(other._LD),
      _player(other._player),
      _enemiesJettison(other._enemiesJettison),
      _obstacleSpawner(other._obstacleSpawner),
      _cloudSpawner(other._cloudSpawner),
      _ground(other._ground),
      _groundIslandMaterial(other._groundIslandMaterial),
      _slowTimeCurve(other._slowTimeCurve),
      _forceTutorials(other._forceTutorials),
      _startPhase(other._startPhase) {}

void LevelInfo::OnCreate() {
    SceneSingleton::OnCreate();
}

void LevelInfo::OnStart() {
    _starter = StartTask(LevelStarting());
}

void LevelInfo::OnDestroy() {
    // The flag records that LevelStarting really added the handler. Removing it here keeps a
    // player that outlives the level from calling into a destroyed object.
    if (_subscribedToDeath) {
        if (freefall::Player* player = Player()) player->OnDeath.Remove(this, &LevelInfo::PlayerDied);
        _subscribedToDeath = false;
    }
}

// ---- References ----

freefall::Player* LevelInfo::Player() const {
    return _player.Get();
}
freefall::CloudSpawner* LevelInfo::CloudSpawner() const {
    return _cloudSpawner.Get();
}
freefall::Ground* LevelInfo::Ground() const {
    return _ground.Get();
}
EnemiesJettison* LevelInfo::Jettison() const {
    return _enemiesJettison.Get();
}
ObstacleSpawner* LevelInfo::Obstacles() const {
    return _obstacleSpawner.Get();
}

freefall::CameraOperator* LevelInfo::CameraOperator() {
    // The cached operator is looked up again once it is no longer alive. The result can still be
    // null, which callers check.
    if (!VelmoraTools::IsAlive(m_cameraOperator.Get()))
        m_cameraOperator = freefall::CameraOperator::Instance();
    return m_cameraOperator.Get();
}

VelmoraTools::Menus::MenuManager* LevelInfo::MenuManager() {
    if (!VelmoraTools::IsAlive(m_menuManager.Get()))
        m_menuManager = VelmoraTools::Menus::MenuManager::Instance();
    return m_menuManager.Get();
}

float LevelInfo::Now() const {
    return static_cast<float>(GetWorld().GetTime().GameTime());
}

float LevelInfo::PercentLevelTime() const {
    // A design whose phases last 0 s is over as soon as it starts.
    if (_fullDuration <= 0.0f) return 1.0f;
    // With a full duration of 40 s, a start at 12 s and a clock at 22 s this gives 0.25; the clamp
    // holds it at 1 when a phase overruns its length.
    return std::clamp((Now() - _startedAt) / _fullDuration, 0.0f, 1.0f);
}

bool LevelInfo::HasSeenMoveTutorial() const {
    // _forceTutorials overrides the saved flag, so the tutorial appears again on every run. The
    // flags live in the same store that GameController::ResetSave empties.
    return !_forceTutorials && SharedSettings().GetInt(PREF_TUTO_MOVE, 0) != 0;
}

bool LevelInfo::HasSeenAimTutorial() const {
    return !_forceTutorials && SharedSettings().GetInt(PREF_TUTO_AIM, 0) != 0;
}

// ---- Level start ----

engine::Task LevelInfo::LevelStarting() {
    // Fogging changes these same render and material values, so they are put back to clear air
    // before anything of the level is shown.
    engine::RenderSettings::Current().fogDensity = 0.0f;
    SetSkyFog(0.0f, 0.0f);
    SetGroundAlpha(1.0f);
    if (freefall::Player* player = Player()) {
        player->OnDeath.Add(this, &LevelInfo::PlayerDied);
        _subscribedToDeath = true;
    } else {
        engine::Log::Warning("[LevelInfo] No player assigned: its death cannot end the level");
    }
    co_await engine::Wait(START_STEP_DELAY);

    if (_LD == nullptr) engine::Log::Warning("[LevelInfo] No level design assigned: the level has no phases");
    // Added up once and kept for PercentLevelTime; a phase length changed later would not alter
    // the progress shown.
    _fullDuration = _LD != nullptr ? _LD->FullDuration() : 0.0f;
    if (auto* menus = MenuManager()) HideMenu(menus->MenuList().BlackScreen());
    // 0 or more skips the start screen and the intro and goes straight to that phase; a negative
    // value takes the normal way, which waits for Begin.
    if (_startPhase >= 0) {
        StartAtPhase();
        co_return;
    }
    co_await engine::Wait(START_STEP_DELAY);

    if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().StartScreen());
}

void LevelInfo::Begin() {
    if (Cinematics::Exists()) {
        // The callback may run after this level is gone. The reference then gives null and nothing
        // starts, where a captured `this` would dangle.
        engine::Ref<LevelInfo> self(this);
        Cinematics::Instance()->Play(Cinematics::ECinematic::Intro, [self] {
            if (LevelInfo* run = self.Get()) run->StartLevel();
        });
    } else {
        StartLevel();
    }
}

void LevelInfo::StartLevel() {
    // One attempt runs one phase loop: a second intro end or tap changes nothing.
    if (_hasStarted) return;
    _hasStarted = true;
    _startedAt = Now();
    if (GameController::Exists()) GameController::Instance()->LevelStarted();
    _switcher = StartTask(AutoSwitchPhases());
    if (freefall::CloudSpawner* clouds = CloudSpawner()) clouds->Play();
    if (freefall::Ground* ground = Ground()) ground->SetDuration(_LD != nullptr ? _LD->FullDuration() : 0.0f);
    if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().LevelScreen());
}

void LevelInfo::StartAtPhase() {
    const int count = _LD != nullptr ? _LD->nbrPhases() : 0;
    int phase = _startPhase;
    if (phase >= count) {
        engine::Log::Warning(
            "[LevelInfo] Start phase {0} is past the design's {1} phases; starting at the last", phase,
            count);
        // With 3 phases, a start phase of 5 becomes 2; with none it becomes 0 and the phase loop
        // goes straight to the ending.
        phase = count > 0 ? count - 1 : 0;
    }
    // Must be set before StartLevel, as the phase loop begins at this index. The clock, in
    // contrast, is moved back after it, because StartLevel sets _startedAt.
    index = phase;
    StartLevel();
    // The passed-over phases count as played, so the progress and the clock read as if
    // the level had run up to here.
    for (int skipped = 0; skipped < phase; ++skipped) {
        // With phases of 10, 5 and 20 s and a start at index 2, the clock moves back 15 s, so
        // progress begins at 15 / 35, about 0.43. An empty slot adds nothing.
        if (const auto& passed = _LD->phases[static_cast<size_t>(skipped)]) _startedAt -= passed->Duration;
    }
}

// ---- Phase loop ----

engine::Task LevelInfo::AutoSwitchPhases() {
    const int count = _LD != nullptr ? _LD->nbrPhases() : 0;
    // Starts from the current index, not from 0, so NextSwitching and StartAtPhase can launch the
    // loop in the middle of a design.
    while (index < count) {
        // Held as a shared pointer so that the phase stays alive across the waits below.
        const std::shared_ptr<BasicPhase> phase = _LD->phases[static_cast<size_t>(index)];
        DispatchPhase(phase);
        const float duration = phase != nullptr ? phase->Duration : 0.0f;
        co_await engine::Wait(duration);
        // Such a shoot phase ends only through SwitchNextPhase, which stops this loop.
        const bool waitsForEnemies = std::dynamic_pointer_cast<ShootPhase>(phase) != nullptr;
        while (waitsForEnemies && SwitchOnAllEnemiesDied()) co_await engine::Wait(duration);
        index += 1;
    }
    // Reached at once when a forced switch moves the index past the last phase. The ending is a
    // separate task, so this one only has its log line left.
    _ender = StartTask(Ending());
    co_await engine::Wait(NO_MORE_PHASE_LOG_DELAY);
    engine::Log::Info("[LevelInfo] NO MORE PHASE IN STOCK");
}

// The kind is found by casting. A plain BasicPhase or an empty slot matches none and so acts as a
// pause, with player, camera and ground left as they were. For a fog phase this sends just the
// cloud; the fog itself starts through SetFogPhase or ForceFogPhase.
void LevelInfo::DispatchPhase(const std::shared_ptr<BasicPhase>& phase) {
    if (auto shoot = std::dynamic_pointer_cast<ShootPhase>(phase)) {
        StartShootPhase(shoot);
    } else if (auto fall = std::dynamic_pointer_cast<FreeFallingPhase>(phase)) {
        StartFallPhase(fall);
    } else if (auto fog = std::dynamic_pointer_cast<freefall::FogPhase>(phase)) {
        if (freefall::CloudSpawner* clouds = CloudSpawner()) {
            clouds->FogCloud(fog);
        } else {
            engine::Log::Warning("[LevelInfo] Fog phase {0} without a cloud spawner: no fog cloud", index);
        }
    }
}

// The enemies are launched right away, while aiming waits for the camera callback; until then the
// player stays in LookUp.
void LevelInfo::StartShootPhase(const std::shared_ptr<ShootPhase>& phase) {
    if (ObstacleSpawner* obstacles = Obstacles()) obstacles->Stop();
    if (freefall::Player* player = Player()) player->SetState(Player::EState::LookUp);
    if (freefall::CameraOperator* camera = CameraOperator()) {
        engine::Ref<LevelInfo> self(this);
        camera->TransitionTo(VIEW_SHOOT, {}, [self] {
            if (LevelInfo* run = self.Get()) run->StopGroundAndActivateAim();
        });
    }
    if (EnemiesJettison* jettison = Jettison()) jettison->Play(phase);
}

void LevelInfo::StopGroundAndActivateAim() {
    // The player can die while the camera is still moving; without this test the late callback
    // would put a dead player back into Aiming.
    if (_isPlayerDead) return;
    if (freefall::Player* player = Player()) player->SetState(Player::EState::Aiming);
    if (freefall::Ground* ground = Ground()) ground->Stop();
    if (!HasSeenAimTutorial()) {
        // Marked as seen before the menu is shown, so the next shoot phase does not show it again
        // unless tutorials are forced.
        SharedSettings().SetInt(PREF_TUTO_AIM, 1);
        if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().AimTutorial());
    }
}

void LevelInfo::StartFallPhase(const std::shared_ptr<FreeFallingPhase>& phase) {
    if (freefall::Player* player = Player()) player->SetState(Player::EState::LookDown);
    if (freefall::CameraOperator* camera = CameraOperator()) {
        engine::Ref<LevelInfo> self(this);
        camera->TransitionTo(
            VIEW_FALL,
            [self] {
                if (LevelInfo* run = self.Get()) run->RemoveCorpses();
            },
            [self] {
                if (LevelInfo* run = self.Get()) run->ActivateFreeFall();
            });
    }
    if (freefall::Ground* ground = Ground()) ground->Play();
    if (ObstacleSpawner* obstacles = Obstacles()) {
        // The settings go in before Play, so the spawner starts with this phase's obstacles and
        // not with those of an earlier one.
        obstacles->SetSettings(phase);
        obstacles->Play(FIRST_OBSTACLE_DELAY);
    }
}

void LevelInfo::RemoveCorpses() {
    if (EnemiesJettison* jettison = Jettison()) jettison->RemoveAllCorpses();
}

void LevelInfo::ActivateFreeFall() {
    // As with aiming, the camera callback can arrive after the player's death and must not change
    // the state then.
    if (_isPlayerDead) return;
    if (freefall::Player* player = Player()) player->SetState(Player::EState::FreeFall);
    if (!HasSeenMoveTutorial()) {
        SharedSettings().SetInt(PREF_TUTO_MOVE, 1);
        if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().MoveTutorial());
    }
}

void LevelInfo::SwitchNextPhase() {
    // Repeated calls during the short delay count as one: two reports in a row move on by a single
    // phase. After death or once the ending has begun there is nothing left to switch to.
    if (_nextSwitcher.IsRunning() || _isPlayerDead || _isEnding) return;
    _nextSwitcher = StartTask(NextSwitching());
}

engine::Task LevelInfo::NextSwitching() {
    // The old loop is stopped before the wait. If it ran on, its own timer could raise the index
    // as well, and a phase would be skipped.
    StopTask(_switcher);
    co_await engine::Wait(FORCED_SWITCH_DELAY);
    index += 1;
    _switcher = StartTask(AutoSwitchPhases());
}

// ---- Fog ----

void LevelInfo::SetFogPhase() {
    // While a fog is running further requests are dropped, not queued. The range test matters
    // after the last phase, where index equals the number of phases.
    if (_fogger.IsRunning() || _LD == nullptr || index < 0 || index >= _LD->nbrPhases()) return;
    if (auto fog = std::dynamic_pointer_cast<freefall::FogPhase>(_LD->phases[static_cast<size_t>(index)])) {
        ForceFogPhase(std::move(fog));
    }
}

void LevelInfo::ForceFogPhase(std::shared_ptr<freefall::FogPhase> phase) {
    if (_fogger.IsRunning()) return;
    if (phase == nullptr) {
        engine::Log::Warning("[LevelInfo] ForceFogPhase without a fog phase: no fog effect");
        return;
    }
    _fogger = StartTask(Fogging(std::move(phase)));
}

// Fades in, holds and fades out, one physics step at a time. The phase is taken by value, so the
// task keeps it alive for the whole effect.
engine::Task LevelInfo::Fogging(std::shared_ptr<freefall::FogPhase> phase) {
    engine::RenderSettingsData& render = engine::RenderSettings::Current();
    engine::Material* sky = render.skybox.get();
    _fogPhase = phase;
    _isInFog = true;
    const float startDensity = render.fogDensity;
    const float startFill = sky != nullptr ? sky->GetFloat(FOG_FILL) : 0.0f;
    const float startHeight = sky != nullptr ? sky->GetFloat(FOG_HEIGHT) : 0.0f;
    const float maxDensity = phase->FogDensity();
    const float grey = phase->FogSkyboxGreyOpacity();
    const float step = static_cast<float>(GetWorld().GetTime().PhysicsStepLength());
    float elapsed = 0.0f;
    // The starting values above were read before this delay, so the fade begins from the look at
    // the time of the request. _isInFog is already true during the delay.
    co_await engine::Wait(phase->DefayBeforeFog());

    SetGroundAlpha(1.0f);
    const float fadeIn = phase->FogApparitionTime();
    // Runs at least once even for a fade of 0 s, where t is set to 1 to avoid dividing by zero.
    // With a step of 0.02 s and a fade of 0.05 s, t goes 0.4, 0.8 and then 1, clamped from 1.2.
    while (elapsed <= fadeIn) {
        elapsed += step;
        co_await engine::NextPhysicsStep();
        const float t = fadeIn > 0.0f ? std::clamp(elapsed / fadeIn, 0.0f, 1.0f) : 1.0f;
        SetGroundAlpha(Lerp01(1.0f, GROUND_FOG_ALPHA, t));
        // The curve shapes the density only; ground and sky follow t in a straight line.
        render.fogDensity = Lerp01(startDensity, maxDensity, phase->FogCurveIn().Evaluate(t));
        SetSkyFog(Lerp01(startFill, grey, t), Lerp01(startHeight, grey, t));
    }

    // Sets the exact end values, because the curve need not reach 1 at its end.
    SetGroundAlpha(GROUND_FOG_ALPHA);
    render.fogDensity = maxDensity;
    SetSkyFog(grey, grey);
    elapsed = 0.0f;
    co_await engine::Wait(phase->FogDurationTime());
    // Cleared as the fade-out begins, while _fogPhase stays set until the air is clear.
    _isInFog = false;

    const float fadeOut = phase->FogDisapparitionTime();
    while (elapsed <= fadeOut) {
        elapsed += step;
        co_await engine::NextPhysicsStep();
        const float t = fadeOut > 0.0f ? std::clamp(elapsed / fadeOut, 0.0f, 1.0f) : 1.0f;
        // The curve's value is the share of the full density left, so it has to fall over time for
        // the fog to thin: 0.25 of a density of 0.04 gives 0.01.
        render.fogDensity = Lerp01(0.0f, maxDensity, phase->FogCurveOut().Evaluate(t));
        SetSkyFog((1.0f - t) * grey, (1.0f - t) * grey);
        SetGroundAlpha(Lerp01(GROUND_FOG_ALPHA, 1.0f, t));
    }

    SetGroundAlpha(1.0f);
    render.fogDensity = 0.0f;
    SetSkyFog(0.0f, 0.0f);
    _fogPhase = nullptr;
}

void LevelInfo::SetGroundAlpha(float alpha) {
    if (_groundIslandMaterial == nullptr) return;
    // Reads the colour first so that only its alpha changes and the tint stays.
    engine::Color color = _groundIslandMaterial->GetColor(GROUND_COLOR);
    color.a = alpha;
    _groundIslandMaterial->SetColor(GROUND_COLOR, color);
}

void LevelInfo::SetSkyFog(float fill, float height) {
    engine::Material* sky = engine::RenderSettings::Current().skybox.get();
    if (sky == nullptr) return;
    sky->SetFloat(FOG_FILL, fill);
    sky->SetFloat(FOG_HEIGHT, height);
}

// ---- Endings ----

void LevelInfo::PlayerDied() {
    // Once the ending has begun the attempt is won; a player dies once.
    if (_isEnding || _isPlayerDead) return;
    _isPlayerDead = true;
    // Stopped first, so that no further phase is dispatched and the loop cannot reach Ending after
    // a death.
    StopTask(_switcher);
    // A forced switch still waiting would dispatch the next phase on the dead player.
    StopTask(_nextSwitcher);
    if (freefall::CameraOperator* camera = CameraOperator()) camera->TransitionTo(VIEW_DEAD, {}, {});
    if (ObstacleSpawner* obstacles = Obstacles()) obstacles->StopWithoutPausing();
    if (freefall::Ground* ground = Ground()) ground->Stop();
    _ender = StartTask(GameOvering());
}

engine::Task LevelInfo::GameOvering() {
    if (GameController::Exists()) GameController::Instance()->LevelFailed();
    if (auto* menus = MenuManager()) HideMenu(menus->MenuList().LevelScreen());
    co_await engine::Wait(GAME_OVER_DELAY);
    if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().DefeatScreen());
}

engine::Task LevelInfo::Ending() {
    // Set before any wait, as it makes PlayerDied and SwitchNextPhase return early; from here on
    // the win stands.
    _isEnding = true;
    StopTask(_nextSwitcher);
    if (freefall::Player* player = Player()) player->SetImmune(true);
    // The saved index moves on now, before the closing scenes, so quitting during them does not
    // lose the level. It also means the NextLevel call after the victory screen loads the
    // following level.
    if (GameController::Exists()) GameController::Instance()->LevelSuccess();
    // Whole seconds, rounded down: 37.9 is logged as 37.
    engine::Log::Info("Level time is {0} seconds.", static_cast<int>(std::floor(Now() - _startedAt)));
    co_await engine::Wait(ENDING_PARACHUTE_DELAY);

    if (freefall::Player* player = Player()) player->SetState(Player::EState::Parachute);
    if (auto* menus = MenuManager()) HideMenu(menus->MenuList().LevelScreen());
    co_await engine::Wait(ENDING_OUTRO_DELAY);

    if (freefall::Ground* ground = Ground()) ground->Stop();
    if (Cinematics::Exists()) Cinematics::Instance()->Play(Cinematics::ECinematic::Outro, {});
    co_await Victorying();
}

engine::Task LevelInfo::Victorying() {
    co_await engine::Wait(VICTORY_SCREEN_DELAY);
    if (auto* menus = MenuManager()) ShowMenu(menus->MenuList().VictoryScreen());
}

void LevelInfo::NextLevel() {
    if (GameController::Exists()) {
        GameController::Instance()->NextLevel();
    } else {
        // Lets a level scene started without the boot scene's controller still be played again.
        ReloadScene();
    }
}

void LevelInfo::RestartLevel() {
    // Restarting needs no code of its own: a defeat leaves the controller's index alone, so
    // loading "next" brings back the same level.
    NextLevel();
}

void LevelInfo::ReloadScene() {
    engine::Scene* scene = Owner().GetScene();
    if (scene == nullptr) {
        engine::Log::Error("[LevelInfo] The level is in no scene: nothing to reload");
        return;
    }
    GetWorld().Scenes().LoadSceneAsync(scene->BuildIndex());
}

// ---- Time scale ----

void LevelInfo::ModifyTimeScale(float target) {
    // An earlier ramp is stopped first, so that two tasks never drive the time scale at once.
    StopTask(_slower);
    _slower = StartTask(WexTools::Tool::TimeScaling(target, SLOW_TIME_IN, _slowTimeCurve));
}

}  // namespace freefall
