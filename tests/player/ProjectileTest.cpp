// Pooled bullets on physics: what a contact does to an enabled zone, a limp body, an
// ignored collider and plain scenery, that a bullet lands once however many colliders it
// touches in one step, and the lifetime that takes back the bullets that hit nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/Pool.h"
#include "player/HitData.h"
#include "player/Hitbox.h"
#include "player/Lifetime.h"
#include "player/Projectile.h"

using namespace engine;
using freefall::Hitbox;
using freefall::HitData;
using freefall::Lifetime;
using freefall::Pool;
using freefall::Projectile;

namespace {

struct ProjectileFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    Pool& pool = world.CreateObject("Pool").AddComponent<Pool>();
    SceneObject& bullet = world.CreateTemplate("Bullet");
    SceneObject& spark = world.CreateTemplate("Spark");
    std::vector<HitData> hits;
    int markers = 0;

    // A kinematic bullet is moved along by the projectile itself, a dynamic one by the physics.
    explicit ProjectileFixture(bool kinematicBullet = false) {
        Rigidbody& body = bullet.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetKinematic(kinematicBullet);
        bullet.AddComponent<SphereCollider>(0.1f).SetTrigger(true);
        Projectile& projectile = bullet.AddComponent<Projectile>();
        projectile._initialSpeed = 20.0f;
        projectile._hitFx = spark;
        bullet.AddComponent<Lifetime>()._lifetime = 1.0f;
        world.StepFixed(1);
    }

    // A zone on a body, as a bone of a character carries one.
    Hitbox& MakeZone(const Vector3& position, bool kinematic = true) {
        SceneObject& object = world.CreateObject("Zone");
        object.GetTransform().SetPosition(position);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(false);
        object.AddComponent<SphereCollider>(0.5f);
        Hitbox& zone = object.AddComponent<Hitbox>();
        zone.OnHit.Add([this](const HitData& hit) { hits.push_back(hit); });
        return zone;
    }

    Projectile& Fire(const Vector3& from, std::vector<Ref<Collider>> ignore = {}) {
        SceneObject* copy = pool.Create(bullet, from, IDENTITY_ROTATION);  // flies along +z
        Projectile& projectile = *copy->GetComponent<Projectile>();
        projectile.Launch(25.0f, ignore, [this] { ++markers; });
        return projectile;
    }

    size_t Flying() const { return pool.FindPool(bullet)->Alive.size(); }
    size_t Sparks() const {
        const Pool::PoolData* data = pool.FindPool(spark);
        return data != nullptr ? data->Alive.size() : 0u;
    }
};

TEST(ProjectileTest, AnEnabledZoneTakesTheDamageAtTheBulletWithItsSpeedAsImpulse) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic bullet" : "dynamic bullet");
        ProjectileFixture f(kinematic);
        f.MakeZone({0.0f, 0.0f, 2.0f});
        Projectile& projectile = f.Fire({0.0f, 0.0f, 0.0f});
        EXPECT_NEAR(Magnitude(projectile.Body()->Velocity() - Vector3(0.0f, 0.0f, 20.0f)), 0.0f, 1e-4f);

        f.world.StepFixed(30);

        ASSERT_EQ(f.hits.size(), 1u);
        EXPECT_FLOAT_EQ(f.hits[0].Damage, 25.0f);
        EXPECT_NEAR(f.hits[0].Impulse, 20.0f, 1e-3f);
        EXPECT_GT(f.hits[0].Position.z, 0.5f) << "where the bullet was when it touched the zone";
        EXPECT_EQ(f.markers, 1);
        EXPECT_EQ(f.Sparks(), 1u);
        EXPECT_EQ(f.Flying(), 0u);
        EXPECT_TRUE(projectile.HasLanded());
    }
}

TEST(ProjectileTest, IgnoredCollidersArePassedAndPlainSceneryOnlyStopsTheBullet) {
    ProjectileFixture f;
    SceneObject& shield = f.world.CreateObject("OwnBody");
    shield.GetTransform().SetPosition({0.0f, 0.0f, 1.5f});
    Collider& own = shield.AddComponent<BoxCollider>(Vector3(0.5f));
    SceneObject& wall = f.world.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    wall.AddComponent<BoxCollider>(Vector3(0.5f));

    f.Fire({0.0f, 0.0f, 0.0f}, {Ref<Collider>(own)});
    f.world.StepFixed(6);  // 0.1 s: through the ignored box
    EXPECT_EQ(f.Flying(), 1u) << "the ignored collider does not stop the bullet";

    f.world.StepFixed(12);
    EXPECT_EQ(f.Flying(), 0u) << "the wall takes it back to the pool";
    EXPECT_EQ(f.markers, 0);
    EXPECT_EQ(f.Sparks(), 0u);
}

TEST(ProjectileTest, ALimpBodyIsPushedAndStillShowsTheHitMarker) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic bullet" : "dynamic bullet");
        ProjectileFixture f(kinematic);
        Hitbox& limb = f.MakeZone({0.0f, 0.0f, 2.0f}, /*kinematic=*/false);
        limb.SetIsEnabled(false);  // a dead body's zone: solid, no damage
        Rigidbody& body = *limb.GetComponent<Rigidbody>();
        f.Fire({0.0f, 0.0f, 0.0f});

        f.world.StepFixed(30);

        EXPECT_TRUE(f.hits.empty());
        EXPECT_EQ(f.markers, 1);
        EXPECT_EQ(f.Sparks(), 1u);
        EXPECT_EQ(f.Flying(), 0u);
        EXPECT_GT(body.Velocity().z, 0.1f) << "pushed along the bullet's flight";
    }
}

TEST(ProjectileTest, TouchingTwoZonesInOneStepLandsOnceAndItsLifetimeThenDoesNothing) {
    ProjectileFixture f;
    // Two overlapping zones the bullet enters in the same step.
    f.MakeZone({-0.1f, 0.0f, 1.2f});
    f.MakeZone({0.1f, 0.0f, 1.2f});
    Projectile& projectile = f.Fire({0.0f, 0.0f, 0.0f});

    f.world.StepFixed(30);
    ASSERT_EQ(f.hits.size(), 1u);
    EXPECT_EQ(f.markers, 1);
    const Pool::PoolData& data = *f.pool.FindPool(f.bullet);
    EXPECT_EQ(data.Alive.size(), 0u);
    EXPECT_EQ(data.Destroyed.Count(), 1u) << "queued once";
    EXPECT_FALSE(projectile.GetComponent<Lifetime>()->IsWaiting());

    projectile.Destruction();  // a late second return is ignored as well
    f.world.StepFixed(90);     // past the lifetime
    EXPECT_EQ(data.Destroyed.Count(), 1u);
    EXPECT_EQ(f.hits.size(), 1u);
}

TEST(ProjectileTest, ABulletThatHitsNothingGoesBackAfterItsLifetimeAndCanFlyAgain) {
    ProjectileFixture f;
    Projectile& first = f.Fire({0.0f, 0.0f, 0.0f});
    f.world.StepFixed(54);  // 0.9 s
    EXPECT_EQ(f.Flying(), 1u);
    f.world.StepFixed(12);  // past 1 s
    EXPECT_EQ(f.Flying(), 0u);

    // The same copy again: a new flight, not landed, with a fresh lifetime.
    f.MakeZone({0.0f, 0.0f, 2.0f});
    Projectile& second = f.Fire({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(&second, &first);
    EXPECT_FALSE(second.HasLanded());
    f.world.StepFixed(30);
    EXPECT_EQ(f.hits.size(), 1u);
}

}  // namespace
