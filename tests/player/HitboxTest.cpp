// A single hit zone: critical doubling and its effect, the zone's layer and trigger
// switch, and the fatal hit dealt by touching an obstacle plane in the physics world.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/Pool.h"
#include "player/Hitbox.h"
#include "player/ObstacleContact.h"
#include "tests/LogCapture.h"

using namespace engine;
using freefall::Hitbox;
using freefall::HitData;

namespace {

// Builds hit zones in a small physics world and records what they pass on to their listeners. A
// hit reaches a zone either by a direct call to Hit or through contact with a tagged obstacle
// while the world steps; both end in OnHit, which appends to the fixture's list. The zone finds
// the pool for its effects by itself, so the fixture creates one in the world without handing it
// over. Tests about a missing pool or collider build a bare world instead.
struct HitboxFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    std::vector<HitData> received;

    // A zone moving with a kinematic body, as a bone of a living character does.
    Hitbox& MakeZone(const char* name, const Vector3& position, bool critical = false) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Rigidbody>().SetKinematic(true);
        object.AddComponent<SphereCollider>(0.25f);
        // The collider is already on the object when the zone is added, because the zone turns it
        // into a trigger at that moment; a zone that has none logs a warning.
        Hitbox& zone = object.AddComponent<Hitbox>();
        zone._isCritical = critical;
        // The listener holds this fixture's address, so the fixture must stay where it was built
        // for as long as its zones can report hits.
        zone.OnHit.Add([this](const HitData& hit) { received.push_back(hit); });
        return zone;
    }
};

TEST(HitboxTest, CriticalZonesDoubleACopyOfTheHitAndShowTheirEffectAtTheEffectPoint) {
    HitboxFixture f;
    SceneObject& spark = f.world.CreateTemplate("Spark");
    Hitbox& head = f.MakeZone("Head", {0.0f, 1.7f, 0.0f}, /*critical=*/true);
    SceneObject& fxPoint = f.world.CreateObject("FxPoint", &head.Owner());
    // The point differs from both the head's position and the shot's, so the effect can match it
    // only by using the effect point itself.
    fxPoint.GetTransform().SetPosition({0.0f, 1.9f, 0.1f});
    fxPoint.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    head._criticalFx = spark;
    head._fxRef = fxPoint;
    Hitbox& torso = f.MakeZone("Torso", {0.0f, 1.2f, 0.0f});
    torso._criticalFx = spark;  // not critical: never shown

    // One record goes to both zones. The head must double a copy, 25 to 50, or the torso would
    // receive 50 as well; the impulse of 5 is not doubled.
    const HitData shot({0.0f, 1.7f, 0.2f}, 25.0f, 5.0f);
    head.Hit(shot);
    torso.Hit(shot);

    ASSERT_EQ(f.received.size(), 2u);
    EXPECT_FLOAT_EQ(f.received[0].Damage, 50.0f);
    EXPECT_FLOAT_EQ(f.received[0].Impulse, 5.0f);
    EXPECT_EQ(f.received[0].Position, shot.Position);
    EXPECT_FLOAT_EQ(f.received[1].Damage, 25.0f);
    EXPECT_FLOAT_EQ(shot.Damage, 25.0f) << "the caller's record is left as it was";

    // Pools are looked up by the template their copies were made from. The torso refers to the
    // same template, so a wrongly shown effect would raise the count to two.
    const freefall::Pool::PoolData* sparks = f.pool.FindPool(spark);
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(sparks->Alive.size(), 1u) << "one effect, for the critical zone only";
    const Transform& shown = sparks->Alive.front()->GetTransform();
    EXPECT_NEAR(Distance(shown.Position(), fxPoint.GetTransform().Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(shown.Rotation(), fxPoint.GetTransform().Rotation()), 0.0f, 1e-3f);
}

TEST(HitboxTest, ACriticalHitWithNoPoolStillReachesTheListeners) {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    SceneObject& spark = world.CreateTemplate("Spark");
    SceneObject& head = world.CreateObject("Head");
    head.AddComponent<SphereCollider>(0.2f);
    Hitbox& zone = head.AddComponent<Hitbox>();
    zone._isCritical = true;
    zone._criticalFx = spark;  // no effect point either: the zone itself would be used
    float damage = 0.0f;
    zone.OnHit.Add([&damage](const HitData& hit) { damage = hit.Damage; });
    LogCapture log;
    // The missing pool costs a warning and the effect, nothing more: damage still doubles from 10
    // to 20 and reaches the listener.
    zone.Hit(HitData({}, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(damage, 20.0f);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("no pool"), std::string::npos);
}

TEST(HitboxTest, AZoneIsOnTheHitboxLayerAndATriggerExactlyWhileEnabled) {
    HitboxFixture f;
    SceneObject& limb = f.world.CreateObject("Limb");
    auto& collider = limb.AddComponent<BoxCollider>(Vector3{0.2f});  // authored solid
    Hitbox& zone = limb.AddComponent<Hitbox>();
    // Checked without a step in between: the layer and the trigger switch are set as the zone is
    // added, over the collider's authored state.
    EXPECT_EQ(limb.Layer(), Hitbox::HitboxLayer);
    EXPECT_EQ(Hitbox::HitboxLayer, 8);
    EXPECT_TRUE(zone.IsEnabled());
    EXPECT_TRUE(collider.IsTrigger());

    zone.SetIsEnabled(false);
    EXPECT_FALSE(zone.IsEnabled());
    EXPECT_FALSE(collider.IsTrigger()) << "a disabled zone is solid";
    zone.SetIsEnabled(true);
    EXPECT_TRUE(collider.IsTrigger());
}

TEST(HitboxTest, AZoneWithoutAColliderSaysSoOnceAndStillPassesHitsOn) {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    // Capturing starts before the zone exists, so a warning given on creation counts too. The two
    // switches below are further chances to repeat it.
    LogCapture log;
    SceneObject& object = world.CreateObject("Bare");
    Hitbox& zone = object.AddComponent<Hitbox>();
    zone.SetIsEnabled(false);
    zone.SetIsEnabled(true);
    int hits = 0;
    zone.OnHit.Add([&hits](const HitData&) { ++hits; });
    zone.Hit(HitData({}, 1.0f, 0.0f));
    EXPECT_EQ(hits, 1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("\"Bare\""), std::string::npos);
}

TEST(HitboxTest, TouchingAnObstaclePlaneDealsAFatalHitOnlyWhenTheZoneTakesObstacles) {
    struct Case {
        const char* what;
        const char* tag;
        bool enabled;
        bool ignoreObstacle;
        size_t expectedHits;
    };
    // The first case is the one that hits; the others differ from it in a single condition, so a
    // wrong count points at that condition.
    const Case cases[] = {
        {"an enabled zone meets a plane", "Plane", true, false, 1},
        {"the zone ignores obstacles", "Plane", true, true, 0},
        {"the zone is disabled (solid)", "Plane", false, false, 0},
        {"the collider is not a plane", "Untagged", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitboxFixture f;
        SceneObject& plane = f.world.CreateObject("Obstacle");
        plane.SetTag(c.tag);
        plane.GetTransform().SetPosition({0.0f, -5.0f, 0.0f});
        plane.AddComponent<BoxCollider>(Vector3{10.0f, 0.2f, 10.0f});
        Hitbox& zone = f.MakeZone("Torso", {0.0f, 0.0f, 0.0f});
        zone.SetIsEnabled(c.enabled);
        zone.IgnoreObstacle = c.ignoreObstacle;
        // The zone's sphere reaches down to -0.25 while the plane lies around -5, so a hit at this
        // stage would not come from touching.
        f.world.StepFixed(5);
        EXPECT_TRUE(f.received.empty()) << "no contact yet";

        // The body falls onto the plane and stays there for a while.
        zone.GetTransform().SetPosition({0.5f, -5.0f, 0.0f});
        // Half a second of lasting contact must give one hit, not one per step. A failed ASSERT
        // leaves the whole test, so the remaining cases would not run.
        f.world.StepFixed(30);
        ASSERT_EQ(f.received.size(), c.expectedHits);
        if (c.expectedHits == 0) continue;
        EXPECT_FLOAT_EQ(f.received[0].Damage, freefall::OBSTACLE_DAMAGE);
        EXPECT_FLOAT_EQ(f.received[0].Impulse, freefall::OBSTACLE_IMPULSE);
        // The plane is centred at x = 0 and the zone sits at x = 0.5, which tells the obstacle's
        // position apart from the zone's.
        EXPECT_EQ(f.received[0].Position, plane.GetTransform().Position()) << "the hit is at the plane";
    }
}

}  // namespace
