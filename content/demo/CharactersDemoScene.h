#pragma once
// The characters demo: two skinned skydivers in the open sky among clouds streaming
// past. One falls in its looping free-fall pose and tracks a drone flying a loop in
// front of it, pointing its right hand (aim IK) and turning its head (look-at IK);
// the other, bearded and dead, tumbles as a ragdoll. The drone draws a fading trail,
// and the view blends between a front and a side virtual camera.
namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace freefall {

struct CharactersDemoCast {
    engine::SceneObject* aimer = nullptr;        // root of the diver that tracks the drone
    engine::SceneObject* ragdoll = nullptr;      // root of the tumbling diver
    engine::SceneObject* ragdollHips = nullptr;  // its hips
    engine::SceneObject* target = nullptr;       // the drone
};

class CharactersDemoScene {
public:
    // Sets the global render settings and builds the scene into the world's active scene.
    static CharactersDemoCast Build(engine::World& world);
};

}  // namespace freefall
