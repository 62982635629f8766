#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/ShuffleOrdered.h"

using VelmoraTools::ShuffleOrdered;

namespace {

struct ShuffleCase {
    int32_t seed;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

// Worked by hand from the first draws: seed 42 draws 1434747710, which is 2 mod 4,
// 2 mod 3 and 0 mod 2, so [B C D E] yields D, then E from [B C E], then B, then C.
// Seed 0 draws 1559595546 (0 mod 3, 0 mod 2) and keeps [A B C D] as it is.
const ShuffleCase CASES[] = {
    {42, {"A", "B", "C", "D", "E"}, {"A", "D", "E", "B", "C"}},
    {42, {"A", "B", "C", "D"}, {"A", "D", "B", "C"}},
    {0, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
    {7, {"A"}, {"A"}},
    {7, {}, {}},
};

}  // namespace

TEST(ShuffleOrderedTest, KnownOrdersForSeeds) {
    for (const ShuffleCase& each : CASES) {
        const std::vector<std::string> before = each.input;
        EXPECT_EQ(ShuffleOrdered(each.input, each.seed), each.expected) << "seed " << each.seed;
        EXPECT_EQ(each.input, before) << "the input list must stay as it was";
    }
}

TEST(ShuffleOrderedTest, SameSeedSameOrderAndTheFirstElementStaysFirst) {
    const std::vector<std::string> list{"A", "B", "C"};
    for (int32_t seed = -50; seed <= 50; ++seed) {
        const std::vector<std::string> shuffled = ShuffleOrdered(list, seed);
        EXPECT_EQ(shuffled.front(), "A") << "seed " << seed;
        EXPECT_EQ(shuffled, ShuffleOrdered(list, seed)) << "seed " << seed;
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin())) << "seed " << seed;
    }
}
