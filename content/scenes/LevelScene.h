#pragma once
// The one builder of every level scene (build index N for level N): reads the level's
// design through the level library, has the sky, player, foes and sound builders fill a
// LevelParts under the level's root object, then puts the LevelInfo on that root with
// every reference it needs and points the boot scene's world pointer at the level's
// camera. A level whose design never loaded is not built at all: an empty level would
// count as won.
namespace engine {
class Scene;
}

namespace freefall {

class LevelLibrary;

struct LevelScene {
    static void Build(engine::Scene& scene, int level, LevelLibrary& library);
};

}  // namespace freefall
