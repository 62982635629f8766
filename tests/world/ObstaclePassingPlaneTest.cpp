// Decorative passing planes: the course mirrored through the offset point, read from
// where the pool placed the copy, growing over ten seconds, then back to the pool.
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Pool.h"
#include "world/ObstaclePassingPlane.h"

using namespace engine;
using freefall::ObstaclePassingPlane;

namespace {

// The passing plane needs no rig or warning sign, so this has a small world of its own. The
// component sits on a template, and fields set on it before Create() reach the copies.
class ObstaclePassingPlaneTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;
    World world{WorldOptions{.seed = 9, .fixedDeltaTime = FRAME, .headless = true}};
    freefall::Pool& pool = world.CreateObject("Pool").AddComponent<freefall::Pool>();
    SceneObject& airliner = world.CreateTemplate("Airliner");
    ObstaclePassingPlane& passing = airliner.AddComponent<ObstaclePassingPlane>();

    // Steps to the frame nearest to the given time, with half a frame of slack against rounding in
    // the clock.
    void StepUntil(double gameTime) {
        while (Now() < gameTime - FRAME * 0.5) world.StepFixed(1);
    }
    double Now() const { return world.GetTime().GameTime(); }
};

TEST_F(ObstaclePassingPlaneTest, ItCrossesFromWhereThePoolPlacedItGrowingAndGoesBack) {
    passing._offset = Vector3{0.0f, 5.0f, 0.0f};
    const Vector3 placed{10.0f, 0.0f, 20.0f};
    // The yaw of 45 degrees differs on purpose from the direction of the course, so the heading
    // check below fails if the plane simply keeps the rotation it was placed with.
    SceneObject* copy = pool.Create(airliner, placed, Euler(Vector3{0.0f, 45.0f, 0.0f}));
    ASSERT_NE(copy, nullptr);
    const Vector3 from{10.0f, 5.0f, 20.0f};
    // The start is the placed point plus the offset, and the end is its mirror image, so the
    // offset point (0, 5, 0) lies exactly half way.
    const Vector3 to{-10.0f, 5.0f, -20.0f};
    // The course is read in the first step after the pool hands the copy out, so the times below
    // count from here.
    world.StepFixed(1);
    const double start = Now();
    Transform& transform = copy->GetTransform();
    EXPECT_NEAR(Distance(transform.Position(), from), 0.0f, 1e-3f);
    EXPECT_NEAR(transform.LocalScale().x, ObstaclePassingPlane::START_SCALE, 1e-4f);
    const Vector3 heading = Normalized(Vector3{to.x - from.x, 0.0f, to.z - from.z});
    EXPECT_NEAR(Distance(transform.Forward(), heading), 0.0f, 1e-4f) << "level, towards the end point";

    StepUntil(start + 5.0);
    EXPECT_NEAR(Distance(transform.Position(), Vector3{0.0f, 5.0f, 0.0f}), 0.0f, 0.1f);
    EXPECT_NEAR(transform.LocalScale().y, 0.75f, 0.01f);
    EXPECT_TRUE(copy->ActiveSelf());

    // The course is about 44.7 units long and takes 10 s. A tenth of a second before the end some
    // 0.45 units are left, just inside the tolerance.
    StepUntil(start + 9.9);
    EXPECT_NEAR(Distance(transform.Position(), to), 0.0f, 0.5f);
    EXPECT_TRUE(copy->ActiveSelf());
    StepUntil(start + 10.1);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(pool.FindPool(airliner)->Alive.size(), 0u);
    EXPECT_EQ(pool.FindPool(airliner)->Destroyed.Count(), 1u);
}

// The first flight is cut off after 3 s, so its end would fall 7 s into the second. The copy must
// still be flying at 9.9 s, which shows that the old flight was dropped.
TEST_F(ObstaclePassingPlaneTest, AReusedCopyFliesItsNewPlacesCourseInFull) {
    SceneObject* copy = pool.Create(airliner, Vector3{4.0f, 0.0f, 0.0f}, Euler(Vector3{0.0f}));
    world.StepFixed(60 * 3);
    pool.Remove(*copy);
    ASSERT_EQ(pool.Create(airliner, Vector3{0.0f, 0.0f, 6.0f}, Euler(Vector3{0.0f})), copy);
    world.StepFixed(1);
    const double start = Now();
    EXPECT_NEAR(Distance(copy->GetTransform().Position(), Vector3{0.0f, 0.0f, 6.0f}), 0.0f, 1e-3f);
    StepUntil(start + 9.9);
    EXPECT_TRUE(copy->ActiveSelf()) << "the first course's end does not cut the second short";
    // Mirrored through the origin, this course is 12 units long, so 0.12 are left at 9.9 s.
    EXPECT_NEAR(Distance(copy->GetTransform().Position(), Vector3{0.0f, 0.0f, -6.0f}), 0.0f, 0.2f);
    StepUntil(start + 10.1);
    EXPECT_FALSE(copy->ActiveSelf());
}

}  // namespace
