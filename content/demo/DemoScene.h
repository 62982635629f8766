#pragma once
// The scene the app shows until the game exists: lit boxes (repeated ones share a
// material and draw instanced), a sphere falling onto the ground, fog over distant
// pillars and into the sky, a glass box and particles in the transparent pass, a
// billboard sprite, and an interface panel with text.
namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace freefall {

struct DemoSceneOptions {
    // Extra cubes in a 10-wide lattice in front of the camera, all one material (benchmarks).
    int latticeCubes = 0;
    bool withInterface = true;
};

class DemoScene {
public:
    static constexpr float SPHERE_START_HEIGHT = 9.0f;

    // Sets the global render settings and builds the scene into the world's active scene.
    // Returns the falling sphere.
    static engine::SceneObject& Build(engine::World& world, const DemoSceneOptions& options = {});
};

}  // namespace freefall
