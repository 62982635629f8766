/*
 * Reads the level tuning, makes one library from it, registers a builder for the boot scene and
 * for each level, and requests the boot scene last, once every index has its builder. The builders
 * share that library, so designs already read and the start phase carry over between loads.
 */
#include "content/scenes/GameScenes.h"

#include <memory>

#include "content/scenes/BootScene.h"
#include "content/scenes/LevelLibrary.h"
#include "content/scenes/LevelScene.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace freefall {

void GameScenes::Start(engine::World& world, const GameStartOptions& options) {
    LevelsTuning tuning;
    // The result can be ignored, since a refused file leaves `tuning` at its defaults.
    LevelsTuning::Load(LevelsTuning::ShippedAssetPath(), tuning);
    // Developer builds read a level's design again at every load, so edits show at once.
    auto library =
        std::make_shared<LevelLibrary>(options.levelsFolder, engine::Application::IsDeveloperBuild(), tuning);
    library->SetStartPhase(options.phase);
    if (!options.levelsFolder.empty())
        engine::Log::Info("Level designs are read from {0}", library->Folder());

    engine::SceneManager& scenes = world.Scenes();
    const int32_t startLevel = options.level;
    scenes.Register(BOOT_SCENE, BOOT_SCENE_NAME, [library, startLevel](engine::Scene& scene) {
        BootScene::Build(scene, *library, startLevel);
    });
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // The builder holds its own copy of `level` and a share of the library, so both outlast
        // this function.
        scenes.Register(level, LevelLibrary::LevelName(level), [library, level](engine::Scene& scene) {
            LevelScene::Build(scene, level, *library);
        });
    }
    scenes.LoadSceneAsync(BOOT_SCENE, engine::LoadSceneMode::Single);
}

}  // namespace freefall
