/*
 * Checks the slow-frame rule against a table: 0.571 s is slow for frame 2 but not for frame 1, and
 * a frame lasting exactly the limit is not slow, only one beyond it.
 */
#include <gtest/gtest.h>

#include "engine/FrameProfile.h"

namespace {

using engine::FrameProfile;

TEST(FrameProfileTest, TheFirstFrameIsNeverReportedAsSlow) {
    struct Case {
        uint64_t frame;
        double seconds;
        bool slow;
    };
    const Case cases[] = {
        {1, 0.571, false},  // start-up work lands in the first frame
        {2, 0.571, true},
        {2, 0.010, false},
        {500, FrameProfile::SLOW_FRAME_SECONDS, false},
        {500, FrameProfile::SLOW_FRAME_SECONDS + 0.001, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameProfile::IsSlowFrame(c.frame, c.seconds), c.slow)
            << "frame " << c.frame << ", " << c.seconds;
    }
}

}  // namespace
