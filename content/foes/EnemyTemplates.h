#pragma once
// The enemy skydivers as templates for the pool: a body that homes in on the player
// (Enemy) carrying a face-down skinned skydiver in its look's suit, the fall animation
// and a face animator for the beard and the dead look, hit zones on the ragdoll bones
// (the head critical), a backpack that is thrown off at death, the dead materials, a
// world-space health bar and the death puff.
#include "content/foes/EnemiesTuning.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

// Templates the enemies point at, shared by every look.
struct EnemyEffectTemplates {
    engine::Ref<engine::SceneObject> deathBurst;
    engine::Ref<engine::SceneObject> criticalBurst;
    engine::Ref<engine::SceneObject> packPlaceholder;
};

class EnemyTemplates {
public:
    static constexpr const char* BODY_CONTROLLER = "animations/enemy.controller.json";
    static constexpr const char* FACE_CONTROLLER = "animations/enemy_look.controller.json";
    static constexpr const char* VISUAL = "Visual";
    static constexpr const char* HEALTH_BAR = "HealthBar";
    static constexpr const char* PACK = "Backpack";

    static engine::SceneObject& Build(engine::World& world, const EnemyLookTuning& look,
                                      const EnemiesTuning& tuning, const EnemyEffectTemplates& effects);
    // A face-down corpse of the look for the corpse shower: one rigid, dead-tinted body.
    static engine::SceneObject& BuildCorpse(engine::World& world, const EnemyLookTuning& look,
                                            const EnemiesTuning& tuning);
};

}  // namespace freefall
