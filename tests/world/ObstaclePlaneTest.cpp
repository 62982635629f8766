// Obstacle planes: the course from pop-up to exit and back to the pool, the warning sign
// shown while the plane grows, the camera shake against distance, and a clean new life
// for a reused copy.
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "tests/world/ObstacleFixture.h"

using namespace engine;
using freefall::ObstaclePlane;

namespace {

// The slide from popUp to spot is about 14.1 units in 2 s, or roughly 0.12 a step, so this allows
// for three.
constexpr float SLIDE_TOLERANCE = 0.35f;  // a couple of physics steps of the slide

class ObstaclePlaneTest : public world_test::ObstacleFixture {
protected:
    SceneObject& jet = MakePlaneTemplate("Jet");
    const Vector3 placed{8.0f, 30.0f, -4.0f};
    // Facing +z: the plane pops up 10 behind the column over the origin.
    const Vector3 popUp{0.0f, -5.0f, -10.0f};
    // The placed x and z are kept, while the height is the start altitude of -5 plus the end
    // altitude of 10. The placed height of 30 plays no part.
    const Vector3 spot{8.0f, 5.0f, -4.0f};
    // Up plus three quarters of forward, for a plane facing +z. It is not a unit vector but 1.25
    // long, so the plane covers 1.25 times DISAPPEAR_SPEED each second.
    const Vector3 away{0.0f, 1.0f, 0.75f};

    // Hands out a plane and steps the frame in which it reads its spawn pose.
    SceneObject& Launch() {
        SceneObject* copy = pool.Create(jet, placed, Euler(Vector3{0.0f}));
        EXPECT_NE(copy, nullptr);
        world.StepFixed(1);
        return *copy;
    }
    // The copies handed out and taken back for this template. Ask after Launch(), since the lookup
    // is dereferenced unchecked.
    const freefall::Pool::PoolData& Jets() const { return *pool.FindPool(jet); }
};

// The course lasts 3 s: 2 s of growing while it slides to the spot, then 1 s of exit. The checks
// fall inside each part and close to each change, for example at 1.97 s and 2.05 s around the end
// of the growth.
TEST_F(ObstaclePlaneTest, ItPopsUpGrowsToItsSpotShootsAwayAndGoesBackToThePool) {
    SceneObject& copy = Launch();
    const double start = Now();
    int removed = 0;
    PlaneOf(copy).OnRemoved.Add([&removed](ObstaclePlane&) { ++removed; });
    EXPECT_NEAR(Distance(copy.GetTransform().Position(), popUp), 0.0f, SLIDE_TOLERANCE)
        << "the authored height is not used: it pops up at the start altitude";
    EXPECT_EQ(PlaneOf(copy).OriginalPosition(), (Vector3{8.0f, -5.0f, -4.0f}));

    StepUntil(start + 1.0);
    // Half way through the slide, the plane should be near (4, 0, -7).
    EXPECT_NEAR(Distance(copy.GetTransform().Position(), Lerp(popUp, spot, 0.5f)), 0.0f, SLIDE_TOLERANCE);
    EXPECT_NEAR(VisualScale(copy).x, 0.75f, 0.02f);
    EXPECT_NEAR(VisualScale(copy).z, 0.75f, 0.02f);

    StepUntil(start + 1.97);
    EXPECT_NEAR(Distance(copy.GetTransform().Position(), spot), 0.0f, SLIDE_TOLERANCE)
        << "grown, it settles at the start altitude plus the end altitude";
    StepUntil(start + 2.05);
    EXPECT_EQ(VisualScale(copy), Vector3{ObstaclePlane::END_SCALE});

    StepUntil(start + 2.5);
    const Vector3 halfWay = spot + away * (ObstaclePlane::DISAPPEAR_SPEED * 0.5f);
    EXPECT_NEAR(Distance(copy.GetTransform().Position(), halfWay), 0.0f, 0.7f);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(removed, 0);

    StepUntil(start + 3.1);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(removed, 1);
    // Back in the pool, the copy is already at its original position with no visible size, so it
    // does not keep the pose from the end of its exit.
    EXPECT_EQ(copy.GetTransform().Position(), PlaneOf(copy).OriginalPosition());
    EXPECT_EQ(VisualScale(copy), Vec3::Zero);
    EXPECT_EQ(Jets().Alive.size(), 0u);
    EXPECT_EQ(Jets().Destroyed.Count(), 1u);
}

// The pop-up point lies 10 units against the heading from the vertical line over the origin, not
// from where the plane was placed. At yaw 90 forward is +x, which gives (-10, -5, 0). The spot is
// the same for every heading, and only the way in and the way out turn.
TEST_F(ObstaclePlaneTest, ItPopsUpBehindTheColumnAlongItsSpawnHeadingAndLeavesForwardAndUp) {
    struct Case {
        float yaw;
        Vector3 popUp;
        Vector3 forward;
    };
    for (const Case& c :
         {Case{0.0f, {0.0f, -5.0f, -10.0f}, Vec3::Forward}, Case{90.0f, {-10.0f, -5.0f, 0.0f}, Vec3::Right},
          Case{180.0f, {0.0f, -5.0f, 10.0f}, -Vec3::Forward}}) {
        SceneObject* copy = pool.Create(jet, placed, Euler(Vector3{0.0f, c.yaw, 0.0f}));
        ASSERT_NE(copy, nullptr);
        world.StepFixed(1);
        const double start = Now();
        EXPECT_NEAR(Distance(copy->GetTransform().Position(), c.popUp), 0.0f, SLIDE_TOLERANCE)
            << "yaw " << c.yaw;
        StepUntil(start + 2.5);
        const Vector3 leaving =
            spot + (Vec3::Up + c.forward * 0.75f) * (ObstaclePlane::DISAPPEAR_SPEED * 0.5f);
        EXPECT_NEAR(Distance(copy->GetTransform().Position(), leaving), 0.0f, 0.7f) << "yaw " << c.yaw;
        // Each flight is played to its end, so the next case starts with no plane in the air.
        StepUntil(start + 3.1);
        EXPECT_FALSE(copy->ActiveSelf());
    }
}

// Six tenths of the 2 s growth is 1.2 s, so the sign is checked just before, at 1.15 s, and just
// after, at 1.25 s. It must also stay hidden through the exit.
TEST_F(ObstaclePlaneTest, TheWarningShowsFromThePopUpAndHidesAtSixTenthsOfTheGrowth) {
    SceneObject& copy = Launch();
    const double start = Now();
    EXPECT_TRUE(Warning(copy).IsShowing());
    StepUntil(start + 1.15);
    EXPECT_TRUE(Warning(copy).IsShowing());
    StepUntil(start + 1.25);
    EXPECT_FALSE(Warning(copy).IsShowing());
    StepUntil(start + 3.1);
    EXPECT_FALSE(Warning(copy).IsShowing());
}

TEST_F(ObstaclePlaneTest, TheShakeShareFadesWithTheSquaredDistanceToNothingAtFifteen) {
    struct Case {
        float distance;
        float share;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{5.0f, 1.0f - 25.0f / 225.0f},
                          Case{10.0f, 1.0f - 100.0f / 225.0f}, Case{15.0f, 0.0f}, Case{40.0f, 0.0f}}) {
        EXPECT_NEAR(ObstaclePlane::ShakeShare(c.distance * c.distance), c.share, 1e-5f)
            << "at " << c.distance;
    }
    EXPECT_NEAR(ObstaclePlane::ShakeShare(100.0f), 0.556f, 1e-3f);
}

TEST_F(ObstaclePlaneTest, APlaneTakenBackMidFlightGivesUpItsShakeAndItsWarning) {
    SceneObject& copy = Launch();
    StepSeconds(0.5);
    ASSERT_TRUE(Warning(copy).IsShowing());
    // The share this plane holds while it passes close.
    shaker.SetPercentStrenght(0.8f, static_cast<int64_t>(copy.InstanceId()));
    ASSERT_FLOAT_EQ(shaker.PercentStrenght(), 0.8f);

    pool.Remove(copy);
    EXPECT_FLOAT_EQ(shaker.PercentStrenght(), 0.0f) << "no share stays held by a plane in the pool";
    EXPECT_FALSE(Warning(copy).IsShowing());
    EXPECT_FALSE(PlaneOf(copy).IsFlying());
    // Long enough for the interrupted flight to have reached its end at 3 s. A second hand-back
    // would show as a count of two.
    StepSeconds(3.0);
    EXPECT_EQ(Jets().Destroyed.Count(), 1u) << "the old flight never hands it back a second time";
}

TEST_F(ObstaclePlaneTest, StayingInTheSkyHoldsForOneLifeOnly) {
    SceneObject& copy = Launch();
    // Set on the flying copy and not on the template, so it belongs to this life alone.
    PlaneOf(copy).NoDestruction = true;
    const double start = Now();
    StepUntil(start + 3.5);
    EXPECT_TRUE(copy.ActiveSelf()) << "it stays where its exit ends";
    EXPECT_NEAR(Distance(copy.GetTransform().Position(), spot + away * ObstaclePlane::DISAPPEAR_SPEED), 0.0f,
                0.7f);
    EXPECT_EQ(Jets().Alive.size(), 1u);

    pool.Remove(copy);
    ASSERT_EQ(pool.Create(jet, placed, Euler(Vector3{0.0f})), &copy);
    // Checked before any step: the flag must already be cleared when the pool hands the copy out,
    // or the plane would stay in the sky again.
    EXPECT_FALSE(PlaneOf(copy).NoDestruction);
    StepSeconds(3.2);
    EXPECT_FALSE(copy.ActiveSelf()) << "the reused copy goes back to the pool at the end of its course";
    EXPECT_EQ(Jets().Alive.size(), 0u);
}

TEST_F(ObstaclePlaneTest, AnEmptyGrowthTimeGoesStraightToTheExit) {
    // Set on the template before the launch. With no growth to wait for, the first frame must
    // already show the full size and no warning, and the flight lasts just the 1 s exit, so 1.1 s
    // sees it gone.
    PlaneOf(jet)._scaleInTime = 0.0f;
    SceneObject& copy = Launch();
    EXPECT_EQ(VisualScale(copy), Vector3{ObstaclePlane::END_SCALE});
    EXPECT_FALSE(Warning(copy).IsShowing());
    StepSeconds(1.1);
    EXPECT_FALSE(copy.ActiveSelf());
}

}  // namespace
