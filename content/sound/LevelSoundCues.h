#pragma once
// The sound of one level: listens to the player, its gun, the enemy wave, the obstacle
// spawner and the game screens, and plays a cue for each thing they report: a shot, a
// bullet landing, an enemy dying, the transport plane setting off, an obstacle plane
// appearing under its warning and shooting away past the player, the parachute opening, the victory and
// defeat stings and the tap that ends a screen. It also moves the music between the calm list (start and end
// screens) and the driving one (while the level runs). Everything is hooked on enable and let go on disable,
// so the boot scene's screens are free once the level unloads.
#include <string>
#include <vector>

#include "content/sound/AudioTuning.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/Player.h"

namespace VelmoraTools::Menus {
class Menu;
}

namespace freefall {

class Enemy;
class EnemiesJettison;
class ObstaclePlane;
class ObstacleSpawner;
class Shoot;

class LevelSoundCues : public engine::Component {
public:
    // Authored.
    engine::Ref<Player> _player;
    engine::Ref<Shoot> _shoot;
    engine::Ref<EnemiesJettison> _jettison;
    engine::Ref<ObstacleSpawner> _obstacles;
    CueVolumes _volumes;
    std::string _menuMusicList = "Menu";
    std::string _playMusicList = "Play";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    void HookScreens();
    void UnhookScreens();

    void Gunshot();
    void BulletHit();
    void EnemyDied(Enemy& enemy);
    void PlaneDeparted();
    void ObstacleAppeared(ObstaclePlane& plane);
    void ObstacleShotAway(ObstaclePlane& plane);
    void ObstacleGone(ObstaclePlane& plane);
    void UnhookObstacle(ObstaclePlane& plane);
    void PlayerStateChanged(Player::EState state);
    void ScreenTapped();
    void LevelRunning();
    void Victory();
    void Defeat();
    void PlayMusic(const std::string& list);

    engine::Ref<VelmoraTools::Menus::Menu> _levelScreen;
    engine::Ref<VelmoraTools::Menus::Menu> _victoryScreen;
    engine::Ref<VelmoraTools::Menus::Menu> _defeatScreen;
    // Obstacle planes out in the sky, heard as they shoot away.
    std::vector<engine::Ref<ObstaclePlane>> _planes;
    // The screens a tap ends.
    std::vector<engine::Ref<VelmoraTools::Menus::Menu>> _tapScreens;
    bool _hooked = false;
};

}  // namespace freefall
