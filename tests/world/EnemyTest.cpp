// The enemy's life: grow-in, homing and its one strike, damage and death
// counted as a kill, vanishing only once no camera sees the corpse, and a clean
// new life on reuse.
#include <gtest/gtest.h>

#include "tests/world/EnemyFixture.h"

using namespace engine;
using freefall::Enemy;
using freefall::HitData;

namespace {

class EnemyTest : public world_test::EnemyFixture {};

// Health starts at 100. 60 and 60 leaves 40 and then stops at zero instead of -20; 30 and 30
// leaves 40; exactly 100 already kills. When the first hit kills, the second lands on a corpse and
// must not count again.
TEST_F(EnemyTest, HitsLowerHealthToZeroAndOnlyTheKillingOneKills) {
    struct Case {
        float first, second;
        bool deadAfterFirst, deadAfterSecond;
        float health;
    };
    for (const Case& c : {Case{60.0f, 60.0f, false, true, 0.0f}, Case{1000.0f, 10.0f, true, true, 0.0f},
                          Case{30.0f, 30.0f, false, false, 40.0f}, Case{100.0f, 0.0f, true, true, 0.0f}}) {
        Enemy& enemy = Spawn({0.0f, -20.0f, 0.0f});
        // The level outlives each case, so kills are compared with the count before it and not
        // with zero.
        const int kills = level.Kills;
        int deaths = 0;
        // The listener refers to a counter local to this case. ForceDestruction() at the end of
        // the loop drops death listeners, so the next case, which may get the same object, cannot
        // call one whose counter is gone.
        enemy.OnDeath.Add([&](Enemy&) { ++deaths; });
        // Through the hitboxes, as a shot arrives.
        enemy._hitboxes->OnHit.Invoke(HitData({0.0f, -19.0f, 0.0f}, c.first, 1.0f));
        EXPECT_EQ(enemy.IsDead(), c.deadAfterFirst) << c.first;
        // The event is raised directly, so it arrives even when the first hit has already disabled
        // the hitboxes. That is how a corpse can still record its last hit.
        enemy._hitboxes->OnHit.Invoke(HitData({0.0f, -18.0f, 0.0f}, c.second, 1.0f));
        EXPECT_EQ(enemy.IsDead(), c.deadAfterSecond) << c.first << " then " << c.second;
        EXPECT_EQ(enemy.Health(), c.health);
        EXPECT_EQ(deaths, c.deadAfterSecond ? 1 : 0);
        EXPECT_EQ(level.Kills, kills + (c.deadAfterSecond ? 1 : 0));
        EXPECT_EQ(enemy.LastHit().Position.y, -18.0f) << "a hit on a corpse is still kept";
        if (enemy.IsDead()) {
            // Death turns off the hitboxes and lets physics take the body, which is why a corpse
            // drifts.
            EXPECT_FALSE(enemy._hitboxes->IsEnabled());
            EXPECT_FALSE(enemy.GetComponent<Rigidbody>()->IsKinematic());
        }
        enemy.ForceDestruction();
    }
}

// The visual starts at nothing, is half size at 1.25 s and full by 2.55 s. The last check is
// exact, so growth must finish on precisely one and not on the last value it happened to reach.
TEST_F(EnemyTest, ItGrowsInOverScaleInTime) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    Transform& visual = enemy._scaleTransform->GetTransform();
    EXPECT_EQ(visual.LocalScale(), Vec3::Zero);
    StepSeconds(1.25);
    EXPECT_NEAR(visual.LocalScale().x, 0.5f, 0.02f);
    StepSeconds(1.3);
    EXPECT_EQ(visual.LocalScale(), Vec3::One);
}

TEST_F(EnemyTest, ItHomesInAtItsDrawnSpeedStrikesOnceAndKeepsHoming) {
    freefall::Enemy& templateEnemy = *enemyTemplate.GetComponent<Enemy>();
    // Equal bounds leave the random draw a single outcome, so distances can be worked out: 2 units
    // a second takes the enemy from -10 to -8 in the first second. They are set on the template so
    // that the copy starts with them.
    templateEnemy._gravityForceBounds = {2.0f, 2.0f};
    Enemy& enemy = Spawn({0.0f, -10.0f, 0.0f});
    EXPECT_EQ(enemy.GravityForce(), 2.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(enemy.GetTransform().Position().y, -8.0f, 0.05f);
    EXPECT_FALSE(enemy.HasAttacked());

    // Five seconds in all at 2 units a second cover the 10 units of the spawn distance, so the
    // strike has happened by now. The player's 1000 health drops to 900.
    StepSeconds(4.0);
    EXPECT_TRUE(enemy.HasAttacked());
    EXPECT_EQ(player.Health(), 900.0f) << "one strike of 100";
    // Three more seconds at close quarters show that contact alone does not bring a second strike.
    StepSeconds(3.0);
    EXPECT_EQ(player.Health(), 900.0f);
    EXPECT_LT(SqrMagnitude(enemy.MidPosition() - player.MidPosition()), 0.01f) << "still closing in";
}

// The fixture leaves the speed bounds untouched at zero. The comparison is exact, so even a slight
// drift would fail.
TEST_F(EnemyTest, WithItsSpeedBoundsAtZeroItStaysPut) {
    Enemy& enemy = Spawn({0.0f, -10.0f, 0.0f});
    StepSeconds(2.0);
    EXPECT_EQ(enemy.GetTransform().Position(), (Vector3{0.0f, -10.0f, 0.0f}));
}

TEST_F(EnemyTest, ItCountsAsVisibleOnScreenAndCloserThanTwoHundredUnits) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    // Waits out the growth, so the renderer has its full size before distances are judged.
    StepSeconds(2.6);
    struct Case {
        float distance;
        bool visible;
    };
    // The limit itself is outside: 199 counts as visible, 200 does not.
    for (const Case& c : {Case{150.0f, true}, Case{199.0f, true}, Case{200.0f, false}, Case{300.0f, false}}) {
        LookAt(enemy.GetTransform().Position(), c.distance);
        // A frame passes between moving the camera and asking, so that the answer belongs to the
        // new view.
        world.StepFixed(1);
        EXPECT_EQ(enemy.IsVisible(), c.visible) << c.distance;
    }
}

// The camera starts out looking away, so the first look at 5 s already finds the corpse unseen and
// the three seconds after it end at 8 s. The test checks both sides of that moment, at 7.9 s and
// 8.1 s.
TEST_F(EnemyTest, AnUnseenCorpseGoesBackToThePoolEightSecondsAfterDeath) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    int destructions = 0;
    enemy.OnDestruction.Add([&](Enemy&) { ++destructions; });
    enemy.Hit(HitData({}, 500.0f, 0.0f));
    const double died = Now();
    StepSeconds(died + 7.9 - Now());
    EXPECT_TRUE(enemy.Owner().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(enemy.Owner().ActiveSelf());
    EXPECT_EQ(destructions, 1);
    // The copy must have moved from the pool's living list to its spare ones, not merely been
    // switched off.
    EXPECT_EQ(Enemies().Alive.size(), 0u);
    EXPECT_EQ(Enemies().Destroyed.Count(), 1u);
}

// Two conditions have to be met in turn. The first unseen look comes at 10 s and starts the
// three-second wait; at 13 s the corpse is seen again, so the looks go on and the one at 14 s
// releases it.
TEST_F(EnemyTest, ASeenCorpseWaitsForAnUnseenLookThenThreeSecondsAndAnotherUnseenLook) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    StepSeconds(2.6);
    enemy.Hit(HitData({}, 500.0f, 0.0f));
    const double died = Now();
    // The camera follows the drifting corpse while it is meant to be seen.
    const auto watchUntil = [&](double until, bool watched) {
        // Game time is a sum of many small fractions, and the tiny margin keeps a rounding error
        // from adding one more frame. Times count from the death, not from the start of the world.
        while (Now() < died + until - 1e-6) {
            if (watched) {
                // The corpse moves freely, so the camera is placed anew each frame. Twenty units
                // is well inside the visibility limit.
                LookAt(enemy.GetTransform().Position(), 20.0f);
            } else {
                LookAway();
            }
            world.StepFixed(1);
        }
    };
    // Seen until 9.5 s: the looks at 5..9 s find it, the one at 10 s does not.
    watchUntil(9.5, true);
    watchUntil(10.5, false);
    EXPECT_TRUE(enemy.Owner().ActiveSelf());
    // Seen again when the three seconds are up: the next unseen look, at 14 s, lets it go.
    watchUntil(13.5, true);
    watchUntil(13.9, false);
    EXPECT_TRUE(enemy.Owner().ActiveSelf());
    watchUntil(14.1, false);
    EXPECT_FALSE(enemy.Owner().ActiveSelf());
}

TEST_F(EnemyTest, ForceDestructionHandsItBackOnceAndDropsItsDeathListeners) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    int deaths = 0;
    int destructions = 0;
    enemy.OnDeath.Add([&](Enemy&) { ++deaths; });
    enemy.OnDestruction.Add([&](Enemy&) { ++destructions; });
    enemy.ForceDestruction();
    // The second call must do nothing. If the copy went back twice, the pool could hand the same
    // object to two users.
    enemy.ForceDestruction();
    EXPECT_EQ(destructions, 1);
    EXPECT_EQ(Enemies().Destroyed.Count(), 1u);

    // The next life starts whole, and a death there calls none of the old
    // listeners.
    Enemy& again = Spawn({0.0f, -50.0f, 0.0f});
    // Asserted, not just expected, because the checks below say something about reuse only if this
    // is the same object.
    ASSERT_EQ(&again, &enemy);
    EXPECT_EQ(again.Health(), 100.0f);
    EXPECT_FALSE(again.IsDead());
    EXPECT_TRUE(again._hitboxes->IsEnabled());
    again.Hit(HitData({}, 100.0f, 0.0f));
    EXPECT_EQ(deaths, 0);
}

// The first life dies at 0 s and would vanish at 8 s. It is cleared at 2 s and reused, then
// watched until 12 s on the same clock, so a leftover timer from the first life would have fired
// by then and taken the new enemy away.
TEST_F(EnemyTest, AReusedCopyIsNotTakenBackByItsPreviousLifesVanishing) {
    Enemy& enemy = Spawn({0.0f, -50.0f, 0.0f});
    enemy.Hit(HitData({}, 500.0f, 0.0f));
    StepSeconds(2.0);
    // Cleared early, as at the camera's blind moment, and handed out again at
    // once.
    enemy.ForceDestruction();
    Enemy& again = Spawn({0.0f, -50.0f, 0.0f});
    ASSERT_EQ(&again, &enemy);
    StepSeconds(10.0);
    EXPECT_TRUE(again.Owner().ActiveSelf());
    EXPECT_FALSE(again.IsDead());
}

// At 1 unit a second the enemy would reach -29 in the first second. Paused it stays at exactly
// -30, and after resuming it needs the full second again, so paused time is not caught up.
TEST_F(EnemyTest, PauseHoldsItInPlaceUntilResumedButACorpseIgnoresBoth) {
    enemyTemplate.GetComponent<Enemy>()->_gravityForceBounds = {1.0f, 1.0f};
    Enemy& enemy = Spawn({0.0f, -30.0f, 0.0f});
    enemy.Pause();
    StepSeconds(1.0);
    EXPECT_EQ(enemy.GetTransform().Position().y, -30.0f);
    enemy.Resume();
    StepSeconds(1.0);
    EXPECT_NEAR(enemy.GetTransform().Position().y, -29.0f, 0.05f);
    enemy.Hit(HitData({}, 500.0f, 0.0f));
    enemy.Pause();
    EXPECT_FALSE(enemy.IsPaused());
}

// A unit vector has x between -1 and 1, and the push adds 1 to 2, so x ends up between 0 and 3.
// What remains once x is removed belongs to the unit vector and cannot be longer than 1. The draw
// is random, so it is repeated 200 times with a small allowance for rounding.
TEST(EnemyDeadForce, IsAUnitVectorPushedOneToTwoUnitsAlongPlusX) {
    for (int i = 0; i < 200; ++i) {
        const Vector3 force = Enemy::GetDeadForce();
        EXPECT_GE(force.x, 0.0f - 1e-5f);
        EXPECT_LE(force.x, 3.0f + 1e-5f);
        const Vector3 random = force - Vec3::Right * force.x;
        EXPECT_LE(SqrMagnitude(random), 1.0f + 1e-4f);
    }
}

}  // namespace
