/*
 * Checks a seeded generator from its raw 32-bit draws up to ranges, unit vectors, rotations and
 * colours. The tests build their own generators from fixed seeds, so the draws repeat from run to
 * run and a statistical bound does not fail by chance. The sequence tests go through one helper
 * that advances the generator handed to it, so what they compare depends on how many draws came
 * before. Only the last test touches the generator shared by the process, and it puts the state
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Random.h"

namespace engine {
namespace {

// Takes the generator by reference and leaves it count draws further on, so a second call
// continues the sequence instead of repeating it.
std::vector<uint32_t> Draw(Random& random, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextUInt());
    return values;
}

TEST(RandomTest, SameSeedGivesSameSequenceAndDifferentSeedsDiffer) {
    Random a(42);
    Random b(42);
    Random c(43);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));

    // 64 draws have already been taken from this generator; seeding again must drop that progress
    // and start from the first value.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 64));
}

// Pinned outputs (computed independently of this code): a change here breaks every
// recorded replay and would differ from other platforms' runs.
TEST(RandomTest, SequenceForSeedIsPinned) {
    Random zero(0);
    EXPECT_EQ(Draw(zero, 4), (std::vector<uint32_t>{0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}));
    Random other(12345);
    EXPECT_EQ(Draw(other, 4), (std::vector<uint32_t>{0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u}));
    // Pins the step from raw draws to integers as well: the raw sequence could stay the same while
    // another way of reducing it to 0..99 changed every recorded result.
    Random ranges(2024);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(ranges.Range(0, 100));
    EXPECT_EQ(values, (std::vector<int>{12, 31, 78, 3, 73, 72, 83, 7}));
    EXPECT_EQ(Random().State(), Random(0).State());
}

TEST(RandomTest, StateRoundTripResumesTheSequence) {
    Random random(7);
    Draw(random, 10);
    // Saved after ten draws, so the restored generator has to go on with the eleventh and not with
    // the start of seed 7.
    const RandomState saved = random.State();
    const auto expected = Draw(random, 20);

    // Seeded differently on purpose: a match can then come only from the restored state.
    Random other(999);
    other.SetState(saved);
    EXPECT_EQ(other.State(), saved);
    EXPECT_EQ(expected, Draw(other, 20));
}

TEST(RandomTest, AllZeroStateIsRefused) {
    Random random(7);
    const RandomState before = random.State();
    random.SetState(RandomState{});
    EXPECT_EQ(random.State(), before);
}

TEST(RandomTest, IntegerRangeExcludesMaximumAndReachesBothEnds) {
    struct Case {
        int min;
        int max;
    };
    // The spans cross zero, lie wholly below it, or hold one value: in 10..11 each draw must be
    // 10, which sets both flags.
    for (const Case c : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{-100, -90}, Case{0, 7}}) {
        Random random(1);
        bool sawMin = false;
        bool sawLast = false;
        for (int i = 0; i < 5000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min) << c.min << ".." << c.max;
            ASSERT_LT(value, c.max) << c.min << ".." << c.max;
            sawMin |= value == c.min;
            // The maximum is excluded, so the last reachable value is one below it: 3 for the case
            // -3..4.
            sawLast |= value == c.max - 1;
        }
        EXPECT_TRUE(sawMin) << c.min << ".." << c.max;
        EXPECT_TRUE(sawLast) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntegerRangeWithEmptySpanReturnsMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A reversed span is not swapped here, unlike in the float overload, which accepts 3 to -1
    // below.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, IntegerRangeCoversTheWholeIntSpan) {
    Random random(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, too wide for an int, so a width computed by signed subtraction
        // would overflow.
        const int value = random.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(value, INT32_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntegerRangeIsRoughlyUniform) {
    Random random(11);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 6)];
    // Each of the six values is expected 10000 times and may be off by 1000.
    for (int count : counts) EXPECT_NEAR(count, draws / 6, draws / 60);
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    struct Case {
        float min;
        float max;
    };
    for (const Case c :
         {Case{0.0f, 1.0f}, Case{-2.5f, 2.5f}, Case{100.0f, 100.001f}, Case{3.0f, -1.0f}, Case{4.0f, 4.0f}}) {
        Random random(5);
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        // Both trackers start at the opposite end, so the first draw replaces them and an
        // unreached end shows up below.
        float seenLow = hi;
        float seenHigh = lo;
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seenLow = std::min(seenLow, value);
            seenHigh = std::max(seenHigh, value);
        }
        // Spread over the range, not stuck near one end.
        EXPECT_LE(seenLow, lo + (hi - lo) * 0.01f);
        // For -2.5..2.5 the highest of 5000 draws must reach at least 2.45. For 4..4 the tolerance
        // is zero and each draw must be exactly 4.
        EXPECT_GE(seenHigh, hi - (hi - lo) * 0.01f);
    }
}

TEST(RandomTest, ValueIsInUnitInterval) {
    Random random(9);
    double sum = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
    }
    // The mean of 20000 uniform draws has a standard error of about 0.002, so 0.01 leaves some
    // five times that.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(RandomTest, UnitVectorsAndRotations) {
    Random random(21);
    Vector3 sphereSum{0.0f};
    for (int i = 0; i < 2000; ++i) {
        const Vector3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphereSum += on;
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f + 1e-6f);
        const Quaternion q = random.Rotation();
        // Only a unit quaternion is a pure rotation; another length would scale what it turns.
        ASSERT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
    }
    // Directions spread evenly: the mean of many is near the centre.
    EXPECT_LT(glm::length(sphereSum / 2000.0f), 0.08f);
}

TEST(RandomTest, RotationsTurnForwardEverywhere) {
    Random random(4);
    Vector3 sum{0.0f};
    for (int i = 0; i < 4000; ++i) sum += random.Rotation() * Vec3::Forward;
    // The mean of 4000 independent unit vectors is typically about 1/sqrt(4000), or 0.016, long,
    // so 0.06 catches a bias without being tight.
    EXPECT_LT(glm::length(sum / 4000.0f), 0.06f);
}

TEST(RandomTest, ColorHsvWithinRequestedRanges) {
    Random random(8);
    for (int i = 0; i < 500; ++i) {
        // The arguments are minimum and maximum pairs for hue, saturation and value; only the hue
        // varies here, and alpha is left at its default.
        const Color c = random.ColorHSV(0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        // Full saturation and value: one channel at 1, one at 0.
        EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f);
        EXPECT_NEAR(std::min({c.r, c.g, c.b}), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    // With zero saturation the hue has no effect and each channel equals the value, 0.5. The last
    // pair fixes alpha at 0.25.
    const Color gray = random.ColorHSV(0.3f, 0.3f, 0.0f, 0.0f, 0.5f, 0.5f, 0.25f, 0.25f);
    EXPECT_EQ(gray, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    // A hue of one third is 120 degrees on the colour wheel, pure green.
    const Color green = random.ColorHSV(1.0f / 3.0f, 1.0f / 3.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(green.g, 1.0f, 1e-5f);
    EXPECT_NEAR(green.r, 0.0f, 1e-5f);
    EXPECT_NEAR(green.b, 0.0f, 1e-5f);
}

TEST(RandomTest, SharedIsOneGenerator) {
    Random& shared = Random::Shared();
    EXPECT_EQ(&shared, &Random::Shared());
    // The whole process draws from this generator, so its state is saved and restored to leave
    // other users' sequences as they were.
    const RandomState saved = shared.State();
    shared.Seed(77);
    Random local(77);
    EXPECT_EQ(shared.NextUInt(), local.NextUInt());
    shared.SetState(saved);
}

}  // namespace
}  // namespace engine
