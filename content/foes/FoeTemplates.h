#pragma once
// The foes' templates, built once per world from the tuning files and reused by every
// level load: the three enemy looks and their corpses, their effects and backpack
// stand-in, the two obstacle planes and the passing plane. Asking again in the same
// world gives the same templates; a new world (or a template gone) builds them afresh.
#include <array>

#include "content/foes/EnemiesTuning.h"
#include "content/foes/PlanesTuning.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace freefall {

struct FoeTemplates {
    static constexpr size_t ENEMY_LOOKS = 3;

    EnemiesTuning enemiesTuning;
    PlanesTuning planesTuning;
    std::array<engine::Ref<engine::SceneObject>, ENEMY_LOOKS> enemies;
    std::array<engine::Ref<engine::SceneObject>, ENEMY_LOOKS> corpses;
    engine::Ref<engine::SceneObject> deathBurst;
    engine::Ref<engine::SceneObject> criticalBurst;
    engine::Ref<engine::SceneObject> packPlaceholder;
    engine::Ref<engine::SceneObject> jet;
    engine::Ref<engine::SceneObject> propPlane;
    engine::Ref<engine::SceneObject> passingPlane;

    static const FoeTemplates& For(engine::World& world);
    // Every template, for the pool's bookkeeping and for tests.
    std::vector<engine::SceneObject*> All() const;

private:
    bool IsFor(const engine::World& world) const;
    void Build(engine::World& world);
};

}  // namespace freefall
