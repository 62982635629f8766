#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/SubtractiveRandom.h"

using VelmoraTools::SubtractiveRandom;

namespace {

struct FirstDraws {
    int32_t seed;
    int32_t draws[3];
};

// Reference values of this generator as other platforms ship it (a seed of 0 gives
// 1559595546 first). The most negative seed counts as the largest one, whose first
// draw equals seed 0's: the seeding constant minus either magnitude lands in the
// same place once the mixing passes wrap.
const FirstDraws FIRST_DRAWS[] = {
    {0, {1559595546, 1755192844, 1649316166}},
    {1, {534011718, 237820880, 1002897798}},
    {-1, {534011718, 237820880, 1002897798}},
    {42, {1434747710, 302596119, 269548474}},
    {std::numeric_limits<int32_t>::min(), {1559595546, 1755192844, 1649316172}},
    {std::numeric_limits<int32_t>::max(), {1559595546, 1755192844, 1649316172}},
};

}  // namespace

TEST(SubtractiveRandomTest, FirstDrawsMatchTheReferenceSequence) {
    for (const FirstDraws& expected : FIRST_DRAWS) {
        SubtractiveRandom generator(expected.seed);
        for (int32_t draw : expected.draws) EXPECT_EQ(generator.NextRaw(), draw) << "seed " << expected.seed;
    }
}

TEST(SubtractiveRandomTest, LongRunsStayInsideThe31BitRange) {
    for (int32_t seed :
         {0, 7, -123456789, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SubtractiveRandom generator(seed);
        for (int i = 0; i < 10000; ++i) {
            const int32_t value = generator.NextRaw();
            ASSERT_GE(value, 0) << "seed " << seed << " draw " << i;
            ASSERT_LT(value, SubtractiveRandom::MODULUS) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(SubtractiveRandomTest, SampleAndBoundedDrawFollowTheRawDraw) {
    SubtractiveRandom raw(42);
    SubtractiveRandom sampled(42);
    SubtractiveRandom bounded(42);
    for (int i = 0; i < 100; ++i) {
        const int32_t value = raw.NextRaw();
        const double expectedSample = value / 2147483647.0;
        EXPECT_DOUBLE_EQ(sampled.Sample(), expectedSample);
        EXPECT_EQ(bounded.Next(10), static_cast<int32_t>(std::floor(expectedSample * 10)));
    }
    // 1434747710 / 2147483647 * 10 = 6.68...: the first bounded draw of seed 42.
    EXPECT_EQ(SubtractiveRandom(42).Next(10), 6);
}
