// The obstacle spawner: elements spawned in order at the start delay plus the delays
// before them, each from its type's template; stopping, leaving planes in the sky, and a
// new run taking back what the last one left out. Pool counts show nothing leaks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/world/ObstacleFixture.h"
#include "world/ObstacleSpawner.h"

using namespace engine;
using freefall::ObstacleSpawner;

namespace {

// Steps a world through runs of the obstacle spawner and watches two places: the spawner's list of
// planes that are out, and the pool's alive and queued copies for each template. A test hands over
// a phase, calls Play with a start delay, steps to a time counted from that call, and checks both.
// A plane leaves the list as its copy goes back to the queue, so the two together show whether a
// copy was lost or returned twice. The times fit a flight of a little over 2.9 seconds.
class ObstacleSpawnerTest : public world_test::ObstacleFixture {
protected:
    SceneObject& jet = MakePlaneTemplate("Jet");
    SceneObject& military = MakePlaneTemplate("Military");
    SceneObject& chopper = MakePlaneTemplate("Chopper");
    // Must stay below the three templates: members are initialised in declaration order, and
    // MakeSpawner takes the templates' addresses.
    ObstacleSpawner& spawner = MakeSpawner();

    ObstacleSpawner& MakeSpawner() {
        ObstacleSpawner& made = world.CreateObject("Obstacles").AddComponent<ObstacleSpawner>();
        made._planeTemplates = {&jet, &military, &chopper};
        return made;
    }
    // Replaces the spawner's settings with a new phase but does not start it; the test calls Play
    // itself.
    void SetPhase(std::vector<Element> elements) {
        auto phase = std::make_shared<freefall::FreeFallingPhase>();
        phase->SetElements(std::move(elements));
        spawner.SetSettings(std::move(phase));
    }
    // Makes one jet per delay, all at the origin. A delay counts after its own element: {0.5, 5.0}
    // brings the second jet 0.5 s after the first, then keeps the run playing 5 s more. An empty
    // list gives a phase without elements.
    void SetJets(std::vector<float> delays) {
        std::vector<Element> elements;
        for (float delay : delays)
            elements.push_back(MakeElement(EObstacleType::Jet, Vector3{0.0f}, Vector3{0.0f}, delay));
        SetPhase(std::move(elements));
    }
    // The pool has no entry for a template before its first copy is made, so a missing entry
    // counts as zero.
    size_t Alive(const SceneObject& original) const {
        const freefall::Pool::PoolData* data = pool.FindPool(original);
        return data != nullptr ? data->Alive.size() : 0u;
    }
    // Counts the copies that were handed back and wait for reuse, again zero while the template
    // has no entry.
    size_t Queued(const SceneObject& original) const {
        const freefall::Pool::PoolData* data = pool.FindPool(original);
        return data != nullptr ? data->Destroyed.Count() : 0u;
    }
    size_t AliveTotal() const { return Alive(jet) + Alive(military) + Alive(chopper); }
};

TEST_F(ObstacleSpawnerTest, ElementsComeAtTheStartDelayPlusTheDelaysBeforeThemEachFromItsTemplate) {
    SetPhase(
        {MakeElement(EObstacleType::Jet, Vector3{1.0f, 0.0f, 2.0f}, Vector3{0.0f}, 0.5f),
         MakeElement(EObstacleType::Military, Vector3{-3.0f, 0.0f, 0.0f}, Vector3{0.0f, 90.0f, 0.0f}, 1.0f),
         MakeElement(EObstacleType::Chopper, Vector3{0.0f, 0.0f, 4.0f}, Vector3{0.0f}, 2.0f)});
    const double start = Now();
    spawner.Play(2.0f);

    std::vector<double> spawnedAt;
    double stoppedAt = -1.0;
    // The run should end at 5.5 s; going on to 6.5 would also catch a late extra spawn.
    while (Now() < start + 6.5) {
        // Planes out and copies queued are summed so that a plane going home in the same step
        // cannot hide a spawn. This works because each template is used once: a reused copy would
        // leave the sum unchanged.
        const size_t before =
            spawner.CurrentPlanes().size() + Queued(jet) + Queued(military) + Queued(chopper);
        const bool wasPlaying = spawner.IsPlaying();
        world.StepFixed(1);
        const size_t after =
            spawner.CurrentPlanes().size() + Queued(jet) + Queued(military) + Queued(chopper);
        for (size_t i = before; i < after; ++i) spawnedAt.push_back(Now() - start);
        if (wasPlaying && !spawner.IsPlaying()) stoppedAt = Now() - start;
    }
    ASSERT_EQ(spawnedAt.size(), 3u);
    // The start delay is 2.0, then 2.0 + 0.5 = 2.5, then 2.5 + 1.0 = 3.5. The last delay of 2.0
    // brings no plane but holds the run open until 5.5.
    const double expected[] = {2.0, 2.5, 3.5};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(spawnedAt[i], expected[i], 1.5 * FRAME) << "element " << i;
    EXPECT_NEAR(stoppedAt, 5.5, 1.5 * FRAME) << "playing until the last element's delay has run out";

    // Every plane has flown its course and is back: one copy per template, none left out.
    StepUntil(start + 7.0);
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_EQ(AliveTotal(), 0u);
    EXPECT_EQ(Queued(jet), 1u);
    EXPECT_EQ(Queued(military), 1u);
    EXPECT_EQ(Queued(chopper), 1u);
}

TEST_F(ObstacleSpawnerTest, APhaseWithNothingToSpawnPlaysForTheStartDelayOnly) {
    // Both cases run on the same spawner, so the second also shows that null settings replace the
    // phase set before.
    for (const bool withPhase : {true, false}) {
        if (withPhase) {
            SetJets({});
        } else {
            spawner.SetSettings(nullptr);
        }
        const double start = Now();
        spawner.Play(2.0f);
        StepUntil(start + 1.9);
        EXPECT_TRUE(spawner.IsPlaying()) << "with phase: " << withPhase;
        StepUntil(start + 2.1);
        EXPECT_FALSE(spawner.IsPlaying()) << "with phase: " << withPhase;
        // A missing entry says more than a count of zero: no copy was ever made.
        EXPECT_EQ(pool.FindPool(jet), nullptr) << "nothing spawned";
    }
}

TEST_F(ObstacleSpawnerTest, PlayTakesBackThePlanesStillOutAndStartsOverAfterTheDelay) {
    SetJets({0.5f, 0.5f});
    const double start = Now();
    spawner.Play(2.0f);
    // The jets come at 2.0 and 2.5, and the run lasts until 3.0, so the second Play interrupts a
    // run that is still going.
    StepUntil(start + 2.6);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 2u);
    // The addresses stay good after the planes are taken back, because the pool switches copies
    // off and keeps them for reuse.
    std::vector<SceneObject*> first;
    for (const auto& plane : spawner.CurrentPlanes()) first.push_back(&plane->Owner());

    const double again = Now();
    spawner.Play(2.0f);
    // No step lies between Play and these checks: the planes must be back before Play returns.
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_EQ(Alive(jet), 0u);
    EXPECT_EQ(Queued(jet), 2u);
    for (SceneObject* copy : first) EXPECT_FALSE(copy->ActiveSelf());

    StepUntil(again + 1.9);
    EXPECT_EQ(Alive(jet), 0u) << "nothing before the start delay";
    // Only the first jet is due by now; the second follows at 2.5.
    StepUntil(again + 2.1);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 1u);
    SceneObject& reused = spawner.CurrentPlanes()[0]->Owner();
    EXPECT_EQ(&reused, first[0]) << "the pool hands the oldest copy out again";

    // The taken-back lives are over: the new plane flies its whole course.
    StepUntil(again + 2.0 + 2.9);
    // The first life of this copy began about 0.6 s before the second Play. Had it kept running,
    // it would have ended the new flight long before this moment.
    EXPECT_TRUE(reused.ActiveSelf());
    StepUntil(again + 7.0);
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_EQ(Alive(jet), 0u);
    // Still two copies after four spawns, so the second run made no new ones.
    EXPECT_EQ(Queued(jet), 2u);
}

TEST_F(ObstacleSpawnerTest, StopEndsTheSpawningAndLetsThePlanesInFlightFinish) {
    spawner.Stop();
    EXPECT_FALSE(spawner.IsPlaying()) << "stopping an idle spawner changes nothing";

    SetJets({1.0f, 1.0f, 1.0f});
    const double start = Now();
    spawner.Play(0.5f);
    // The jets are due at 0.5, 1.5 and 2.5; stopping at 1.0 leaves one in flight and two
    // unspawned.
    StepUntil(start + 1.0);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 1u);
    spawner.Stop();
    EXPECT_FALSE(spawner.IsPlaying());
    // Both cancelled spawn times have passed, while the first jet, 2.5 s into its flight, is still
    // out.
    StepUntil(start + 3.0);
    EXPECT_EQ(spawner.CurrentPlanes().size(), 1u) << "no element after the stop";
    StepUntil(start + 4.2);
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_EQ(Alive(jet), 0u);
    EXPECT_EQ(Queued(jet), 1u);
}

TEST_F(ObstacleSpawnerTest, StoppingWithoutPausingLeavesThePlanesInTheSkyUntilTheNextRun) {
    // The long delay keeps the run playing after its only jet has come out, so the stop at 1.0
    // meets a running spawner.
    SetJets({5.0f});
    const double start = Now();
    spawner.Play(0.0f);
    StepUntil(start + 1.0);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 1u);
    SceneObject& copy = spawner.CurrentPlanes()[0]->Owner();
    spawner.StopWithoutPausing();
    EXPECT_FALSE(spawner.IsPlaying());

    // Far longer than a flight takes; after an ordinary Stop the copy would be back in the pool by
    // now.
    StepUntil(start + 5.0);
    EXPECT_TRUE(copy.ActiveSelf()) << "it finished its exit and stays there";
    EXPECT_FALSE(PlaneOf(copy).IsFlying());
    EXPECT_GT(copy.GetTransform().Position().y, 20.0f);
    EXPECT_EQ(spawner.CurrentPlanes().size(), 1u);
    EXPECT_EQ(Alive(jet), 1u);

    // The next run takes it back; handed out again, it no longer stays in the sky.
    const double again = Now();
    spawner.Play(0.0f);
    // Play returns the leftover copy at once, before the new run spawns anything.
    EXPECT_EQ(Queued(jet), 1u);
    StepUntil(again + 0.1);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 1u);
    EXPECT_EQ(&spawner.CurrentPlanes()[0]->Owner(), &copy);
    EXPECT_FALSE(PlaneOf(copy).NoDestruction);
    // Time for one whole flight, after which the reused copy must go back like any other.
    StepUntil(again + 3.3);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_EQ(Alive(jet), 0u);
}

// The pool may outlive the level (one in the boot scene does): the level going away must
// not leave planes hanging in the next attempt's sky.
TEST_F(ObstacleSpawnerTest, GoingAwayWithItsLevelTakesBackThePlanesLeftInTheSky) {
    // The jets come at 0 and 0.5, so at 3.2 the first has finished its flight while the second is
    // still on its way. The level then goes away with one plane of each kind.
    SetJets({0.5f, 5.0f});
    const double start = Now();
    spawner.Play(0.0f);
    StepUntil(start + 0.6);
    ASSERT_EQ(spawner.CurrentPlanes().size(), 2u);
    SceneObject& left = spawner.CurrentPlanes()[0]->Owner();
    SceneObject& flying = spawner.CurrentPlanes()[1]->Owner();
    StepUntil(start + 1.0);
    spawner.StopWithoutPausing();
    StepUntil(start + 3.2);
    ASSERT_TRUE(left.ActiveSelf());
    ASSERT_FALSE(PlaneOf(left).IsFlying()) << "the first has finished its exit and stays";
    ASSERT_TRUE(PlaneOf(flying).IsFlying());

    // Switching off the spawner's object must take both planes back within the call, the resting
    // one and the flying one.
    spawner.Owner().SetActive(false);
    EXPECT_TRUE(spawner.CurrentPlanes().empty());
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_FALSE(flying.ActiveSelf());
    EXPECT_EQ(Alive(jet), 0u);
    EXPECT_EQ(Queued(jet), 2u);
    // The second jet's flight would have ended by now; if that end still ran, it could queue the
    // copy a second time.
    StepUntil(start + 6.0);
    EXPECT_EQ(Queued(jet), 2u) << "handed back once";
}

}  // namespace

TEST_F(ObstacleSpawnerTest, APlaneComesOutBelowItsSpotNotAtTheDiversHeight) {
    // At its spot it would touch whoever stands there before its flight had even begun.
    SetPhase({MakeElement(EObstacleType::Jet, Vector3{1.0f, 0.0f, 2.0f}, Vector3{0.0f}, 1.0f)});
    spawner.Play(0.0f);
    // Stops at the first step that shows a plane, so its position is read before the flight has
    // carried it away. The limit of ten steps keeps a failed spawn from looping forever.
    for (int frame = 0; frame < 10 && spawner.CurrentPlanes().empty(); ++frame) world.StepFixed(1);
    ASSERT_FALSE(spawner.CurrentPlanes().empty());
    const freefall::ObstaclePlane* plane = spawner.CurrentPlanes().front().Get();
    ASSERT_NE(plane, nullptr);
    const Vector3 at = plane->GetTransform().Position();
    // The height comes from the template's start altitude, while x and z come from the element.
    EXPECT_FLOAT_EQ(at.y, jet.GetComponent<freefall::ObstaclePlane>()->_startAltitude);
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
}
