#pragma once
// The game's scenes in a world's scene manager: the boot scene (build index 0), which
// stays loaded for the whole run, and one scene per shipped level design (build index
// 1 for level 1, and so on), each made by the one level scene builder from its JSON
// design, read again at every load (so an edited design takes effect at the next load).
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace freefall {

struct GameStartOptions {
    // 1-based level to start at (as players count); 0 plays the saved progress.
    int32_t level = 0;
    // 0-based phase of the level's design to start at: the start screen is skipped, the
    // level begins at once and the phases before this one are passed over. -1 keeps the
    // normal start (the start screen waits for a tap).
    int32_t phase = -1;
    // Reads the level designs from this folder instead of the content's "levels" folder.
    std::string levelsFolder;
};

class GameScenes {
public:
    static constexpr int BOOT_SCENE = 0;
    static constexpr const char* BOOT_SCENE_NAME = "Boot";
    // The shipped levels: scenes 1 to LEVEL_COUNT, designs Level01.json to Level12.json.
    static constexpr int LEVEL_COUNT = 12;

    // Registers the boot scene and every level scene, then starts loading the boot scene.
    // The boot scene's game controller then loads the first level by itself.
    static void Start(engine::World& world, const GameStartOptions& options = {});
};

}  // namespace freefall
