// The zones of one body switched together, and every hit forwarded once to the owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/Hitbox.h"
#include "player/Hitboxes.h"
#include "player/ObstacleContact.h"

using namespace engine;
using freefall::Hitbox;
using freefall::Hitboxes;
using freefall::HitData;

namespace {

// Checks a group component that collects the hit zones below it, passes their hits to a single
// event and switches them together. The fixture puts zones on these five bones of a template,
// instantiates it and records what the group forwards. A hit travels from a zone, which doubles it
// if critical, to the group and on to the group's listeners. Two switches must be kept apart:
// SetEnabled turns the component and its forwarding on or off, while SetIsEnabled turns the zones'
// colliders between trigger and solid and leaves forwarding alone.
constexpr HumanoidBone ZONE_BONES[] = {HumanoidBone::Head, HumanoidBone::Chest, HumanoidBone::Hips,
                                       HumanoidBone::LeftUpperLeg, HumanoidBone::RightUpperLeg};

// A diver template whose head is critical, copied into the scene as the game spawns it.
struct HitboxesFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    // Declaration order matters: the template needs the world, the diver is copied from the
    // template, and the group is taken from the copy, not from the template.
    SceneObject& diverTemplate = MakeTemplate(world);
    SceneObject& diver = *world.Instantiate(diverTemplate);
    Hitboxes& group = *diver.GetComponent<Hitboxes>();
    std::vector<HitData> received;

    HitboxesFixture() {
        group.OnHit.Add([this](const HitData& hit) { received.push_back(hit); });
    }

    // Static because it runs while the fixture's members are still being initialized; it relies on
    // nothing but the world passed in.
    static SceneObject& MakeTemplate(World& world) {
        SceneObject& root = world.CreateTemplate("Diver");
        HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
        for (HumanoidBone bone : ZONE_BONES) {
            SceneObject& object = *skeleton.Bone(bone);
            object.AddComponent<Rigidbody>().SetKinematic(true);
            object.AddComponent<SphereCollider>(0.12f).SetTrigger(true);
            object.AddComponent<Hitbox>()._isCritical = bone == HumanoidBone::Head;
        }
        // The group is added last, when the zones are already on the bones. It gets no authored
        // list, so it has to gather them from its children.
        root.AddComponent<Hitboxes>();
        return root;
    }
    // Works for the bones in ZONE_BONES alone: the lookups are dereferenced unchecked, and other
    // bones carry no zone.
    Hitbox& Zone(HumanoidBone bone) const {
        return *diver.FindChild(HumanoidSkeleton::Path(bone))->GetComponent<Hitbox>();
    }
};

TEST(HitboxesTest, GathersTheZonesOfItsChildrenAndForwardsEachHitOnce) {
    HitboxesFixture f;
    ASSERT_EQ(f.group.Zones().size(), std::size(ZONE_BONES));
    EXPECT_TRUE(f.group.IsEnabled()) << "the zones start enabled, and so does the group";
    EXPECT_FALSE(f.group.IgnoreObstacles());

    // The zone doubles before the group forwards, so the group's listeners already see 50 for the
    // head's 25 and need not know which zones are critical.
    f.Zone(HumanoidBone::Head).Hit(HitData({0.0f, 1.7f, 0.0f}, 25.0f, 3.0f));
    f.Zone(HumanoidBone::LeftUpperLeg).Hit(HitData({-0.1f, 0.9f, 0.0f}, 25.0f, 3.0f));
    ASSERT_EQ(f.received.size(), 2u);
    EXPECT_FLOAT_EQ(f.received[0].Damage, 50.0f) << "the head is critical";
    EXPECT_EQ(f.received[0].Position, Vector3(0.0f, 1.7f, 0.0f));
    EXPECT_FLOAT_EQ(f.received[1].Damage, 25.0f);
}

TEST(HitboxesTest, SwitchingTheGroupOffAndOnNeverForwardsAHitTwice) {
    HitboxesFixture f;
    f.group.SetEnabled(false);
    f.Zone(HumanoidBone::Chest).Hit(HitData({}, 10.0f, 0.0f));
    EXPECT_TRUE(f.received.empty()) << "an inactive group forwards nothing";
    // The group has now been enabled three times, counting its start. If disabling left the old
    // subscriptions behind, the single hit below would arrive three times.
    f.group.SetEnabled(true);
    f.group.SetEnabled(false);
    f.group.SetEnabled(true);
    f.Zone(HumanoidBone::Chest).Hit(HitData({}, 10.0f, 0.0f));
    EXPECT_EQ(f.received.size(), 1u);
}

TEST(HitboxesTest, AZoneListedTwiceOrDestroyedIsForwardedOnceOrSkipped) {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    SceneObject& body = world.CreateObject("Body");
    SceneObject& arm = world.CreateObject("Arm", &body);
    arm.AddComponent<SphereCollider>(0.1f);
    Hitbox& armZone = arm.AddComponent<Hitbox>();
    SceneObject& leg = world.CreateObject("Leg", &body);
    leg.AddComponent<SphereCollider>(0.1f);
    Hitbox& legZone = leg.AddComponent<Hitbox>();
    SceneObject& unlisted = world.CreateObject("Unlisted", &body);
    unlisted.AddComponent<SphereCollider>(0.1f);
    Hitbox& unlistedZone = unlisted.AddComponent<Hitbox>();

    Hitboxes& group = body.AddComponent<Hitboxes>([&] {
        Hitboxes authored;
        // Four entries hold two usable zones: the repeated arm counts once and the null is
        // dropped. The child left out of the list must stay out, since a given list replaces the
        // search through the children.
        authored._hitboxes = {armZone, armZone, nullptr, legZone};
        return authored;
    }());
    int hits = 0;
    group.OnHit.Add([&hits](const HitData&) { ++hits; });
    EXPECT_EQ(group.Zones().size(), 2u) << "the authored list is used as given, less repeats and gaps";

    // The arm's hit counts once despite its two entries, and the unlisted zone's hit does not
    // count, which leaves one.
    armZone.Hit(HitData({}, 1.0f, 0.0f));
    unlistedZone.Hit(HitData({}, 1.0f, 0.0f));
    EXPECT_EQ(hits, 1);

    world.Destroy(leg);
    world.StepFixed(1);
    group.SetIsEnabled(false);  // the destroyed zone is passed over
    EXPECT_FALSE(armZone.IsEnabled());
    // A zone that is switched off still passes on a hit handed to it directly, so the count goes
    // from one to two.
    armZone.Hit(HitData({}, 1.0f, 0.0f));
    EXPECT_EQ(hits, 2);
}

TEST(HitboxesTest, TheFirstRequestToSwitchTheZonesOffSwitchesThemOff) {
    HitboxesFixture f;
    // The group reports itself enabled without having been asked before, and this first request
    // must still reach the zones rather than be lost as no change.
    f.group.SetIsEnabled(false);
    EXPECT_FALSE(f.group.IsEnabled());
    for (HumanoidBone bone : ZONE_BONES) {
        SCOPED_TRACE(HumanoidSkeleton::Name(bone));
        EXPECT_FALSE(f.Zone(bone).IsEnabled());
        EXPECT_FALSE(f.Zone(bone).Owner().GetComponent<Collider>()->IsTrigger())
            << "the dead body's limbs are solid";
    }
    f.group.SetIsEnabled(true);
    for (HumanoidBone bone : ZONE_BONES) {
        EXPECT_TRUE(f.Zone(bone).Owner().GetComponent<Collider>()->IsTrigger());
    }
    // A zone switched on its own is brought back in step by the next request.
    f.Zone(HumanoidBone::Head).SetIsEnabled(false);
    // The group is already on at this point, so comparing the request with its own flag would
    // leave the head off. The request has to be applied to the zones again.
    f.group.SetIsEnabled(true);
    EXPECT_TRUE(f.Zone(HumanoidBone::Head).IsEnabled());

    f.group.SetIgnoreObstacles(true);
    for (HumanoidBone bone : ZONE_BONES) EXPECT_TRUE(f.Zone(bone).IgnoreObstacle);
    f.group.SetIgnoreObstacles(false);
    for (HumanoidBone bone : ZONE_BONES) EXPECT_FALSE(f.Zone(bone).IgnoreObstacle);
}

TEST(HitboxesTest, ACopyOfALiveBodyForwardsItsOwnHitsOnceAndTheOriginalNone) {
    HitboxesFixture f;
    // Copied from the live diver rather than the template, so its group is one that already has
    // subscriptions and a listener.
    SceneObject& twin = *f.world.Instantiate(f.diver);
    Hitboxes& twinGroup = *twin.GetComponent<Hitboxes>();
    twinGroup.OnHit.Clear();  // the copy took the original's listener along; the twin gets its own
    int twinHits = 0;
    twinGroup.OnHit.Add([&twinHits](const HitData&) { ++twinHits; });

    twin.FindChild(HumanoidSkeleton::Path(HumanoidBone::Chest))
        ->GetComponent<Hitbox>()
        ->Hit(HitData({}, 5.0f, 0.0f));
    EXPECT_EQ(twinHits, 1);
    // Holds because the twin's zones report to the twin's group. Had they stayed tied to the
    // original group, its listener would have recorded the hit.
    EXPECT_TRUE(f.received.empty()) << "the original body was not hit";
}

TEST(HitboxesTest, AnObstaclePlaneKillsThroughEveryTouchingZoneUnlessObstaclesAreIgnored) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoring obstacles" : "taking obstacles");
        HitboxesFixture f;
        SceneObject& plane = f.world.CreateObject("Obstacle");
        plane.SetTag(std::string(freefall::OBSTACLE_TAG));
        plane.GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
        plane.AddComponent<BoxCollider>(Vector3{8.0f, 0.1f, 8.0f});
        f.group.SetIgnoreObstacles(ignore);
        // The plane waits at -20 for the first steps, so the contact begins with the move below
        // and not with the setup.
        f.world.StepFixed(3);

        // The plane sweeps up to the hips: the legs and the hips touch it, the chest and head do not.
        const float hipsHeight = f.Zone(HumanoidBone::Hips).GetTransform().Position().y;
        // The zones have a radius of 0.12, so a plane 0.1 under the hips' centre cuts into the
        // hips' sphere.
        plane.GetTransform().SetPosition({0.0f, hipsHeight - 0.1f, 0.0f});
        f.world.StepFixed(20);
        if (ignore) {
            EXPECT_TRUE(f.received.empty());
            continue;
        }
        ASSERT_GE(f.received.size(), 1u);
        for (const HitData& hit : f.received) {
            EXPECT_FLOAT_EQ(hit.Damage, freefall::OBSTACLE_DAMAGE);
            EXPECT_EQ(hit.Position, plane.GetTransform().Position());
        }
        // Three is the hips and the two upper legs. The plane stays in contact over 20 steps, so a
        // report per step would run far past that.
        EXPECT_LE(f.received.size(), 3u) << "each touching zone reports its contact once";
    }
}

}  // namespace
