// Random helpers over the shared generator: weighted picks, number draws, cones.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Random.h"
#include "foundation/RandomX.h"

using VelmoraTools::RandomX;

TEST(RandomXTest, WeightedPickFollowsTheWeights) {
    // The generator is shared, so a fixed seed keeps the draws the same whatever ran before.
    engine::Random::Shared().Seed(11);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(RandomX::PickRandomFromWeightedProbabilityArray({0.0f, 1.0f, 0.0f}), 1);

    // Weights need not sum to 1: 1 : 3 gives about a quarter and three quarters.
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) ++counts[RandomX::PickRandomFromWeightedProbabilityArray({2.0f, 6.0f})];
    // The expected share is 2 / (2 + 6) = 0.25. Over 4000 draws the spread is about 0.007, so 0.03
    // leaves ample room.
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);

    const std::vector<RandomX::WeightedValue<char>> values{{'a', 0.0f}, {'b', 5.0f}};
    EXPECT_EQ(RandomX::PickRandomFromWeightedProbabilityArray(values), 'b');
    // The named vector type picks the overload for bare weights, which throws when there is
    // nothing to pick.
    EXPECT_THROW(RandomX::PickRandomFromWeightedProbabilityArray(std::vector<float>{}), std::out_of_range);
}

TEST(RandomXTest, GetRandomNumbersWithoutDuplicatesUsesEachNumberOnceThenZeros) {
    engine::Random::Shared().Seed(3);
    for (int run = 0; run < 20; ++run) {
        // The upper bound is excluded, so 5 to 8 offers three numbers for five places and the last
        // two stay 0.
        const std::vector<int> numbers = RandomX::GetRandomNumbers(5, 8, 5, true);
        ASSERT_EQ(numbers.size(), 5u);
        std::vector<int> drawn(numbers.begin(), numbers.begin() + 3);
        // The draw order is random, so the numbers are sorted before comparing.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<int>{5, 6, 7}));
        EXPECT_EQ(numbers[3], 0);
        EXPECT_EQ(numbers[4], 0);
    }
    for (int n : RandomX::GetRandomNumbers(5, 8, 50, false)) {
        EXPECT_GE(n, 5);
        EXPECT_LT(n, 8);
    }
}

TEST(RandomXTest, VectorRangesTakeTheFirstArgumentAsTheExtentBelowZero) {
    engine::Random::Shared().Seed(5);
    // The first vector is negated to give the lower bound: x runs from -1 to 3, y from 0 to 0.5
    // and z from -2 to 0.
    for (int i = 0; i < 200; ++i) {
        const engine::Vector3 v =
            RandomX::RandomVector3(engine::Vector3(1.0f, 0.0f, 2.0f), engine::Vector3(3.0f, 0.5f, 0.0f));
        EXPECT_TRUE(v.x >= -1.0f && v.x <= 3.0f);
        EXPECT_TRUE(v.y >= 0.0f && v.y <= 0.5f);
        EXPECT_TRUE(v.z >= -2.0f && v.z <= 0.0f);
    }
}

TEST(RandomXTest, ConeDirectionTiltsByTheAngle) {
    engine::Random::Shared().Seed(9);
    const engine::Vector3 dir = engine::Vec3::Forward;
    for (int i = 0; i < 50; ++i) {
        // An angle of zero adds no sideways part, so the direction comes back as it was.
        EXPECT_NEAR(glm::length(RandomX::RandomVector3(dir, 0.0f, false) - dir), 0.0f, 1e-5f);
        const engine::Vector3 tilted = RandomX::RandomVector3(dir, 30.0f, false);
        // The offset is added without normalizing, so the result keeps its full forward part and
        // is longer than 1.
        EXPECT_NEAR(glm::dot(tilted - dir, dir), 0.0f, 1e-4f);  // the side part is across the direction
        EXPECT_GT(glm::length(tilted - dir), 0.1f);
    }
}
