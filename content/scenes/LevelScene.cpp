#include "content/scenes/LevelScene.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/LevelLibrary.h"
#include "content/scenes/LevelParts.h"
#include "content/scenes/Palette.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/LD.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "player/Player.h"
#include "world/CloudSpawner.h"
#include "world/EnemiesJettison.h"
#include "world/Ground.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

void LevelScene::Build(engine::Scene& scene, int level, LevelLibrary& library) {
    engine::World& world = scene.GetWorld();
    // Colours are read again with the designs, so a retuned palette shows at the next load.
    if (library.HotReload()) Palette::Reload();

    LevelParts parts;
    parts.world = &world;
    parts.design = library.Design(level);
    if (parts.design == nullptr) {
        // A level run without phases would end at once in a victory and save the next level
        // as won: the scene stays empty instead, so the load never completes.
        engine::Log::Error("Level {0} has no design that loads ({1}); the level is not built", level,
                           library.DesignPath(level));
        return;
    }
    engine::SceneObject& root = scene.CreateObject(LevelLibrary::LevelName(level));
    parts.root = &root;

    BuildSkyParts(parts);
    BuildPlayerParts(parts);
    BuildFoeParts(parts);
    BuildSoundCues(parts);

    LevelInfo& run = root.AddComponent<LevelInfo>();
    run._LD = parts.design;
    run._switchOnAllEnemiesDied = library.SwitchOnAllEnemiesDied(level);
    run._player = parts.player;
    run._enemiesJettison = parts.jettison;
    run._obstacleSpawner = parts.obstacles;
    run._cloudSpawner = parts.clouds;
    run._ground = parts.ground;
    run._groundIslandMaterial = parts.groundIslandMaterial;
    run._startPhase = library.TakeStartPhase();

    if (InputUtils::World* pointer = InputUtils::World::Instance()) {
        const float height = parts.player != nullptr ? parts.player->GetTransform().Position().y : 0.0f;
        BootScene::BindPointer(*pointer, parts.camera, height);
    } else {
        engine::Log::Warning("Level {0}: no world pointer (is the boot scene loaded?); touches steer nothing",
                             level);
    }
}

}  // namespace freefall
