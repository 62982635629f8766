/*
 * Keeps one static set of foe templates and hands out a reference to it. A request first checks
 * that every template still exists and belongs to the asking world; if one fails, the tuning is
 * loaded again and the whole set is rebuilt in place. References obtained earlier therefore show
 * the new contents after a rebuild.
 */
#include "content/foes/FoeTemplates.h"

#include "content/foes/EnemyTemplates.h"
#include "content/foes/FoeEffects.h"
#include "content/foes/PlaneTemplates.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace freefall {

using engine::SceneObject;

const FoeTemplates& FoeTemplates::For(engine::World& world) {
    static FoeTemplates cache;
    if (!cache.IsFor(world)) cache.Build(world);
    return cache;
}

// Lists the enemies, then the corpses, then the six single templates: twelve entries with three
// looks. Empty references stay in as null, which IsFor relies on to notice a missing template.
std::vector<SceneObject*> FoeTemplates::All() const {
    std::vector<SceneObject*> all;
    for (const auto& list : {enemies, corpses}) {
        for (const engine::Ref<SceneObject>& one : list) all.push_back(one.Get());
    }
    for (const engine::Ref<SceneObject>* one :
         {&deathBurst, &criticalBurst, &packPlaceholder, &jet, &propPlane, &passingPlane}) {
        all.push_back(one->Get());
    }
    return all;
}

// A new cache holds empty references, so the first request fails here and triggers the build.
bool FoeTemplates::IsFor(const engine::World& world) const {
    for (const SceneObject* one : All()) {
        if (one == nullptr || &one->GetWorld() != &world) return false;
    }
    return true;
}

void FoeTemplates::Build(engine::World& world) {
    enemiesTuning = EnemiesTuning::Load();
    planesTuning = PlanesTuning::Load();
    // The loops below index the looks up to ENEMY_LOOKS, so a short list is topped up by position:
    // with two looks given, the third default is added. Extra looks are ignored.
    if (enemiesTuning.looks.size() < ENEMY_LOOKS) {
        engine::Log::Warning("Enemies tuning: {0} looks given, {1} wanted; the missing ones use the defaults",
                             enemiesTuning.looks.size(), ENEMY_LOOKS);
        const EnemiesTuning defaults;
        for (size_t i = enemiesTuning.looks.size(); i < ENEMY_LOOKS; ++i)
            enemiesTuning.looks.push_back(defaults.looks[i]);
    }
    // The effects come first because the enemy templates are given references to them.
    deathBurst = &FoeEffects::Burst(world, "Enemy Death Burst", enemiesTuning.deathBurst);
    criticalBurst = &FoeEffects::Burst(world, "Critical Spark", enemiesTuning.criticalBurst);
    packPlaceholder = &FoeEffects::PackPlaceholder(world, enemiesTuning.packPlaceholderLifetime);
    const EnemyEffectTemplates effects{deathBurst, criticalBurst, packPlaceholder};
    for (size_t i = 0; i < ENEMY_LOOKS; ++i) {
        enemies[i] = &EnemyTemplates::Build(world, enemiesTuning.looks[i], enemiesTuning, effects);
        corpses[i] = &EnemyTemplates::BuildCorpse(world, enemiesTuning.looks[i], enemiesTuning);
    }
    jet = &PlaneTemplates::BuildJet(world, planesTuning.jet, planesTuning.warning);
    propPlane = &PlaneTemplates::BuildPropPlane(world, planesTuning.propeller, planesTuning.warning);
    passingPlane = &PlaneTemplates::BuildPassing(world, planesTuning.passing);
}

}  // namespace freefall
