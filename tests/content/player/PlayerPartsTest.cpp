// The player's parts in a headless level: the builder fills its fields, and a player
// aiming at a hit zone overhead locks on, fires the weapon's bullets from the pool at the
// weapon's rate and damage, hits, flashes the hit marker and gets its bullets back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "camera/CameraOperator.h"
#include "content/player/PlayerTemplates.h"
#include "content/player/ReticleBuilder.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Pool.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/HitData.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "player/Weapon.h"

namespace {

using namespace engine;
using freefall::Player;

// The fixture sets up a headless world with a pool, a pointer and a camera looking up, and keeps
// the builder's inputs and outputs together in one LevelParts. Each test calls BuildPlayerParts
// itself, which leaves room to add a target or swap the camera first. It then sets player states,
// steps frames of 1/60 s and reads the results from the parts, the pool or its own event handlers.
// A state needs steps to take effect, so the step counts between a change and its check matter.
class PlayerPartsTest : public ::testing::Test {
protected:
    PlayerPartsTest() {
        // The screen size is static and outlives the world, so the destructor has to reset it for
        // the tests that follow.
        Screen::SetSize(540, 960);
        world =
            std::make_unique<World>(WorldOptions{.seed = 5, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
        PhysicsSystem::Of(*world);
        freefall::GameLayers::Apply(*world);
        pool = &world->CreateObject("Pool").AddComponent<freefall::Pool>();
        world->CreateObject("Pointer").AddComponent<InputUtils::World>();
        // Below the player looking up, as the shoot view does.
        SceneObject& cameraObject = world->CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition(Vector3{0.0f, -4.0f, 0.0f});
        // The view direction is world up, so up cannot also serve as the camera's up vector; world
        // forward takes that place and +z points to the top of the picture.
        cameraObject.GetTransform().SetRotation(LookRotation(Vec3::Up, Vec3::Forward));
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);

        parts.world = world.get();
        parts.root = &world->CreateObject("Level");
        parts.camera = camera;
    }
    ~PlayerPartsTest() override {
        // The world goes first, while the screen still has the test's size. The raw pointers in
        // the fixture and in the parts are dead from here on.
        world.reset();
        Screen::Reset();
    }

    // A hit zone on a body hanging `height` above the player.
    freefall::Hitboxes& AddTarget(float height) {
        SceneObject& target = world->CreateObject("Target");
        target.GetTransform().SetPosition(Vector3{0.0f, height, 0.0f});
        target.AddComponent<Rigidbody>().SetKinematic(true);
        target.AddComponent<BoxCollider>().SetSize(Vector3{3.0f, 1.0f, 3.0f});
        target.AddComponent<freefall::Hitbox>();
        auto& zones = target.AddComponent<freefall::Hitboxes>();
        return zones;
    }

    std::unique_ptr<World> world;
    // This pointer, the camera and those in the parts are borrowed from objects that the world
    // owns.
    freefall::Pool* pool = nullptr;
    Camera* camera = nullptr;
    freefall::LevelParts parts;
};

TEST_F(PlayerPartsTest, TheBuilderFillsThePlayersPartsUnderTheLevelRoot) {
    LogCapture log;
    freefall::BuildPlayerParts(parts);
    ASSERT_NE(parts.player, nullptr);
    ASSERT_NE(parts.move, nullptr);
    ASSERT_NE(parts.aim, nullptr);
    ASSERT_NE(parts.shoot, nullptr);
    EXPECT_TRUE(parts.player->Owner().IsChildOf(*parts.root));
    EXPECT_TRUE(parts.aim->Owner().IsChildOf(*parts.root));
    // Move is also reachable through a static accessor, which must give the instance that was just
    // built.
    EXPECT_EQ(freefall::Move::Instance(), parts.move);
    EXPECT_EQ(parts.player->Aim(), parts.aim);
    EXPECT_EQ(parts.player->Gun(), parts.shoot);
    ASSERT_NE(parts.shoot->GetWeapon(), nullptr);
    EXPECT_NE(parts.shoot->GetWeapon()->Projectile(), nullptr);
    // The reticle's box is shaped after the 540 x 960 screen: taller than wide.
    EXPECT_GT(parts.aim->ClampX().y, 0.0f);
    // ClampX().y is the right edge, so twice its value is the full width of a box centred on x =
    // 0; the height has to exceed that.
    EXPECT_GT(parts.aim->_clampY.y - parts.aim->_clampY.x, 2.0f * parts.aim->ClampX().y);
    // A few steps let the new components run, so errors from their first frames are caught as well
    // as those from building.
    world->StepFixed(3);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PlayerPartsTest, AimingAtAHitZoneFiresBulletsThatHitItAtTheWeaponsRate) {
    freefall::Hitboxes& target = AddTarget(16.0f);
    int hits = 0;
    float damage = 0.0f;
    // The handler refers to locals of this test, so no frame may be stepped once they are gone.
    target.OnHit.Add([&](const freefall::HitData& hit) {
        ++hits;
        damage = hit.Damage;
    });
    freefall::BuildPlayerParts(parts);
    ASSERT_NE(parts.player, nullptr);
    world->StepFixed(2);
    target.SetIsEnabled(true);
    Player& player = *parts.player;
    player.SetState(Player::EState::Aiming);

    bool markerShown = false;
    // 120 steps of 1/60 s are two seconds of play. The hit marker may be off again on the last
    // frame, so it is sampled after each step and remembered.
    for (int frame = 0; frame < 120; ++frame) {
        world->StepFixed(1);
        markerShown = markerShown || parts.aim->IsHitShown();
    }
    EXPECT_TRUE(parts.aim->HasTarget());
    EXPECT_TRUE(parts.shoot->IsShooting());
    const freefall::Weapon& weapon = *parts.shoot->GetWeapon();
    EXPECT_FLOAT_EQ(damage, weapon.Damage());
    // Two seconds of fire, less the first delay and the flight up.
    const float expected = (2.0f - freefall::Shoot::INIT_SHOOT_DELAY) * weapon.Firerate();
    EXPECT_GE(hits, static_cast<int>(expected) - 3);
    EXPECT_LE(hits, static_cast<int>(expected) + 1);
    EXPECT_TRUE(markerShown);
    EXPECT_FLOAT_EQ(player.Health(), 100.0f) << "the player's own body never stops its bullets";

    // Leaving the aim stops the gun; the bullets in flight land and go back.
    player.SetState(Player::EState::LookDown);
    world->StepFixed(90);
    EXPECT_FALSE(parts.shoot->IsShooting());
    // Pools are looked up by the template object, so the weapon's own projectile is the key.
    const freefall::Pool::PoolData* bullets = pool->FindPool(*weapon.Projectile());
    ASSERT_NE(bullets, nullptr);
    EXPECT_TRUE(bullets->Alive.empty());
    // The bullets made ready before play were enough: none had to be copied during it.
    EXPECT_EQ(bullets->Destroyed.Count(),
              static_cast<size_t>(std::ceil(weapon.Firerate() *
                                            freefall::PlayerTemplates::For(*world).tuning.bullet.lifetime)) +
                  2);
}

TEST_F(PlayerPartsTest, WithNothingUnderTheSightTheGunStaysQuiet) {
    freefall::BuildPlayerParts(parts);
    world->StepFixed(2);
    parts.player->SetState(Player::EState::Aiming);
    // The player stays in the Aiming state for a full second, so a false lock on its own body has
    // time to appear.
    world->StepFixed(60);
    EXPECT_FALSE(parts.aim->HasTarget()) << "its own body is not a target";
    EXPECT_FALSE(parts.shoot->IsShooting());
    const freefall::Pool::PoolData* bullets = pool->FindPool(*parts.shoot->GetWeapon()->Projectile());
    ASSERT_NE(bullets, nullptr) << "made ready when the level is built";
    EXPECT_TRUE(bullets->Alive.empty());
}

}  // namespace

namespace {

TEST_F(PlayerPartsTest, AimingTurnsThePistolAtTheReticle) {
    freefall::BuildPlayerParts(parts);
    world->StepFixed(2);
    parts.player->SetState(Player::EState::Aiming);
    // The pose gets 40 steps, about two thirds of a second, to settle before the angle is
    // measured.
    world->StepFixed(40);
    SceneObject* pistol = parts.player->Owner().FindChild(
        "Drift/Skydiver/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Pistol");
    // The path spells out the rig's bones from the player down, so renaming or reparenting one of
    // them ends the test here.
    ASSERT_NE(pistol, nullptr);
    const Vector3 barrel = pistol->GetTransform().Forward();
    const Vector3 toReticle =
        Normalized(parts.aim->GetTransform().Position() - pistol->GetTransform().Position());
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp keeps it in range.
    const float degrees = std::acos(std::clamp(glm::dot(barrel, toReticle), -1.0f, 1.0f)) * 180.0f / PI;
    EXPECT_LT(degrees, 10.0f);
}

}  // namespace

namespace {

// Face-down to fall, face-up to shoot: the chest's front (+z of the character) points
// down, then up, and the head leads forward in both.
TEST_F(PlayerPartsTest, TheStancesTurnTheBodyFaceDownAndFaceUp) {
    freefall::BuildPlayerParts(parts);
    world->StepFixed(2);
    SceneObject* character = parts.player->Owner().FindChild("Drift/Skydiver");
    ASSERT_NE(character, nullptr);
    SceneObject* head = character->FindChild("Hips/Spine/Chest/Neck/Head");
    SceneObject* hips = character->FindChild("Hips");
    ASSERT_NE(head, nullptr);
    const struct {
        Player::EState state;
        float bellyY;
    } stances[] = {{Player::EState::LookDown, -1.0f}, {Player::EState::LookUp, 1.0f}};
    // Both stances run on the same player, so the second one also covers turning over from
    // face-down to face-up.
    for (const auto& stance : stances) {
        parts.player->SetState(stance.state);
        world->StepFixed(40);
        const Vector3 belly = character->GetTransform().Forward();
        // The tolerance of 0.05 on a unit vector's y allows a tilt of roughly 18 degrees, as cos
        // 18 is about 0.95.
        EXPECT_NEAR(belly.y, stance.bellyY, 0.05f);
        EXPECT_GT(head->GetTransform().Position().z, hips->GetTransform().Position().z + 0.3f);
        // The player sits at the origin, so hips close to it mean the body did not swing round its
        // feet or head.
        EXPECT_LT(Magnitude(hips->GetTransform().Position()), 0.3f) << "turned about its middle";
    }
}

}  // namespace

namespace {

// Notes every collider that touches it.
class ContactProbe : public engine::Component {
public:
    // One entry is added per collider that enters, so a body made of several colliders can appear
    // more than once.
    std::vector<std::string> tags;

protected:
    void OnTriggerEnter(engine::Collider& other) override { tags.push_back(other.Owner().Tag()); }
};

// A kinematic volume on `layer`, tagged `tag`, moved over the player at the origin.
SceneObject& Sweep(World& world, int layer, const char* tag) {
    SceneObject& volume = world.CreateObject(tag);
    volume.SetLayer(layer);
    volume.SetTag(tag);
    // The volume starts 40 units away so that adding its collider touches nothing; the caller
    // finishes the set-up and then moves it in.
    volume.GetTransform().SetPosition(Vector3{0.0f, 0.0f, 40.0f});
    volume.AddComponent<Rigidbody>().SetKinematic(true);
    volume.AddComponent<BoxCollider>().SetSize(Vector3{3.0f, 3.0f, 3.0f});
    return volume;
}

TEST_F(PlayerPartsTest, APlaneKillsThePlayerOnlyWhileItFalls) {
    freefall::BuildPlayerParts(parts);
    world->StepFixed(2);
    Player& player = *parts.player;
    int deaths = 0;
    player.OnDeath.Add([&deaths] { ++deaths; });

    // Turning to shoot, the body ignores planes.
    player.SetState(Player::EState::LookUp);
    SceneObject& plane = Sweep(*world, freefall::GameLayers::PLANE, "Plane");
    // The collider becomes a trigger while the plane is still far off, before any contact can
    // begin.
    plane.GetComponent<BoxCollider>()->SetTrigger(true);
    world->StepFixed(2);
    plane.GetTransform().SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    world->StepFixed(5);
    EXPECT_EQ(deaths, 0);
    // The plane has to leave first, because an enter event marks the start of an overlap; left in
    // place, it would give the falling player no new contact.
    plane.GetTransform().SetPosition(Vector3{0.0f, 0.0f, 40.0f});
    world->StepFixed(5);

    player.SetState(Player::EState::FreeFall);
    // The fall gets 40 steps to take hold before the plane returns, as the turn from the shooting
    // stance takes time.
    world->StepFixed(40);
    plane.GetTransform().SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    world->StepFixed(5);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(player.IsDead());
}

TEST_F(PlayerPartsTest, CloudsMeetThePlayersBodyByItsTag) {
    freefall::BuildPlayerParts(parts);
    world->StepFixed(2);
    SceneObject& cloud = Sweep(*world, freefall::GameLayers::CLOUD, "Cloud");
    cloud.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& probe = cloud.AddComponent<ContactProbe>();
    world->StepFixed(2);
    cloud.GetTransform().SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    world->StepFixed(3);
    // Without this check an empty list would pass the loop below, and a cloud that met nothing
    // would look like a success.
    ASSERT_FALSE(probe.tags.empty());
    for (const std::string& tag : probe.tags) EXPECT_EQ(tag, "Player");
}

}  // namespace

namespace {

// With the sky's camera rig, the reticle's box seen from the "Shoot" view covers most of
// the screen and never leaves it.
TEST_F(PlayerPartsTest, TheReticlesBoxFitsTheShootViewsScreen) {
    // The fixture's camera is taken out of play so that the sky's rig supplies the one used below.
    // The sky is built before the player so that the rig is already there.
    parts.camera = nullptr;
    camera->Owner().SetActive(false);
    freefall::BuildSkyParts(parts);
    freefall::BuildPlayerParts(parts);
    ASSERT_NE(parts.cameraOperator, nullptr);
    world->StepFixed(2);  // the rig starts in its start view
    parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView("Shoot"));
    world->StepFixed(3);
    const freefall::Aim& aim = *parts.aim;
    // The clamp ranges are in the local space of the reticle's parent, so the corners go through
    // that transform before they are projected.
    const Transform& frame = *aim.GetTransform().Parent();
    // The bounds start inverted so that the corners set them: x values of 0.15 and 0.85 give left
    // 0.15, right 0.85 and a width of 0.7, which passes the 0.6 below.
    float left = 1.0f, right = 0.0f, bottom = 1.0f, top = 0.0f;
    // All four corners are projected, since under perspective opposite edges of the box can differ
    // in size on the screen.
    for (const float x : {aim.ClampX().x, aim.ClampX().y}) {
        for (const float y : {aim._clampY.x, aim._clampY.y}) {
            const Vector3 corner =
                parts.camera->WorldToViewportPoint(frame.TransformPoint(Vector3{x, y, 0.0f}));
            EXPECT_GT(corner.z, 0.0f) << "in front of the camera";
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
    }
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, 1.0f);
    EXPECT_GE(bottom, 0.0f);
    EXPECT_LE(top, 1.0f);
    EXPECT_GT(right - left, 0.6f);
    EXPECT_GT(top - bottom, 0.5f);
}

}  // namespace
