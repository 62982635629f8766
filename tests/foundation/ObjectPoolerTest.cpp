// The shared instance pool: holder names, queue order, delayed and repeated returns.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "foundation/ObjectPooler.h"

using namespace engine;
using VelmoraTools::ObjectPooler;

namespace {

class Marker : public Component {};

// The pooler is reached through a static instance, so the destructor removes its object between
// tests. The destructor body runs before the members go, while the world can still carry out the
// destruction in one step.
struct ObjectPoolerFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 0.1}};
    SceneObject& prefab = world.CreateTemplate("Bullet");
    Marker& marker = prefab.AddComponent<Marker>();
    ~ObjectPoolerFixture() {
        world.Destroy(ObjectPooler::Instance()->Owner());
        world.StepFixed(1);
    }
};

}  // namespace

TEST(ObjectPoolerTest, SetPoolSizeFillsANewPoolOnceOnly) {
    ObjectPoolerFixture f;
    ObjectPooler::SetPoolSize(f.prefab, 5);
    SceneObject* holder = ObjectPooler::Holder(f.prefab);
    ASSERT_NE(holder, nullptr);
    // The bracketed number counts the instances made for the prefab, idle or in use, as the reuse
    // test shows by keeping [3] throughout.
    EXPECT_EQ(holder->Name(), "[5] Bullet");
    EXPECT_EQ(holder->Parent()->Name(), "PoolParty (Singleton)");
    ASSERT_EQ(holder->ChildCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(holder->Child(i)->ActiveSelf());
    // The size counts only when the pool is new: asking for 10 later leaves the five instances as
    // they are.
    ObjectPooler::SetPoolSize(f.prefab, 10);
    EXPECT_EQ(holder->ChildCount(), 5u);
    EXPECT_EQ(ObjectPooler::IdleCount(f.prefab), 5u);
}

TEST(ObjectPoolerTest, AReturnedInstanceIsHandedOutAgainAndTheCountStays) {
    ObjectPoolerFixture f;
    SceneObject& parent = f.world.CreateObject("Level");
    Marker* first = ObjectPooler::Instantiate(f.marker, Vector3(1, 2, 3), IDENTITY_ROTATION, &parent);
    Marker* second = ObjectPooler::Instantiate(f.marker, Vec3::Zero, IDENTITY_ROTATION, &parent);
    // A null parent puts the instance at the root of the scene, not under the holder.
    Marker* third = ObjectPooler::Instantiate(f.marker, Vec3::Zero, IDENTITY_ROTATION, nullptr);
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Owner().Parent(), &parent);
    EXPECT_EQ(third->Owner().Parent(), nullptr);
    EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 2, 3));
    SceneObject* holder = ObjectPooler::Holder(f.prefab);
    EXPECT_EQ(holder->Name(), "[3] Bullet");

    // A return switches the instance off and moves it from the level back under its holder, while
    // the other two stay in use.
    ObjectPooler::Destroy(second);
    EXPECT_FALSE(second->Owner().ActiveSelf());
    EXPECT_EQ(second->Owner().Parent(), holder);
    // One instance is idle, so it is handed out instead of making a fourth. Three are in use again
    // and the name and high-water mark stay at 3.
    Marker* fourth = ObjectPooler::Instantiate(f.marker, Vec3::Zero, IDENTITY_ROTATION, &parent);
    EXPECT_EQ(fourth, second);
    EXPECT_EQ(holder->Name(), "[3] Bullet");
    EXPECT_EQ(ObjectPooler::InUseCount(f.prefab), 3u);
    EXPECT_EQ(ObjectPooler::HighWater(f.prefab), 3u);

    // Calls back the instances still in use, wherever they are parented: three in use become none,
    // and three idle.
    ObjectPooler::ReleasePoolObjects(f.prefab);
    EXPECT_EQ(ObjectPooler::InUseCount(f.prefab), 0u);
    EXPECT_EQ(ObjectPooler::IdleCount(f.prefab), 3u);
    EXPECT_EQ(ObjectPooler::HighWater(f.prefab), 3u) << "the mark is the most at once, not the number now";
}

TEST(ObjectPoolerTest, NullAndForeignObjectsAreLoggedAndAnIdleOneIsLeftAlone) {
    ObjectPoolerFixture f;
    LogCapture log;
    // The cast picks the SceneObject overload, since a bare nullptr has no type from which to
    // choose between object and component.
    ObjectPooler::Destroy(static_cast<SceneObject*>(nullptr));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "The object you want to destroy is null");

    SceneObject& stranger = f.world.CreateObject("Stranger");
    // An object the pool did not make cannot be queued, so it is logged and destroyed for real.
    ObjectPooler::Destroy(&stranger);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(stranger.IsDestroyRequested());

    Marker* bullet = ObjectPooler::Instantiate(f.marker);
    ObjectPooler::Destroy(bullet);
    ObjectPooler::Destroy(bullet);  // already idle: not destroyed, not queued twice
    // Gives a wrongly requested destruction the chance to happen before the count and the reuse
    // are checked.
    f.world.StepFixed(1);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(ObjectPooler::IdleCount(f.prefab), 1u);
    EXPECT_EQ(ObjectPooler::Instantiate(f.marker), bullet);
}

TEST(ObjectPoolerTest, ADelayedReturnWaitsGameSecondsAndANewOneReplacesIt) {
    ObjectPoolerFixture f;
    // At half speed a 0.1 second step advances game time by 0.05 seconds, so a delay of 1.0 takes
    // 20 steps.
    f.world.GetTime().SetTimeScale(0.5);
    Marker* bullet = ObjectPooler::Instantiate(f.marker);
    ObjectPooler::Destroy(bullet, 1.0);
    f.world.StepFixed(10);  // 0.5 game seconds
    EXPECT_TRUE(bullet->Owner().ActiveSelf());
    ObjectPooler::Destroy(bullet, 1.0);  // replaces the first: due 1 game second from now
    // 22 steps, or 1.1 game seconds, after the first request its due time has passed, yet the
    // instance is still on because the second request counts from step 10.
    f.world.StepFixed(12);
    EXPECT_TRUE(bullet->Owner().ActiveSelf());
    EXPECT_TRUE(ObjectPooler::HasPendingReturn(bullet->Owner()));
    // Now 22 steps have run since the second request, which is past its due time.
    f.world.StepFixed(10);
    EXPECT_FALSE(bullet->Owner().ActiveSelf());
    EXPECT_FALSE(ObjectPooler::HasPendingReturn(bullet->Owner()));
    EXPECT_EQ(ObjectPooler::IdleCount(f.prefab), 1u);

    // A return by hand cancels the pending one.
    Marker* again = ObjectPooler::Instantiate(f.marker);
    ObjectPooler::Destroy(again, 0.2);
    ObjectPooler::Destroy(again);
    EXPECT_FALSE(ObjectPooler::HasPendingReturn(again->Owner()));
    EXPECT_EQ(ObjectPooler::Instantiate(f.marker), again);
    // 20 steps are 1.0 game second, well past the cancelled 0.2, so a leftover return would switch
    // off the instance now in its second use.
    f.world.StepFixed(20);
    EXPECT_TRUE(again->Owner().ActiveSelf());
}

TEST(ObjectPoolerTest, InstancesDestroyedElsewhereAreNeverHandedOut) {
    ObjectPoolerFixture f;
    ObjectPooler::SetPoolSize(f.prefab, 2);
    SceneObject* holder = ObjectPooler::Holder(f.prefab);
    // Destroys one of the two queued instances behind the pooler's back. The next request must
    // skip it and take the other, which leaves none idle.
    f.world.Destroy(*holder->Child(0));
    f.world.StepFixed(1);
    Marker* bullet = ObjectPooler::Instantiate(f.marker);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->IsDestroyRequested());
    EXPECT_EQ(ObjectPooler::IdleCount(f.prefab), 0u);
}
