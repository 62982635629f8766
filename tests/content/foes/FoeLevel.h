#pragma once
// A level scene as the level builder makes it, in a world the test owns: the pool and the
// world pointer, then the sky's, the player's and the foes' parts under one root, and
// the level run holding the player and the foes.
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "input/World.h"
#include "player/Player.h"
#include "world/EnemiesJettison.h"
#include "world/ObstacleSpawner.h"

namespace foes_test {

inline freefall::LevelParts BuildFoeLevel(engine::World& world) {
    engine::PhysicsSystem::Of(world);
    freefall::GameLayers::Apply(world);
    world.CreateObject("Pool").AddComponent<freefall::Pool>();
    world.CreateObject("Pointer").AddComponent<InputUtils::World>();
    freefall::LevelParts parts;
    parts.world = &world;
    parts.root = &world.CreateObject("Level");
    freefall::BuildSkyParts(parts);
    freefall::BuildPlayerParts(parts);
    freefall::BuildFoeParts(parts);
    engine::SceneObject& level = world.CreateObject("Level Run", parts.root);
    level.SetActive(false);
    freefall::LevelInfo& run = level.AddComponent<freefall::LevelInfo>();
    run._player = parts.player;
    run._enemiesJettison = parts.jettison;
    run._obstacleSpawner = parts.obstacles;
    level.SetActive(true);
    return parts;
}

}  // namespace foes_test
