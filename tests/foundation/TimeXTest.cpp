// Timers read the scaled game clock.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "foundation/TimeX.h"

using VelmoraTools::TimeX;

// Steps a world at half speed and checks that timer progress follows game time and is capped at 1.
TEST(TimeXTest, ProgressionFollowsGameTimeAndStopsAtOne) {
    engine::World world(engine::WorldOptions{.seed = 1, .fixedDeltaTime = 0.05});
    const double start = world.GetTime().GameTime();
    world.GetTime().SetTimeScale(0.5);
    world.StepFixed(20);  // 1 real second, 0.5 game seconds
    EXPECT_NEAR(TimeX::TimeProgression(start, 1.0), 0.5f, 1e-4f);
    EXPECT_FALSE(TimeX::IsTimeUp(start, 1.0));
    // 40 steps × 0.05 × 0.5 = 1.0 game second, which already counts as up.
    world.StepFixed(20);
    EXPECT_TRUE(TimeX::IsTimeUp(start, 1.0));
    world.StepFixed(20);
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(start, 1.0), 1.0f);
    // A duration of zero counts as complete.
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(start, 0.0), 1.0f);
}
