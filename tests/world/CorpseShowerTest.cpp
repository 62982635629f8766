// The corpse shower: one corpse per delay from the pool, thrown straight down, the rotator
// spinning only while it rains, and never two showers at once.
#include <gtest/gtest.h>

#include "ambient/Rotator.h"
#include "engine/Transform.h"
#include "tests/LogCapture.h"
#include "tests/world/RagdollFixture.h"
#include "world/CorpseShower.h"

using namespace engine;
using freefall::CorpseShower;

namespace {

// Checks that CorpseShower drops pooled corpses at a steady pace, keeps the rotator spinning only
// while it runs and replaces a running shower with a new one. The fixture wires a ball as corpse,
// two points and a rotator; tests start a shower with a count, step the world and count the pool's
// living copies.
class CorpseShowerTest : public world_test::RagdollFixture {
protected:
    SceneObject& corpse = MakeBall(world.CreateTemplate("Corpse"), false);
    SceneObject& left = world.CreateObject("Left");
    SceneObject& right = world.CreateObject("Right");
    freefall::Rotator& rotator = world.CreateObject("Sky").AddComponent<freefall::Rotator>();
    // Must stay below the corpse, points and rotator, because Make uses them and members are
    // initialized in order of declaration.
    CorpseShower& shower = Make();

    CorpseShower& Make() {
        left.GetTransform().SetPosition({-5.0f, 50.0f, 0.0f});
        right.GetTransform().SetPosition({5.0f, 50.0f, 0.0f});
        CorpseShower& made = world.CreateObject("Shower").AddComponent<CorpseShower>();
        made._corpseTemplates = {&corpse};
        made._points = {&left, &right};
        // Equal bounds fix the delay, so corpse n is due at n times 0.5 s.
        made._delayBounds = {0.5f, 0.5f};
        made._rotator = &rotator;
        return made;
    }
    size_t Dropped() const {
        // The pool has no entry for the template until one is used, which counts as nothing
        // dropped.
        const freefall::Pool::PoolData* corpses = pool.FindPool(corpse);
        return corpses != nullptr ? corpses->Alive.size() : 0u;
    }
};

TEST_F(CorpseShowerTest, SevenCorpsesFallOnePerDelayFromThePointsThenTheRotatorStops) {
    shower.PlayWithCount(7);
    EXPECT_TRUE(shower.IsPlaying());
    EXPECT_TRUE(rotator.IsSpinning());
    for (size_t dropped = 1; dropped <= 7; ++dropped) {
        StepSeconds(0.5);
        EXPECT_EQ(Dropped(), dropped) << "at " << Now() << " s";
    }
    world.StepFixed(2);
    EXPECT_FALSE(shower.IsPlaying());
    EXPECT_FALSE(rotator.IsSpinning());
    EXPECT_EQ(shower.Count(), 0);
    EXPECT_EQ(Dropped(), 7u);

    for (const Ref<SceneObject>& made : pool.FindPool(corpse)->Alive) {
        // Either point will do, as they differ only in the sign of x; an exact 5 also rules out
        // sideways drift.
        EXPECT_EQ(std::fabs(made->GetTransform().Position().x), 5.0f);
        // The first corpse has fallen for about 3 s and the last for two frames, yet both must
        // have the same speed.
        EXPECT_NEAR(made->GetComponent<Rigidbody>()->Velocity().y, -CorpseShower::GRAVITY_FORCE, 1e-3f);
    }
}

TEST_F(CorpseShowerTest, ANewShowerReplacesTheRunningOneInsteadOfRainingBeside) {
    shower.PlayWithCount(5);
    // The second shower starts at 0.55 s, so its first corpse is due at 1.05 s, exactly where the
    // next check stands.
    StepSeconds(0.55);
    ASSERT_EQ(Dropped(), 1u);
    shower.PlayWithCount(2);
    // A shower left running beside would drop its next corpse at 1 s as well.
    StepSeconds(0.5);
    EXPECT_EQ(Dropped(), 2u);
    StepSeconds(2.5);
    // One corpse from the first shower and two from the second; had both run to their end there
    // would be seven.
    EXPECT_EQ(Dropped(), 3u);
    EXPECT_FALSE(shower.IsPlaying());
    EXPECT_FALSE(rotator.IsSpinning());
}

TEST_F(CorpseShowerTest, NothingRainsWithoutALevelOrWithoutTemplates) {
    LogCapture log;
    shower.Play();
    EXPECT_FALSE(shower.IsPlaying());
    EXPECT_EQ(log.Warnings().size(), 1u);

    shower._corpseTemplates.clear();
    shower.PlayWithCount(2);
    // Two turns of 0.5 s end at 1 s: a skipped corpse still uses up its turn, so the shower
    // finishes.
    StepSeconds(1.5);
    EXPECT_EQ(Dropped(), 0u);
    EXPECT_EQ(log.Errors().size(), 2u) << "one line per corpse skipped";
    EXPECT_FALSE(shower.IsPlaying());
}

}  // namespace
