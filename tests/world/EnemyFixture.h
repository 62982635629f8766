/*
 * Builds the scene in member order and gives tests the means to spawn enemies, move time and steer
 * what the camera sees. Spawn() takes a copy of the template from the pool, so template fields
 * must be changed before it is called. LookAt() and LookAway() move the one main camera, and
 * StepSeconds() advances the fixed-step world that movement, growth and corpse timing run on. The
 * world comes first because the other members are created in it, and the player comes before the
 * level that points to it.
 */
#pragma once
// A level scene for enemies: the level run holding a player, the scene's pool, a main
// camera, and an enemy template with its body, hitboxes, visual and visibility renderer.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Pool.h"
#include "game/LevelInfo.h"
#include "player/Hitboxes.h"
#include "player/Player.h"
#include "world/Enemy.h"

namespace world_test {

class EnemyFixture : public ::testing::Test {
protected:
    // Headless steps of this length make time exact: 60 steps are one second of game time.
    static constexpr double FRAME = 1.0 / 60.0;

    engine::World world{engine::WorldOptions{.seed = 5, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    engine::SceneObject& cameraObject = MakeCamera();
    freefall::Player& player = MakePlayer();
    freefall::LevelInfo& level = MakeLevel();
    engine::SceneObject& enemyTemplate = MakeEnemyTemplate("Enemy");

    engine::SceneObject& MakeCamera() {
        engine::SceneObject& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.AddComponent<engine::Camera>();
        // Looks down +z from far behind, so nothing is seen unless a test says so.
        object.GetTransform().SetPosition({0.0f, 0.0f, 5000.0f});
        return object;
    }

    freefall::Player& MakePlayer() {
        engine::SceneObject& object = world.CreateObject("Player");
        // Kept inactive while it is set up, so that activation already finds the raised maximum
        // health.
        object.SetActive(false);
        freefall::Player& made = object.AddComponent<freefall::Player>();
        // Tough enough to count strikes by what they took.
        made._maxHealth = 1000.0f;
        object.SetActive(true);
        return made;
    }

    freefall::LevelInfo& MakeLevel() {
        engine::SceneObject& object = world.CreateObject("Level");
        // The same order as for the player: the level learns its player before it is activated.
        object.SetActive(false);
        freefall::LevelInfo& made = object.AddComponent<freefall::LevelInfo>();
        made._player = &player;
        object.SetActive(true);
        return made;
    }

    engine::SceneObject& MakeEnemyTemplate(const std::string& name) {
        engine::SceneObject& root = world.CreateTemplate(name);
        engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
        // Without gravity the movement seen in tests comes from the enemy itself. A falling body
        // would spoil the checks that it stays put or holds still while paused.
        body.SetUseGravity(false);
        freefall::Hitboxes& hitboxes = root.AddComponent<freefall::Hitboxes>();
        // Growth scales this child and not the root, so the body and hitboxes on the root are not
        // shrunk with it.
        engine::SceneObject& visual = world.CreateObject("Visual", &root);
        // The sphere gives the renderer a real extent for the camera to find. No material is
        // needed, as nothing is drawn.
        engine::MeshRenderer& renderer =
            visual.AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.5f), nullptr);
        freefall::Enemy& enemy = root.AddComponent<freefall::Enemy>();
        enemy._hitboxes = &hitboxes;
        enemy._scaleTransform = &visual;
        enemy._visibilityRenderer = &renderer;
        return root;
    }

    // A returned enemy may be a reused object from an earlier life, at the same address as before.
    // Tests that depend on this compare the addresses.
    freefall::Enemy& Spawn(const engine::Vector3& position) {
        engine::SceneObject* copy =
            pool.Create(enemyTemplate, position, engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
        EXPECT_NE(copy, nullptr);
        return *copy->GetComponent<freefall::Enemy>();
    }

    // Puts the camera `distance` units in front of the point, looking at it.
    void LookAt(const engine::Vector3& point, float distance) {
        engine::Transform& camera = cameraObject.GetTransform();
        camera.SetPosition(point - engine::Vec3::Forward * distance);
        // The identity rotation faces +z, so standing `distance` units back along z puts the point
        // in the middle of the view.
        camera.SetRotation(engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    }
    // Enemies in these tests stand near z = 0, which is behind a camera at z = 5000 facing +z.
    void LookAway() { cameraObject.GetTransform().SetPosition({0.0f, 0.0f, 5000.0f}); }

    // The lookup is dereferenced without a check, so ask for this once an enemy has been spawned.
    const freefall::Pool::PoolData& Enemies() const { return *pool.FindPool(enemyTemplate); }
    // Adding 0.5 before the cast rounds to the nearest step. 0.2 s is 12 steps, and a quotient of
    // 11.999 would otherwise be cut to 11.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds / FRAME + 0.5)); }
    double Now() const { return world.GetTime().GameTime(); }
};

}  // namespace world_test
