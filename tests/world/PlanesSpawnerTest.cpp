// The older plane pass: the rider's view of the pass and its drops, the pass
// itself with a speed bound of zero, and the corpse clearing that must not skip
// every other corpse.
#include <gtest/gtest.h>

#include <memory>

#include "game/ShootPhase.h"
#include "tests/LogCapture.h"
#include "tests/world/EnemyFixture.h"
#include "world/EnemySpawnerFromPlane.h"
#include "world/PlanesSpawner.h"

using namespace engine;
using freefall::Enemy;
using freefall::EnemySpawnerFromPlane;
using freefall::HitData;
using freefall::PlanesSpawner;
using freefall::ShootPhase;

namespace {

// Checks the plane pass from two sides: the spawner on the sky object, which runs the pass, and
// the rider on the plane, which works out where the pass is visible and drops enemies there. The
// tests for the rider aim the camera, place and turn the plane, and then call the rider directly,
// without starting the pass. The others go through the spawner, which holds pointers to the plane,
// the rider and an offset object.
class PlanesSpawnerTest : public world_test::EnemyFixture {
protected:
    SceneObject& sky = world.CreateObject("Sky");
    SceneObject& plane = world.CreateObject("Plane", &sky);
    EnemySpawnerFromPlane& rider = plane.AddComponent<EnemySpawnerFromPlane>();
    // Declared last because MakePlanes uses the sky, the plane and the rider, which must be
    // initialised first.
    PlanesSpawner& planes = MakePlanes();

    PlanesSpawner& MakePlanes() {
        PlanesSpawner& made = sky.AddComponent<PlanesSpawner>();
        made._plane = &plane;
        made._enemySpawnerFromPlane = &rider;
        SceneObject& offset = world.CreateObject("Offset", &sky);
        offset.GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
        made._offset = &offset;
        // Whichever entry is picked, the enemy comes from the same template.
        rider._enemyTemplates = {&enemyTemplate, &enemyTemplate, &enemyTemplate};
        auto phase = std::make_shared<ShootPhase>();
        // Three default elements, hence the three drop points and three enemies expected below.
        phase->SetElements(std::vector<ShootPhase::ShootPhaseElement>(3));
        rider.SetSettings(phase);
        return made;
    }
};

TEST_F(PlanesSpawnerTest, RemoveAllCorpsesClearsEveryCorpseAndSaysHowMany) {
    for (int i = 0; i < 4; ++i) {
        Enemy& enemy = Spawn({static_cast<float>(i), -40.0f, 0.0f});
        // These enemies come from the fixture and not from the rider, so their deaths are
        // connected to it by hand; that is how they reach its corpse list.
        enemy.OnDeath.Add(&rider, &EnemySpawnerFromPlane::RemoveEnemy);
        enemy.Hit(HitData({}, 1000.0f, 0.0f));
    }
    ASSERT_EQ(rider.CurrentCorpses.size(), 4u);
    // Capturing starts after the deaths, so the first line belongs to the clearing.
    LogCapture log;
    planes.RemoveAllCorpses();
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().text, "Removing 4 corpses.");
    // Erasing while stepping forward through the list would leave two of the four behind.
    EXPECT_TRUE(rider.CurrentCorpses.empty());
    EXPECT_EQ(Enemies().Alive.size(), 0u);
    EXPECT_EQ(Enemies().Destroyed.Count(), 4u);
}

TEST_F(PlanesSpawnerTest, APassWithASpeedBoundOfZeroStillEnds) {
    planes._planeSpeedBounds = {0.0f, 0.0f};
    planes._planeDelayBounds = {0.0f, 0.0f};
    // The offset shrinks from 4 to 0.001, and one second must then be enough for the pass to end
    // despite the zero speed.
    planes._offset->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.001f});
    planes.Play();
    EXPECT_TRUE(planes.IsPlaying());
    StepSeconds(1.0);
    EXPECT_FALSE(planes.IsPlaying());
    EXPECT_FALSE(rider.IsPlaying());
}

TEST_F(PlanesSpawnerTest, TheRiderLaysItsDropsAlongTheSeenStretchOfThePass) {
    LookAt({0.0f, 0.0f, 0.0f}, 50.0f);
    plane.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    plane.GetTransform().SetRotation(LookRotation(Vec3::Right));
    // This query also fills in the first and last visible positions and the drop points, so it has
    // to come before they are read.
    ASSERT_TRUE(rider.IsVisibleOnCamera());
    EXPECT_EQ(rider.firstVisiblePosition, (Vector3{0.0f, 0.0f, 0.0f}));
    // In viewport coordinates x runs from 0 at the left edge to 1 at the right.
    const Vector3 edge = Camera::Main()->WorldToViewportPoint(rider.calculatedLastPosition);
    EXPECT_NEAR(edge.x, 1.0f, 0.05f) << "where the pass leaves the screen";
    ASSERT_EQ(rider.spawningPositionPoints.size(), 3u);
    // Three drops cut the stretch into four equal parts, with none at either end: a stretch of 40
    // would give 10, 20 and 30.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rider.spawningPositionPoints[static_cast<size_t>(i)].x,
                    rider.calculatedLastPosition.x * static_cast<float>(i + 1) / 4.0f, 1e-3f);
    }
}

TEST_F(PlanesSpawnerTest, ARiderHeadingStraightIntoTheScreenStillFinishesItsLook) {
    LookAt({0.0f, 0.0f, 0.0f}, 50.0f);
    plane.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // On this heading the plane never crosses a side of the screen, so the search for the last
    // visible point needs another way to end.
    plane.GetTransform().SetRotation(LookRotation(Vec3::Forward));
    EXPECT_TRUE(rider.IsVisibleOnCamera());
    EXPECT_EQ(rider.spawningPositionPoints.size(), 3u);
}

TEST_F(PlanesSpawnerTest, TheRiderDropsOneEnemyPerPointAsThePlaneCrossesTheView) {
    LookAt({0.0f, 0.0f, 0.0f}, 50.0f);
    plane.GetTransform().SetPosition({-100.0f, 0.0f, 0.0f});
    plane.GetTransform().SetRotation(LookRotation(Vec3::Right));
    rider.Play();
    // Twelve seconds at 20 units per second carry the plane 240 units, from x = -100 to x = 140.
    // The test moves it because the pass itself is not playing, and does so before each step so
    // that the rider sees the new place.
    for (int i = 0; i < 60 * 12; ++i) {
        plane.GetTransform().SetPosition(plane.GetTransform().Position() + Vec3::Right * (20.0f / 60.0f));
        world.StepFixed(1);
    }
    EXPECT_FALSE(rider.IsPlaying());
    EXPECT_EQ(rider.CurrentEnemies.size(), 3u);
}

}  // namespace
