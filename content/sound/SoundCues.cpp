// The level builders' last step: the sound cues of the level (see LevelSoundCues).
#include "content/scenes/LevelParts.h"
#include "content/sound/AudioTuning.h"
#include "content/sound/LevelSoundCues.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "world/EnemiesJettison.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

void BuildSoundCues(LevelParts& parts) {
    if (parts.world == nullptr) return;
    engine::SceneObject& object = parts.world->CreateObject("SoundCues", parts.root);
    const bool active = object.ActiveSelf();
    // Authored before it enables, so it hooks what the earlier builders made.
    object.SetActive(false);
    const AudioTuning& tuning = AudioTuning::Shipped();
    LevelSoundCues& cues = object.AddComponent<LevelSoundCues>();
    cues._player = parts.player;
    cues._shoot = parts.shoot;
    cues._jettison = parts.jettison;
    cues._obstacles = parts.obstacles;
    cues._volumes = tuning.cues;
    cues._menuMusicList = tuning.menuMusicList;
    cues._playMusicList = tuning.playMusicList;
    object.SetActive(active);
}

}  // namespace freefall
