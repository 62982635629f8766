#pragma once
// The boot scene (build index 0), loaded once and kept for the whole run: the layers and
// collision matrix, the object pool, the touch handler and the world pointer with its
// plane, the level manager with the level sequence, the game controller, the interface
// and the audio rig. The game controller then loads the saved level by itself.
#include <cstdint>

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace InputUtils {
class World;
}

namespace freefall {

class LevelLibrary;

struct BootScene {
    // The world pointer's ray reaches as far as the pointer object stands from its plane,
    // so the pointer is kept this far above it: beyond any camera of the game.
    static constexpr float POINTER_REACH = 1000.0f;
    // Edge length of the square world plane.
    static constexpr float PLANE_SIZE = 4000.0f;

    // `startLevel` 1-based: saved as the progress before the game controller reads it;
    // 0 keeps the saved progress.
    static void Build(engine::Scene& scene, LevelLibrary& library, int32_t startLevel);
    // Puts the world pointer's plane at `height` (the diver's) and casts from `camera`.
    static void BindPointer(InputUtils::World& pointer, engine::Camera* camera, float height);
};

}  // namespace freefall
