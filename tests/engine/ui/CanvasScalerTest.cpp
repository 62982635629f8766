/*
 * Checks how a screen size becomes a UI scale factor, and which settings a scaler refuses or
 * limits.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"

using namespace engine;

TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightMatchingInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    };
    // The factor is the width ratio to the power of 1 - match, times the height ratio to the power
    // of match. For 1892 x 2048 against 946 x 2048 the ratios are 2 and 1, so match 0.75 gives
    // 2^0.25 = 1.1892.
    const Case cases[] = {
        {{946, 2048}, 0.75f, 1.0f},        {{473, 1024}, 0.75f, 0.5f},
        {{540, 960}, 0.75f, 0.4924154f},   {{1080, 1920}, 0.75f, 0.9848308f},
        {{1892, 2048}, 0.75f, 1.1892071f}, {{946, 4096}, 0.75f, 1.6817928f},
        {{1892, 2048}, 0.0f, 2.0f},        {{1892, 2048}, 1.0f, 1.0f},
        {{0, 2048}, 0.75f, 1.0f},  // no screen yet: unscaled rather than zero or NaN
    };
    const Vector2 reference{CanvasScaler::REFERENCE_WIDTH, CanvasScaler::REFERENCE_HEIGHT};
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, reference, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScalerTest, DefaultsAreThePhoneReferenceAndRejectsEmptyReference) {
    CanvasScaler scaler;
    EXPECT_EQ(scaler.ReferenceResolution(), Vector2(946, 2048));
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 0.75f);
    scaler.SetReferenceResolution({0, 100});
    EXPECT_EQ(scaler.ReferenceResolution(), Vector2(946, 2048));
    // A match above 1 is clamped to 1, not ignored.
    scaler.SetMatchWidthOrHeight(3.0f);
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 1.0f);
}
