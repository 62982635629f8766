/*
 * Walks the noise along its diagonal from about -500 to 500 in steps of 0.05, checking that values
 * stay within 0 to 1, neighbours stay close and the range is really used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/PerlinNoise.h"

namespace {

using VelmoraTools::Cameras::PerlinNoise;

TEST(PerlinNoiseTest, StaysInZeroToOneOnTheDiagonalAndIsSmooth) {
    // Gradient noise sits at its midpoint on whole coordinates. The first comparison, with the
    // sample at -499.95, passes because that point is close to one too.
    float previous = PerlinNoise::Sample(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(previous, 0.5f);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i < 20000; ++i) {
        const float x = -500.0f + static_cast<float>(i) * 0.05f;
        const float value = PerlinNoise::Sample(x, x);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        EXPECT_LT(std::abs(value - previous), 0.2f) << x;
        previous = value;
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.3f);  // it actually swings
    EXPECT_GT(highest, 0.7f);
}

}  // namespace
