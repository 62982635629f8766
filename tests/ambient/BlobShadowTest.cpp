/*
 * Places a shadow marker under a diver and checks where it lands. The shadow searches from the
 * target along the light's direction with a ray and a box: the ray settles x and z, the nearer
 * surface settles the height, and with no hit the marker is switched off. The target carries
 * colliders of its own, and the tests also check that the search leaves their state as it was.
 */
#include <gtest/gtest.h>

#include "AmbientFixture.h"
#include "ambient/BlobShadow.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using freefall::BlobShadow;

// Members are initialised in order of declaration, so each object exists before components are
// added to it. The caster stays inactive until SetUp has filled in the shadow's fields.
class BlobShadowTest : public ambient_test::AmbientFixture {
protected:
    engine::SceneObject& light = world.CreateObject("Sun");
    engine::SceneObject& target = world.CreateObject("Diver");
    engine::SceneObject& marker = world.CreateObject("Shadow");
    engine::SceneObject& caster = MakeInactive("ShadowCaster");
    BlobShadow& shadow = caster.AddComponent<BlobShadow>();
    // The target's own colliders, one on and one off: both would catch the ray if cast at.
    engine::BoxCollider& body = target.AddComponent<engine::BoxCollider>(engine::Vector3{1.0f, 2.0f, 1.0f});
    engine::SphereCollider& head = target.AddComponent<engine::SphereCollider>();

    void SetUp() override {
        // A quarter turn about X points forward straight down. The assertion guards that
        // convention, since the expected positions below rely on a vertical light.
        light.GetTransform().SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        ASSERT_NEAR(engine::Distance(light.GetTransform().Forward(), engine::Vector3{0.0f, -1.0f, 0.0f}),
                    0.0f, 1e-5f);
        target.GetTransform().SetPositionAndRotation({3.0f, 10.0f, 4.0f}, engine::Euler(0.0f, 40.0f, 0.0f));
        // Left off so that a search which switched all colliders back on, instead of restoring
        // each one's state, would be noticed.
        head.SetEnabled(false);
        shadow._lightDirection = &light;
        shadow._target = &target;
        shadow._targetColliders = {&body, &head};
        shadow._targetBoxSize = {0.5f, 0.5f, 0.5f};
        shadow._graphic = &marker;
        caster.SetActive(true);
    }

    // A static slab whose top face is at `top`, `width` wide, centred at (x, z).
    void AddGround(float top, float x = 0.0f, float z = 0.0f, float width = 100.0f) {
        engine::SceneObject& ground = world.CreateObject("Ground");
        // The slab is one unit thick, so its centre lies half a unit below the top: a top at 2
        // needs a centre at 1.5.
        ground.GetTransform().SetPosition({x, top - 0.5f, z});
        ground.AddComponent<engine::BoxCollider>(engine::Vector3{width, 1.0f, width});
    }
    // Expects the state SetUp left: body on, head off. The last check catches a collider that is
    // marked enabled but was not put back into the physics world.
    void ExpectTargetCollidersUntouched() {
        EXPECT_TRUE(body.Enabled());
        EXPECT_FALSE(head.Enabled());
        EXPECT_TRUE(body.InPhysicsWorld());
    }
};

TEST_F(BlobShadowTest, MarkerSitsOnTheGroundUnderTheTargetWithItsRotation) {
    AddGround(0.0f);
    // Hidden beforehand, so that finding ground has to switch it on.
    marker.SetActive(false);
    world.StepFixed(3);
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_NEAR(engine::Distance(marker.GetTransform().Position(), engine::Vector3{3.0f, 0.0f, 4.0f}), 0.0f,
                1e-3f);
    EXPECT_NEAR(engine::Angle(marker.GetTransform().Rotation(), target.GetTransform().Rotation()), 0.0f,
                1e-2f);
    ExpectTargetCollidersUntouched();

    // Moved along with the target, and no rotation when not asked for.
    shadow._applyRotation = false;
    // The identity, with w first. It differs from the target's 40° yaw, so a rotation still being
    // copied would show.
    marker.GetTransform().SetRotation(engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    target.GetTransform().SetPosition({-5.0f, 20.0f, 1.0f});
    world.StepFixed(3);
    EXPECT_NEAR(engine::Distance(marker.GetTransform().Position(), engine::Vector3{-5.0f, 0.0f, 1.0f}), 0.0f,
                1e-3f);
    EXPECT_NEAR(engine::Angle(marker.GetTransform().Rotation(), engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f}),
                0.0f, 1e-2f);
}

TEST_F(BlobShadowTest, LedgeBesideTheRayLiftsTheShadowThroughTheBoxCast) {
    AddGround(0.0f);
    // The ledge spans x from 3.4 to 4.4. The ray at x = 3 passes it and meets the ground at 0,
    // while the box reaches to at least 3.5 and catches the top at 2.
    AddGround(2.0f, 3.9f, 4.0f, 1.0f);  // reaches x = 3.4, inside the box's half-size but off the ray
    world.StepFixed(3);
    EXPECT_NEAR(marker.GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(marker.GetTransform().Position().y, 2.0f, 1e-2f);
    EXPECT_NEAR(marker.GetTransform().Position().z, 4.0f, 1e-3f);
}

TEST_F(BlobShadowTest, OverEmptySpaceTheMarkerHides) {
    world.StepFixed(3);
    EXPECT_FALSE(marker.ActiveSelf());
    ExpectTargetCollidersUntouched();

    // Ground outside the mask or beyond the range counts as nothing too.
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.SetLayer(5);
    // The slab's top is at 0.5, right under the target, so only its layer keeps it from being hit.
    ground.AddComponent<engine::BoxCollider>(engine::Vector3{100.0f, 1.0f, 100.0f});
    world.StepFixed(3);
    EXPECT_FALSE(marker.ActiveSelf());
    // This top is 2010 units below the target, which stands at height 10.
    AddGround(-2000.0f);
    world.StepFixed(3);
    EXPECT_FALSE(marker.ActiveSelf());

    AddGround(0.0f);
    world.StepFixed(3);
    EXPECT_TRUE(marker.ActiveSelf());
}

}  // namespace
