/*
 * Turns gameplay and menu events into cues at their authored volumes and into changes of the music
 * list. OnEnable and OnDisable mirror each other, and _hooked keeps either from running twice in a
 * row. HookScreens stores the screen references that OnStart reads to pick the first list, so
 * enabling has to come before starting. Obstacle planes are hooked one by one as the spawner
 * reports them and tracked in _planes, so those still flying can be let go on disable.
 */
#include "content/sound/LevelSoundCues.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "content/audio/GameSounds.h"
#include "content/sound/CuePlayer.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "player/Shoot.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

using VelmoraTools::Menus::Menu;
using VelmoraTools::Menus::MenuManager;

// The authored references are read here, so they must be set before the component enables; an
// unset one is skipped and the other cues still work.
void LevelSoundCues::OnEnable() {
    if (_hooked) return;
    _hooked = true;
    if (Shoot* gun = _shoot.Get()) {
        gun->OnShot.Add(this, &LevelSoundCues::Gunshot);
        gun->OnProjectileHit.Add(this, &LevelSoundCues::BulletHit);
    }
    if (Player* player = _player.Get()) player->OnStateChanged.Add(this, &LevelSoundCues::PlayerStateChanged);
    if (EnemiesJettison* wave = _jettison.Get()) {
        wave->OnEnemyDeath.Add(this, &LevelSoundCues::EnemyDied);
        wave->OnPlaneDeparture.Add(this, &LevelSoundCues::PlaneDeparted);
    }
    if (ObstacleSpawner* spawner = _obstacles.Get()) {
        spawner->OnPlaneSpawned.Add(this, &LevelSoundCues::ObstacleAppeared);
    }
    HookScreens();
}

// Each Remove must name the same method as its Add in OnEnable, so a new hook needs a line in
// both.
void LevelSoundCues::OnDisable() {
    if (!_hooked) return;
    _hooked = false;
    if (Shoot* gun = _shoot.Get()) {
        gun->OnShot.Remove(this, &LevelSoundCues::Gunshot);
        gun->OnProjectileHit.Remove(this, &LevelSoundCues::BulletHit);
    }
    if (Player* player = _player.Get())
        player->OnStateChanged.Remove(this, &LevelSoundCues::PlayerStateChanged);
    if (EnemiesJettison* wave = _jettison.Get()) {
        wave->OnEnemyDeath.Remove(this, &LevelSoundCues::EnemyDied);
        wave->OnPlaneDeparture.Remove(this, &LevelSoundCues::PlaneDeparted);
    }
    if (ObstacleSpawner* spawner = _obstacles.Get()) {
        spawner->OnPlaneSpawned.Remove(this, &LevelSoundCues::ObstacleAppeared);
    }
    // These hooks are removed directly, not through UnhookObstacle, which erases from _planes and
    // would invalidate this loop.
    for (const engine::Ref<ObstaclePlane>& ref : _planes) {
        if (ObstaclePlane* plane = ref.Get()) {
            plane->OnShootAway.Remove(this, &LevelSoundCues::ObstacleShotAway);
            plane->OnRemoved.Remove(this, &LevelSoundCues::ObstacleGone);
        }
    }
    _planes.clear();
    UnhookScreens();
}

void LevelSoundCues::OnStart() {
    // A level opens on its start screen, under the calm list (kept playing if it is on),
    // unless it began at once and its level screen is up already.
    const Menu* levelScreen = _levelScreen.Get();
    // With no menu manager the level screen is null, and the menu list plays.
    PlayMusic(levelScreen != nullptr && levelScreen->IsShownOrAlmost() ? _playMusicList : _menuMusicList);
}

void LevelSoundCues::HookScreens() {
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    const VelmoraTools::Menus::MenuList& list = menus->MenuList();
    _levelScreen = list.LevelScreen();
    _victoryScreen = list.VictoryScreen();
    _defeatScreen = list.DefeatScreen();
    _tapScreens.clear();
    // The victory and defeat screens are hooked twice for different moments: here for the tap as
    // they hide, and below for the sting as they show.
    for (Menu* screen : {list.StartScreen(), list.MoveTutorial(), list.AimTutorial(), list.VictoryScreen(),
                         list.DefeatScreen()}) {
        if (screen == nullptr) continue;
        // Every one of these screens hides on the tap that ends it.
        screen->OnHideStartEvent.Add(this, &LevelSoundCues::ScreenTapped);
        _tapScreens.emplace_back(screen);
    }
    if (Menu* screen = _levelScreen.Get()) screen->OnShowStartEvent.Add(this, &LevelSoundCues::LevelRunning);
    if (Menu* screen = _victoryScreen.Get()) screen->OnShowStartEvent.Add(this, &LevelSoundCues::Victory);
    if (Menu* screen = _defeatScreen.Get()) screen->OnShowStartEvent.Add(this, &LevelSoundCues::Defeat);
}

// Works from the stored references and not from MenuManager, so the hooks come off even if the
// manager is gone by then.
void LevelSoundCues::UnhookScreens() {
    for (const engine::Ref<Menu>& ref : _tapScreens) {
        if (Menu* screen = ref.Get()) screen->OnHideStartEvent.Remove(this, &LevelSoundCues::ScreenTapped);
    }
    _tapScreens.clear();
    if (Menu* screen = _levelScreen.Get())
        screen->OnShowStartEvent.Remove(this, &LevelSoundCues::LevelRunning);
    if (Menu* screen = _victoryScreen.Get()) screen->OnShowStartEvent.Remove(this, &LevelSoundCues::Victory);
    if (Menu* screen = _defeatScreen.Get()) screen->OnShowStartEvent.Remove(this, &LevelSoundCues::Defeat);
    // Cleared so that a later enable that finds no manager does not keep the old screens.
    _levelScreen = nullptr;
    _victoryScreen = nullptr;
    _defeatScreen = nullptr;
}

void LevelSoundCues::Gunshot() {
    CuePlayer::Play(GameSounds::GUNSHOT, _volumes.gunshot);
}

void LevelSoundCues::BulletHit() {
    CuePlayer::Play(GameSounds::BULLET_HIT, _volumes.bulletHit);
}

void LevelSoundCues::EnemyDied(Enemy&) {
    CuePlayer::Play(GameSounds::ENEMY_DEATH, _volumes.enemyDeath);
}

void LevelSoundCues::PlaneDeparted() {
    CuePlayer::Play(GameSounds::PLANE_FLY_BY, _volumes.planeFlyBy);
}

void LevelSoundCues::ObstacleAppeared(ObstaclePlane& plane) {
    CuePlayer::Play(GameSounds::OBSTACLE_WARNING, _volumes.obstacleWarning);
    // A pooled plane comes back for later phases: hooked once per flight.
    UnhookObstacle(plane);
    plane.OnShootAway.Add(this, &LevelSoundCues::ObstacleShotAway);
    plane.OnRemoved.Add(this, &LevelSoundCues::ObstacleGone);
    _planes.emplace_back(&plane);
}

void LevelSoundCues::ObstacleShotAway(ObstaclePlane&) {
    CuePlayer::Play(GameSounds::PLANE_FLY_BY, _volumes.obstacleFlyBy);
}

// Runs from inside the plane's own OnRemoved, so it relies on that event letting a handler remove
// itself while being raised.
void LevelSoundCues::ObstacleGone(ObstaclePlane& plane) {
    UnhookObstacle(plane);
}

void LevelSoundCues::UnhookObstacle(ObstaclePlane& plane) {
    plane.OnShootAway.Remove(this, &LevelSoundCues::ObstacleShotAway);
    plane.OnRemoved.Remove(this, &LevelSoundCues::ObstacleGone);
    // Also drops entries whose plane no longer exists, so the list does not grow with dead
    // references.
    std::erase_if(_planes,
                  [&plane](const engine::Ref<ObstaclePlane>& ref) { return !ref || ref.Get() == &plane; });
}

void LevelSoundCues::PlayerStateChanged(Player::EState state) {
    if (state == Player::EState::Parachute) CuePlayer::Play(GameSounds::PARACHUTE, _volumes.parachute);
}

void LevelSoundCues::ScreenTapped() {
    CuePlayer::Play(GameSounds::UI_TAP, _volumes.uiTap);
}

void LevelSoundCues::LevelRunning() {
    PlayMusic(_playMusicList);
}

// The sting and the return to the menu list are both asked for as the screen starts to show, not
// when it is tapped away.
void LevelSoundCues::Victory() {
    CuePlayer::Play(GameSounds::VICTORY, _volumes.victory);
    PlayMusic(_menuMusicList);
}

void LevelSoundCues::Defeat() {
    CuePlayer::Play(GameSounds::DEFEAT, _volumes.defeat);
    PlayMusic(_menuMusicList);
}

// The controller is looked up on every call and never stored; without one the request is dropped.
void LevelSoundCues::PlayMusic(const std::string& list) {
    if (AudioController* controller = AudioController::Instance()) controller->PlayMusicList(list, false);
}

}  // namespace freefall
