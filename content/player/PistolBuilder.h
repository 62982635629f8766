#pragma once
// The player's pistol: a low-poly gun held in the right hand with its barrel along the
// arm, an animator that kicks it back on every "Shoot" trigger, a muzzle point at the
// barrel's end (where shots leave) and an ejection point for the spent cases.
#include <memory>

#include "engine/Math.h"

namespace engine {
class AnimatorController;
class Mesh;
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class PistolBuilder {
public:
    static constexpr const char* PISTOL = "Pistol";
    static constexpr const char* GUN = "Gun";          // the kicked part, under the pistol
    static constexpr const char* MUZZLE = "Muzzle";    // under the gun
    static constexpr const char* EJECTOR = "Ejector";  // under the gun
    static constexpr const char* SHOOT = "Shoot";      // the pistol animator's trigger
    static constexpr float LENGTH = 0.22f;             // metres, at scale 1

    // Builds the pistol under `hand` (a right hand bone of the standard humanoid).
    static engine::SceneObject& Attach(engine::World& world, engine::SceneObject& hand,
                                       const engine::Color& color, float scale);

    static std::shared_ptr<engine::Mesh> BuildMesh(const engine::Color& color);
    // "Idle" at rest, "Fire" once per "Shoot" trigger (it may restart itself).
    static std::shared_ptr<engine::AnimatorController> BuildController();
};

}  // namespace freefall
