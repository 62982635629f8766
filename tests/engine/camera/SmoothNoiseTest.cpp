#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/SmoothNoise.h"

namespace {

using engine::SmoothNoise;

TEST(SmoothNoiseTest, StaysWithinUnitRangeAndActuallyVaries) {
    for (uint32_t seed : {0u, 1u, 77u, 0xFFFFFFFFu}) {
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = -20000; i < 20000; ++i) {
            const float value = SmoothNoise::Sample(static_cast<float>(i) * 0.0137f, seed);
            ASSERT_GE(value, -1.0f);
            ASSERT_LE(value, 1.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // Five hundred cells of random gradients reach well towards both ends.
        EXPECT_LT(lowest, -0.6f) << seed;
        EXPECT_GT(highest, 0.6f) << seed;
    }
}

TEST(SmoothNoiseTest, IsContinuousWithBoundedSlopeAcrossCellsAndTheWrap) {
    // The slope of the doubled ramps never exceeds a few units per cell, so a small
    // step can only move the value a little, also across lattice points.
    constexpr float STEP = 1e-3f;
    constexpr float MAX_SLOPE = 4.0f;
    for (int i = 0; i < 5000; ++i) {
        const float x = -3.0f + static_cast<float>(i) * 0.00173f;
        const float a = SmoothNoise::Sample(x, 5u);
        const float b = SmoothNoise::Sample(x + STEP, 5u);
        ASSERT_LE(std::fabs(b - a), MAX_SLOPE * STEP) << "at " << x;
    }
    // A long-running time in double wraps by the period without a seam.
    const double period = SmoothNoise::PERIOD;
    for (double offset : {0.25, 0.5, 0.75}) {
        EXPECT_FLOAT_EQ(SmoothNoise::Sample(period * 3.0 + offset, 9u), SmoothNoise::Sample(offset, 9u));
    }
    EXPECT_NEAR(SmoothNoise::Sample(period - 1e-4, 9u), SmoothNoise::Sample(period + 1e-4, 9u), 1e-3f);
}

TEST(SmoothNoiseTest, IsDeterministicPerSeedAndSeedsDiffer) {
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i) * 0.37f + 0.1f;
        EXPECT_EQ(SmoothNoise::Sample(x, 3u), SmoothNoise::Sample(x, 3u));
        if (std::fabs(SmoothNoise::Sample(x, 3u) - SmoothNoise::Sample(x, 4u)) > 1e-3f) ++differing;
    }
    EXPECT_GT(differing, 80);
}

TEST(SmoothNoiseTest, UnusableInputGivesRest) {
    EXPECT_EQ(SmoothNoise::Sample(std::nanf(""), 1u), 0.0f);
    EXPECT_EQ(SmoothNoise::Sample(INFINITY, 1u), 0.0f);
    EXPECT_EQ(SmoothNoise::Sample(1e30f, 1u), 0.0f);
    EXPECT_EQ(SmoothNoise::Sample(std::nan(""), 1u), 0.0f);
}

}  // namespace
