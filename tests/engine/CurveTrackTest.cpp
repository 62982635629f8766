// A curve track: nothing before its delay, the curve's factor while it runs (clamped or
// not), exactly its end value from the end on.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/CurveTrack.h"

using engine::AnimationCurve;
using engine::CurveTrack;

TEST(CurveTrackTest, ValuesOverTime) {
    // Rises to 1.5 at mid-time and comes back to 1: overshoots its end.
    const AnimationCurve overshoot = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.5f);
    struct Case {
        const char* name;
        CurveTrack<float> track;
        double elapsed;
        std::optional<float> expected;
    };
    // At 1.0 elapsed, half of the one-second run has passed after the 0.5 delay, so the value is 2
    // + 0.5 * (4 - 2) = 3.
    const CurveTrack<float> delayed{.from = 2.0f, .to = 4.0f, .delay = 0.5, .duration = 1.0};
    // At half time the factor is 1.5, giving 0 + 1.5 * 10 = 15. The curve has no key after that
    // and holds 1.5, so the exact end value has to come from the track and not from the curve.
    const CurveTrack<float> bouncing{.from = 0.0f, .to = 10.0f, .duration = 1.0, .curve = overshoot};
    CurveTrack<float> clamped = bouncing;
    // Clamping limits the factor to 1, so the same moment gives 10.
    clamped.clamped = true;
    // Without a duration there is nothing to divide the elapsed time by; the track goes straight
    // from no value to its end value.
    const CurveTrack<float> instant{.from = 1.0f, .to = 3.0f, .delay = 0.25};
    const std::vector<Case> cases = {
        {"before its delay", delayed, 0.49, std::nullopt},
        {"at its start", delayed, 0.5, 2.0f},
        {"half way", delayed, 1.0, 3.0f},
        {"at its end", delayed, 1.5, 4.0f},
        {"long after", delayed, 9.0, 4.0f},
        {"an overshooting curve passes the end", bouncing, 0.5, 15.0f},
        {"a clamped one stops at it", clamped, 0.5, 10.0f},
        {"a clamped one ends on its end", clamped, 1.0, 10.0f},
        {"no duration: nothing before the delay", instant, 0.2, std::nullopt},
        {"no duration: the end once started", instant, 0.25, 3.0f},
    };
    for (const Case& c : cases) {
        const std::optional<float> value = c.track.At(c.elapsed);
        // This must stop the test on a mismatch, since the expected optional is dereferenced
        // below.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.name;
        if (value) {
            EXPECT_NEAR(*value, *c.expected, 1e-5f) << c.name;
        }
    }
    // End counts from the same zero as the elapsed time, so it includes the delay: 0.5 + 1.0.
    EXPECT_DOUBLE_EQ(delayed.End(), 1.5);
}

TEST(CurveTrackTest, VectorTracksInterpolateEveryComponent) {
    const CurveTrack<engine::Vector3> track{
        .from = {0.0f, 1.0f, 2.0f}, .to = {2.0f, 1.0f, -2.0f}, .duration = 2.0};
    EXPECT_EQ(*track.At(1.0), engine::Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(*track.At(2.0), track.to);
}
