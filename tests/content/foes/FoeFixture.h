#pragma once
// The enemies' level scene (pool, far-looking main camera, player, level run) with the
// game's layers and the foes' templates, and BuildFoeParts over a level root.
#include <gtest/gtest.h>

#include "content/foes/FoeTemplates.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "tests/world/EnemyFixture.h"

namespace foes_test {

class FoeFixture : public world_test::EnemyFixture {
protected:
    bool layers = (freefall::GameLayers::Apply(world), true);
    const freefall::FoeTemplates& templates = freefall::FoeTemplates::For(world);

    freefall::LevelParts BuildParts() {
        freefall::LevelParts parts;
        parts.world = &world;
        parts.root = &world.CreateObject("Level Root");
        parts.player = &player;
        freefall::BuildFoeParts(parts);
        return parts;
    }

    const freefall::Pool::PoolData* PoolOf(const engine::Ref<engine::SceneObject>& original) const {
        return original ? pool.FindPool(*original) : nullptr;
    }
    size_t Alive(const engine::Ref<engine::SceneObject>& original) const {
        const freefall::Pool::PoolData* data = PoolOf(original);
        return data != nullptr ? data->Alive.size() : 0u;
    }
};

}  // namespace foes_test
