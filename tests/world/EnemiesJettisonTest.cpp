// The wave: drops evenly spaced along the stretch, 20 units below, the plane's
// flight, the switch once nothing of the wave is left alive or to come, and
// corpses cleared.
#include <gtest/gtest.h>

#include <memory>

#include "game/ShootPhase.h"
#include "tests/LogCapture.h"
#include "tests/world/EnemyFixture.h"
#include "world/EnemiesJettison.h"

using namespace engine;
using freefall::EnemiesJettison;
using freefall::Enemy;
using freefall::HitData;
using freefall::ShootPhase;

namespace {

// Checks how EnemiesJettison flies its plane along a line, drops a phase's enemies on the way and
// asks the level to switch once the wave is gone. The fixture builds the rig; Play starts a wave,
// which waits a second before the flight. A killed enemy moves from CurrentEnemies to
// CurrentCorpses, and drops still to come are counted by PendingDrops, so a wave is over only when
// nothing is alive or pending. Enemies come from a pool, whose Alive and Destroyed lists show what
// was handed back.
class EnemiesJettisonTest : public world_test::EnemyFixture {
protected:
    SceneObject& mid = world.CreateObject("Mid");
    // Must stay below mid, which MakeRig uses as soon as this member is initialized.
    EnemiesJettison& jettison = MakeRig();

    SceneObject& Point(const char* name, const Vector3& position) {
        SceneObject& object = world.CreateObject(name, &mid);
        object.GetTransform().SetPosition(position);
        return object;
    }
    EnemiesJettison& MakeRig() {
        EnemiesJettison& made = world.CreateObject("Jettison").AddComponent<EnemiesJettison>();
        made._mid = &mid;
        made._start = &Point("Start", {-30.0f, 20.0f, 10.0f});
        made._end = &Point("End", {30.0f, 20.0f, 10.0f});
        // Enemies drop only over the middle half of the flight, x from -15 to 15 out of -30 to 30,
        // so the plane is on its way before the first drop and flies on after the last.
        made._spawnStart = &Point("SpawnStart", {-15.0f, 20.0f, 10.0f});
        made._spawnEnd = &Point("SpawnEnd", {15.0f, 20.0f, 10.0f});
        made._plane = &Point("Plane", {0.0f, 0.0f, 0.0f});
        // The same template stands in all three places, so the tests don't depend on which enemy
        // type an element asks for.
        made._enemyTemplates = {&enemyTemplate, &enemyTemplate, &enemyTemplate};
        return made;
    }
    static std::shared_ptr<ShootPhase> Phase(int count, float duration = 15.0f) {
        auto phase = std::make_shared<ShootPhase>();
        phase->SetElements(std::vector<ShootPhase::ShootPhaseElement>(static_cast<size_t>(count)));
        phase->Duration = duration;
        return phase;
    }
    // Goes through Hit, so the enemy dies by its own path and the jettison hears of it, which an
    // edit of the lists would bypass.
    void Kill(const Ref<Enemy>& enemy) { enemy->Hit(HitData({}, 1000.0f, 0.0f)); }
};

TEST_F(EnemiesJettisonTest, DropPointsAreTheMidpointForOneAndBothEndsIncludedForMore) {
    std::vector<Vector3> points;
    const Vector3 from{0.0f, 0.0f, 0.0f};
    const Vector3 to{12.0f, 0.0f, 0.0f};
    struct Case {
        int count;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {6.0f}}, Case{2, {0.0f, 12.0f}}, Case{3, {0.0f, 6.0f, 12.0f}},
                          Case{5, {0.0f, 3.0f, 6.0f, 9.0f, 12.0f}}}) {
        // The gap is the length divided by count - 1: five points over 12 units lie 3 apart. One
        // point would divide by zero, so it gets the middle, 6. The same vector serves every case,
        // so the size check also catches points left from the case before.
        EnemiesJettison::DropPoints(from, to, c.count, points);
        ASSERT_EQ(points.size(), c.xs.size()) << c.count;
        for (size_t i = 0; i < points.size(); ++i) EXPECT_FLOAT_EQ(points[i].x, c.xs[i]) << c.count;
    }
}

TEST_F(EnemiesJettisonTest, AWaveOfThreeDropsAtTheStretchsStartMiddleAndEndTwentyUnitsBelow) {
    jettison.Play(Phase(3));
    world.StepFixed(1);
    const Vector3 from = jettison.SpawnStartPoint();
    const Vector3 to = jettison.SpawnEndPoint();
    EXPECT_LT(Distance(jettison._plane->GetTransform().Position(), jettison.StartPoint()), 1e-3f);
    // With the single frame above this is still under the first second, in which nothing may drop.
    StepSeconds(0.9);
    EXPECT_TRUE(jettison.CurrentEnemies().empty()) << "the plane waits a second";
    StepSeconds(3.2);
    ASSERT_EQ(jettison.CurrentEnemies().size(), 3u);
    const Vector3 expected[] = {from, (from + to) * 0.5f, to};
    for (size_t i = 0; i < 3; ++i) {
        const Vector3 at = jettison.CurrentEnemies()[i]->GetTransform().Position();
        // The height must match exactly even for the first enemy, dropped over two seconds
        // earlier, while the check below allows about one unit of sideways movement.
        EXPECT_FLOAT_EQ(at.y, expected[i].y - 20.0f);
        EXPECT_LT(Distance({at.x, 0.0f, at.z}, {expected[i].x, 0.0f, expected[i].z}), 1.0f + 0.05f) << i;
    }
    EXPECT_LT(Distance(jettison._plane->GetTransform().Position(), jettison.EndPoint()), 1e-3f);
    // At the end of its flight the plane is shrunk to nothing.
    EXPECT_EQ(jettison._plane->GetTransform().LocalScale(), Vec3::Zero);
    EXPECT_EQ(jettison.PendingDrops(), 0);
}

TEST_F(EnemiesJettisonTest, AnEmptyWaveAsksForTheSwitchOneSecondPlusItsDurationAfterPlay) {
    level._switchOnAllEnemiesDied = true;
    jettison.Play(Phase(0, 2.0f));
    // With no enemy to kill, the switch is due at 1 s of waiting plus the 2 s duration; the checks
    // stand at 2.9 and 3.1 s.
    StepSeconds(2.9);
    EXPECT_FALSE(level.IsSwitchPending());
    StepSeconds(0.2);
    EXPECT_TRUE(level.IsSwitchPending());
}

TEST_F(EnemiesJettisonTest, TheWaveIsClearedOnlyOnceEveryDropIsMadeAndDead) {
    level._switchOnAllEnemiesDied = true;
    jettison.Play(Phase(3));
    // 1.8 s is long enough for the first drop and too short for the second, which gives a moment
    // with nobody alive but two still to come.
    StepSeconds(1.0 + 0.8);
    ASSERT_EQ(jettison.CurrentEnemies().size(), 1u);
    Kill(jettison.CurrentEnemies()[0]);
    EXPECT_TRUE(jettison.CurrentEnemies().empty());
    EXPECT_EQ(jettison.PendingDrops(), 2);
    EXPECT_FALSE(level.IsSwitchPending()) << "two drops are still to come";

    StepSeconds(2.5);
    ASSERT_EQ(jettison.CurrentEnemies().size(), 2u);
    // Killing the first in the list moves the other one up to index 0, so the same index works
    // twice.
    Kill(jettison.CurrentEnemies()[0]);
    EXPECT_FALSE(level.IsSwitchPending());
    Kill(jettison.CurrentEnemies()[0]);
    EXPECT_TRUE(level.IsSwitchPending());
    EXPECT_EQ(jettison.CurrentCorpses().size(), 3u);
}

TEST_F(EnemiesJettisonTest, RemoveAllCorpsesHandsEveryCorpseBackOnceAndLeavesTheLiving) {
    jettison.Play(Phase(4));
    // Long enough for all four drops; one enemy is left alive below to show that only corpses are
    // cleared.
    StepSeconds(4.5);
    ASSERT_EQ(jettison.CurrentEnemies().size(), 4u);
    int destructions = 0;
    for (int i = 0; i < 3; ++i) {
        const Ref<Enemy> enemy = jettison.CurrentEnemies()[0];
        // Hooked before the kill, so the counter would also catch an enemy handed back too early
        // or a second time.
        enemy->OnDestruction.Add([&](Enemy&) { ++destructions; });
        Kill(enemy);
    }
    ASSERT_EQ(jettison.CurrentCorpses().size(), 3u);
    jettison.RemoveAllCorpses();
    EXPECT_TRUE(jettison.CurrentCorpses().empty());
    EXPECT_EQ(destructions, 3);
    EXPECT_EQ(jettison.CurrentEnemies().size(), 1u);
    EXPECT_EQ(Enemies().Alive.size(), 1u);
    EXPECT_EQ(Enemies().Destroyed.Count(), 3u);

    // Their vanishing tasks ended with them: nothing comes back or goes twice
    // later on.
    StepSeconds(10.0);
    EXPECT_EQ(destructions, 3);
    EXPECT_EQ(Enemies().Alive.size(), 1u);
}

// The pool may outlive the level (one in the boot scene does): the level going away must
// not leave its enemies homing in on the next attempt's player.
TEST_F(EnemiesJettisonTest, GoingAwayWithItsLevelHandsTheWaveLivingAndDeadBackToThePool) {
    level._switchOnAllEnemiesDied = true;
    jettison.Play(Phase(3));
    // At 2.6 s two of the three have dropped, so the wave holds a living enemy, soon a corpse, and
    // a pending drop when it is cut off.
    StepSeconds(1.0 + 1.6);
    ASSERT_EQ(jettison.CurrentEnemies().size(), 2u);
    ASSERT_EQ(jettison.PendingDrops(), 1);
    int destructions = 0;
    // Both enemies are hooked while alive, since one of them leaves this list with the kill below.
    for (const Ref<Enemy>& enemy : jettison.CurrentEnemies())
        enemy->OnDestruction.Add([&](Enemy&) { ++destructions; });
    Kill(jettison.CurrentEnemies()[0]);
    ASSERT_EQ(jettison.CurrentCorpses().size(), 1u);

    // Everything is checked before another step, so the lists must be emptied by the deactivation
    // itself.
    jettison.Owner().SetActive(false);
    EXPECT_TRUE(jettison.CurrentEnemies().empty());
    EXPECT_TRUE(jettison.CurrentCorpses().empty());
    EXPECT_EQ(jettison.PendingDrops(), 0);
    EXPECT_EQ(destructions, 2);
    EXPECT_EQ(Enemies().Alive.size(), 0u);
    EXPECT_EQ(Enemies().Destroyed.Count(), 2u);
    // The level does switch on a cleared wave here, so empty lists alone must not count as one.
    EXPECT_FALSE(level.IsSwitchPending()) << "handing the wave back is no clearing of it";

    StepSeconds(10.0);
    EXPECT_EQ(destructions, 2) << "nothing comes back or goes twice";
    EXPECT_EQ(Enemies().Alive.size(), 0u);
    EXPECT_EQ(Enemies().NextIndex(), 2) << "no drop after the wave went";
}

TEST_F(EnemiesJettisonTest, AnEnemyTemplateMissingForItsTypeSkipsTheDropWithOneLine) {
    jettison._enemyTemplates.clear();
    LogCapture log;
    // Called before Play, so there is no phase to take an enemy from.
    jettison.SpawnNextEnemy({});
    EXPECT_TRUE(log.Errors().empty()) << "no phase: nothing at all";
    jettison.Play(Phase(1));
    StepSeconds(4.5);
    EXPECT_TRUE(jettison.CurrentEnemies().empty());
    size_t drops = 0;
    // Counts only lines that name the jettison, so errors logged by other parts don't disturb the
    // result. Exactly one also means that the skipped drop is not tried again.
    for (const std::string& line : log.Errors())
        drops += line.find("EnemiesJettison") != std::string::npos ? 1 : 0;
    EXPECT_EQ(drops, 1u);
}

}  // namespace
