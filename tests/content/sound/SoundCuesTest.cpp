// The level's sound cues on the game's own audio rig and screens: each thing the player,
// its gun, the wave, the obstacles and the screens report plays its sound exactly once,
// the music moves between the two lists with the level, and once the level's cues are
// gone the boot scene's screens play nothing on their behalf.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestDataDir.h"
#include "audio/AudioController.h"
#include "audio/AudioSfx.h"
#include "content/audio/GameSounds.h"
#include "content/scenes/LevelParts.h"
#include "content/sound/AudioTuning.h"
#include "content/sound/GameAudio.h"
#include "content/ui/GameUi.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "menus/MenuManager.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

using freefall::GameSounds;

namespace {

// Puts the real audio rig, the real screens and a bare level together, raises the events the
// level's parts report, and counts the effects that appear under the controller's effects parent.
// The fixture fills a LevelParts with freshly made components and hands it to BuildSoundCues,
// which ties their events to sounds and the screens to the music lists. The audio and the screens
// live outside the level's root, so a case can destroy the root and see what the remaining screens
// still set off. The parts must be filled in before the cues are built, and one step must follow
// before events are raised.
constexpr double FRAME = 1.0 / 60.0;

class SoundCuesTest : public ::testing::Test {
protected:
    SoundCuesTest() {
        audio = &freefall::BuildGameAudio(world);
        menus = freefall::BuildGameUi(world).menus;
        parts.world = &world;
        parts.root = &world.CreateObject("Level");
        // All parts hang under the level's root, so destroying that one object takes them away
        // together, as the last two cases do.
        player = &world.CreateObject("Player", parts.root).AddComponent<freefall::Player>();
        shoot = &world.CreateObject("Gun", parts.root).AddComponent<freefall::Shoot>();
        jettison = &world.CreateObject("Wave", parts.root).AddComponent<freefall::EnemiesJettison>();
        obstacles = &world.CreateObject("Obstacles", parts.root).AddComponent<freefall::ObstacleSpawner>();
        parts.player = player;
        parts.shoot = shoot;
        parts.jettison = jettison;
        parts.obstacles = obstacles;
        freefall::BuildSoundCues(parts);
        world.StepFixed();
    }

    // Effects playing `sound` now.
    int Playing(std::string_view sound) const {
        // Effects without a source or a clip are passed over. Names are compared by content, so it
        // does not matter which string object the clip's name comes from.
        int count = 0;
        for (const freefall::AudioSfx* effect :
             audio->_sfxParent->GetComponentsInChildren<freefall::AudioSfx>(true)) {
            const engine::AudioSource* source = effect->Source();
            if (source != nullptr && source->Clip() && source->Clip()->Name() == sound) ++count;
        }
        return count;
    }

    TestDataDir data;
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::AudioController* audio = nullptr;
    VelmoraTools::Menus::MenuManager* menus = nullptr;
    freefall::LevelParts parts;
    freefall::Player* player = nullptr;
    freefall::Shoot* shoot = nullptr;
    freefall::EnemiesJettison* jettison = nullptr;
    freefall::ObstacleSpawner* obstacles = nullptr;
};

TEST_F(SoundCuesTest, EachReportedEventPlaysItsSoundOnce) {
    // Bodies handed over by the events; they need not be running.
    engine::SceneObject& enemyObject = world.CreateObject("Enemy");
    enemyObject.SetActive(false);
    freefall::Enemy& enemy = enemyObject.AddComponent<freefall::Enemy>();
    engine::SceneObject& planeObject = world.CreateObject("Plane");
    planeObject.SetActive(false);
    freefall::ObstaclePlane& plane = planeObject.AddComponent<freefall::ObstaclePlane>();
    const VelmoraTools::Menus::MenuList& screens = menus->MenuList();

    struct Case {
        const char* what;
        std::string_view sound;
        std::function<void()> raise;
    };
    // The order matters for the planes: the cues listen to a plane only from the moment the
    // spawner reports it, so the spawn case has to come before the one where that same plane
    // shoots away.
    const Case cases[] = {
        {"a shot", GameSounds::GUNSHOT, [&] { shoot->OnShot.Invoke(); }},
        {"a bullet landing", GameSounds::BULLET_HIT, [&] { shoot->OnProjectileHit.Invoke(); }},
        {"an enemy dying", GameSounds::ENEMY_DEATH, [&] { jettison->OnEnemyDeath.Invoke(enemy); }},
        {"the transport plane", GameSounds::PLANE_FLY_BY, [&] { jettison->OnPlaneDeparture.Invoke(); }},
        {"an obstacle plane", GameSounds::OBSTACLE_WARNING, [&] { obstacles->OnPlaneSpawned.Invoke(plane); }},
        {"the obstacle plane shooting away", GameSounds::PLANE_FLY_BY,
         [&] { plane.OnShootAway.Invoke(plane); }},
        {"the parachute", GameSounds::PARACHUTE,
         [&] { player->SetState(freefall::Player::EState::Parachute); }},
        {"the start screen's tap", GameSounds::UI_TAP,
         [&] {
             // The tap sounds when the start screen is hidden, so the screen has to be shown first
             // for there to be something to hide.
             screens.StartScreen()->ShowImmediately();
             screens.StartScreen()->Hide();
         }},
        {"the victory screen", GameSounds::VICTORY, [&] { screens.VictoryScreen()->Show(); }},
        {"the defeat screen", GameSounds::DEFEAT, [&] { screens.DefeatScreen()->Show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted as a difference because two cases share the fly-by sound: the transport plane
        // takes it from 0 to 1, and the obstacle plane from 1 to 2.
        const int before = Playing(c.sound);
        c.raise();
        EXPECT_EQ(Playing(c.sound), before + 1);
    }
    // Nothing else made a sound: one effect per case.
    EXPECT_EQ(audio->_sfxParent->GetComponentsInChildren<freefall::AudioSfx>(true).size(), std::size(cases));
    // A plane back in the pool is no longer heard, until it is spawned again.
    plane.OnRemoved.Invoke(plane);
    // Raised on the same plane after its removal, so the fly-by count has to stay at the 2 reached
    // in the cases above.
    plane.OnShootAway.Invoke(plane);
    EXPECT_EQ(Playing(GameSounds::PLANE_FLY_BY), 2);
    // A state other than the parachute is silent.
    player->SetState(freefall::Player::EState::FreeFall);
    EXPECT_EQ(Playing(GameSounds::PARACHUTE), 1);
}

TEST_F(SoundCuesTest, TheMusicFollowsTheLevelFromCalmToDrivingAndBack) {
    const freefall::AudioTuning& tuning = freefall::AudioTuning::Shipped();
    ASSERT_NE(audio->CurrentMusicList(), nullptr);
    EXPECT_EQ(audio->CurrentMusicList()->Name(), tuning.menuMusicList);
    // No step follows before the check, so the list has to change within the call that shows the
    // screen.
    menus->MenuList().LevelScreen()->Show();
    EXPECT_EQ(audio->CurrentMusicList()->Name(), tuning.playMusicList);
    menus->MenuList().LevelScreen()->HideImmediately();
    menus->MenuList().VictoryScreen()->Show();
    EXPECT_EQ(audio->CurrentMusicList()->Name(), tuning.menuMusicList);
}

TEST_F(SoundCuesTest, ALevelThatBeginsAtOnceStartsUnderTheDrivingList) {
    // Takes the fixture's level away first, so that its cues cannot be the ones that switch the
    // music below.
    world.Destroy(*parts.root);
    world.StepFixed();
    // The screen is already up when the new cues are built, so they get no show event from it.
    // They have to look at its state when they start, or the calm list would go on playing.
    menus->MenuList().LevelScreen()->ShowImmediately();
    freefall::LevelParts next;
    next.world = &world;
    // Only the world and the root are filled in, so the cues also have to be built for a level
    // that has no player, gun, wave or obstacles.
    next.root = &world.CreateObject("NextLevel");
    freefall::BuildSoundCues(next);
    world.StepFixed();
    EXPECT_EQ(audio->CurrentMusicList()->Name(), freefall::AudioTuning::Shipped().playMusicList);
}

TEST_F(SoundCuesTest, AnUnloadedLevelLeavesTheBootScreensAndItsPartsSilent) {
    world.Destroy(*parts.root);
    world.StepFixed();
    // These screens belong to the boot scene and outlive the level. A handler left behind by the
    // destroyed cues would make one of the counts below 1 instead of 0.
    menus->MenuList().VictoryScreen()->Show();
    menus->MenuList().StartScreen()->ShowImmediately();
    menus->MenuList().StartScreen()->Hide();
    EXPECT_EQ(Playing(GameSounds::VICTORY), 0);
    EXPECT_EQ(Playing(GameSounds::UI_TAP), 0);
}

}  // namespace
