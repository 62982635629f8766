/*
 * Checks each easing shape through EaseValue at progress 0, 0.5 and 1, then beyond both ends, and
 * finally looks for a jump where the in-out halves meet.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(EaseTest, EveryShapeRunsFromZeroToOneThroughItsMidpoint) {
    struct Case {
        const char* label;
        Ease ease;
        // Expected value at progress 0.5. In quad gives 0.5 * 0.5 = 0.25, and out quad mirrors it
        // as 1 - 0.25 = 0.75.
        float half;
    };
    const Case cases[] = {
        {"linear", Ease::Linear, 0.5f},
        {"in quad", Ease::InQuad, 0.25f},
        {"out quad", Ease::OutQuad, 0.75f},
        {"in-out quad", Ease::InOutQuad, 0.5f},
        {"in cubic", Ease::InCubic, 0.125f},
        {"out cubic", Ease::OutCubic, 0.875f},
        {"in-out cubic", Ease::InOutCubic, 0.5f},
        {"in sine", Ease::InSine, 1.0f - std::sqrt(0.5f)},
        {"out sine", Ease::OutSine, std::sqrt(0.5f)},
        {"in-out sine", Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
        // Outside 0..1 the progress is clamped, so an overshooting clock never overshoots the value.
        EXPECT_NEAR(EaseValue(c.ease, 1.5f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, -0.5f), 0.0f, 1e-6f);
    }
    // The in-out shapes join their halves without a jump.
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.4999f), EaseValue(Ease::InOutQuad, 0.5001f), 1e-3f);
    // The cubic is steepest here, with slope 3, so inputs 0.0002 apart differ by about 0.0006,
    // inside the tolerance.
    EXPECT_NEAR(EaseValue(Ease::InOutCubic, 0.4999f), EaseValue(Ease::InOutCubic, 0.5001f), 1e-3f);
}
