#pragma once
// The gun's pooled pieces: the bullet (a trigger on the projectile layer, flying on
// physics, with a short bright tracer behind it), the spark burst where it strikes, the
// muzzle flash and the spent case. Each hands itself back to the pool after its life.
#include "content/player/PlayerTuning.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

class ProjectileTemplates {
public:
    static constexpr const char* BULLET = "Bullet";
    static constexpr const char* HIT_SPARK = "Hit Spark";
    static constexpr const char* CRITICAL_SPARK = "Critical Spark";
    static constexpr const char* MUZZLE_FLASH = "Muzzle Flash";
    static constexpr const char* BULLET_CASE = "Bullet Case";

    // The bullet strikes with `hitFx` (optional) where it lands.
    static engine::SceneObject& BuildBullet(engine::World& world, const PlayerTuning& tuning,
                                            engine::SceneObject* hitFx);
    // A burst of sparks; `scale` multiplies the count and the size (critical hits are bigger).
    static engine::SceneObject& BuildSpark(engine::World& world, const PlayerTuning::Effects& effects,
                                           const char* name, float scale);
    static engine::SceneObject& BuildMuzzleFlash(engine::World& world, const PlayerTuning::Effects& effects);
    static engine::SceneObject& BuildBulletCase(engine::World& world);
};

}  // namespace freefall
