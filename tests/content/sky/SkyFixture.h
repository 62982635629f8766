#pragma once
// A headless level with only the sky builder's parts: a world, the scene's pool and the
// level root, with the game's layers applied. The render settings the sky changes are
// put back afterwards.
#include <gtest/gtest.h>

#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"
#include "foundation/Pool.h"

class SkyFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    SkyFixture() {
        freefall::GameLayers::Apply(world);
        parts.world = &world;
        parts.root = &world.CreateObject("Level");
    }
    ~SkyFixture() override { engine::RenderSettings::Reset(); }

    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }

    engine::World world{engine::WorldOptions{.seed = 5, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    freefall::LevelParts parts;
};
