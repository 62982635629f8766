/*
 * Pins down how a keyframed curve is sampled, edited and carried through JSON. Most tests build a
 * curve from a preset or a key list and compare Evaluate at chosen times with values worked out by
 * hand. The editing test looks instead at the key order and at the index or -1 that AddKey and
 * MoveKey return. The JSON tests use the nlohmann conversions for good input and FromJsonText,
 * which reports by return value and error text, for malformed input. Each test builds its own
 * curves, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/AnimationCurve.h"
#include "engine/Json.h"

namespace engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Duration(), 0.0f);

    AnimationCurve single;
    single.AddKey(2.0f, 7.0f);
    for (float t : {-10.0f, 2.0f, 50.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(AnimationCurveTest, ClampedOutsideItsKeys) {
    // The slope is (20 - 10) / (3 - 1) = 5 per unit of time, so t = 1.5 gives 10 + 0.5 * 5 = 12.5.
    // Times before 1 or after 3 take the value of the nearest key.
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    struct Case {
        float time;
        float expected;
    };
    for (const Case c : {Case{-5.0f, 10.0f}, Case{1.0f, 10.0f}, Case{2.0f, 15.0f}, Case{3.0f, 20.0f},
                         Case{99.0f, 20.0f}, Case{1.5f, 12.5f}}) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected) << "t=" << c.time;
    }
    EXPECT_EQ(curve.FirstTime(), 1.0f);
    EXPECT_EQ(curve.LastTime(), 3.0f);
    EXPECT_EQ(curve.Duration(), 2.0f);
}

TEST(AnimationCurveTest, LinearPresetIsStraightAcrossSeveralSegmentsOfTime) {
    // The slope is (4 - -4) / 8 = 1, which is why the expected value below is simply -4 + t.
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, -4.0f, 8.0f, 4.0f);
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) * 0.5f;
        EXPECT_NEAR(curve.Evaluate(t), -4.0f + t, 1e-5f) << "t=" << t;
    }
}

TEST(AnimationCurveTest, EaseInOutIsSymmetricWithFlatEnds) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.5f);
    // The curve is point-symmetric about (1, 0.5), so the values at t and 2 - t must add up to 1.
    for (float t : {0.1f, 0.3f, 0.7f, 0.95f}) {
        EXPECT_NEAR(curve.Evaluate(t) + curve.Evaluate(2.0f - t), 1.0f, 1e-5f) << "t=" << t;
    }
    // One-sided differences stand in for the end slopes. Near a flat end the curve grows with the
    // square of time, so the quotient is about 7.5e-4 for this h, well inside the 1e-2 tolerance.
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, 0.0f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(2.0f) - curve.Evaluate(2.0f - h)) / h, 0.0f, 1e-2f);
    // Steepest in the middle: faster than the straight line there.
    EXPECT_GT((curve.Evaluate(1.0f + h) - curve.Evaluate(1.0f - h)) / (2 * h), 0.5f);
}

TEST(AnimationCurveTest, ConstantPreset) {
    const AnimationCurve curve = AnimationCurve::Constant(0.0f, 5.0f, 3.0f);
    for (float t : {-1.0f, 0.0f, 2.5f, 5.0f, 9.0f}) EXPECT_EQ(curve.Evaluate(t), 3.0f);
}

TEST(AnimationCurveTest, HermiteMatchesHandComputedValue) {
    // Keys (1, 2, out 3) and (3, 6, in -1): duration 2, s = 0.25 at t = 1.5.
    // h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875
    // v = 0.84375*2 + 0.140625*3*2 + 0.15625*6 + -0.046875*(-1)*2 = 3.5625
    AnimationCurve curve;
    // The later key goes in first, so the result is right only if AddKey sorts by time; the
    // segment must start at the key with time 1 and use its out tangent.
    curve.AddKey(Keyframe{3.0f, 6.0f, -1.0f, 0.0f});
    curve.AddKey(Keyframe{1.0f, 2.0f, 0.0f, 3.0f});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 3.5625f);
}

TEST(AnimationCurveTest, TangentsAreScaledBySegmentDuration) {
    // The same shape stretched in time with slopes scaled down keeps the same values.
    const AnimationCurve shortCurve({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, -1.0f, 0.0f}});
    // Slopes are per unit of time, so a segment four times as long needs a quarter of each: 0.5 *
    // 4 = 2 and -0.25 * 4 = -1, the short curve's tangents.
    const AnimationCurve longCurve({Keyframe{0.0f, 0.0f, 0.0f, 0.5f}, Keyframe{4.0f, 1.0f, -0.25f, 0.0f}});
    for (float s : {0.1f, 0.4f, 0.8f})
        EXPECT_NEAR(shortCurve.Evaluate(s), longCurve.Evaluate(4.0f * s), 1e-5f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsUntilTheNextKey) {
    struct Case {
        float outOfFirst;
        float inOfSecond;
    };
    // One infinite tangent is enough to turn the segment into a step, whether it leaves the first
    // key or enters the second; on the outgoing side the sign makes no difference.
    for (const Case c : {Case{INF, 0.0f}, Case{0.0f, INF}, Case{-INF, 0.0f}}) {
        const AnimationCurve curve({Keyframe{0.0f, 1.0f, 0.0f, c.outOfFirst},
                                    Keyframe{1.0f, 5.0f, c.inOfSecond, 0.0f},
                                    Keyframe{2.0f, 9.0f, 0.0f, 0.0f}});
        // The comparison is exact because an infinite slope must never enter the Hermite sum: at
        // the key itself its weight is 0, and 0 times infinity is NaN.
        EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
        EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
        EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
        EXPECT_GT(curve.Evaluate(1.5f), 5.0f);  // later segments blend as usual
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndTimesUnique) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed. Time 0 goes in front of time 2 and also gets
    // index 0, then time 1 lands between them at index 1.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    // NaN compares false with every time, so it has no place in a sorted list and is refused like
    // a duplicate.
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[1].value, 10.0f);
    EXPECT_EQ(curve.Keys()[1].inTangent, 0.0f);  // AddKey(time, value) keys are flat

    // MoveKey sorts again and returns the new index: times 0, 1, 2 become 1, 2, 3, so the moved
    // key ends at 2 and the key at time 1 becomes the first.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, 30.0f}), 2);
    EXPECT_EQ(curve.Keys().front().time, 1.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.0f, 1.0f}), -1);  // time taken: unchanged
    EXPECT_EQ(curve.Keys().front().value, 10.0f);
    curve.RemoveKey(5);  // out of range: logged, nothing removed
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 2);

    const AnimationCurve fromList({Keyframe{1.0f, 1.0f}, Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 7.0f}});
    ASSERT_EQ(fromList.Length(), 2);
    EXPECT_EQ(fromList.Keys()[1].value, 1.0f);  // the first key at a time wins
}

TEST(AnimationCurveTest, ZeroLengthPresetsJumpToTheEndValue) {
    // With equal start and end times there is no segment to divide by, and the end value wins over
    // the start value.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 4.0f).Evaluate(2.0f), 4.0f);
    EXPECT_EQ(AnimationCurve::EaseInOut(1.0f, 0.0f, 1.0f, 4.0f).Length(), 1);
}

TEST(AnimationCurveTest, JsonRoundTripKeepsStepTangents) {
    const AnimationCurve curve({Keyframe{0.0f, 1.0f, 0.0f, INF}, Keyframe{0.5f, 2.0f, -INF, 1.5f},
                                Keyframe{1.0f, 3.0f, 0.25f, 0.0f}});
    const nlohmann::json json = curve;
    // JSON has no number for infinity, and nlohmann writes a non-finite float as null, so step
    // tangents are stored as strings to survive saved text.
    EXPECT_EQ(json["keys"][0]["outTangent"], "Infinity");
    EXPECT_EQ(json["keys"][1]["inTangent"], "-Infinity");
    EXPECT_EQ(json.get<AnimationCurve>(), curve);
    // ordered_json is a different type from json, so the conversions have to work for both.
    EXPECT_EQ(nlohmann::ordered_json(curve).get<AnimationCurve>(), curve);
}

TEST(AnimationCurveTest, JsonReadsMissingTangentsAsZeroAndSortsKeys) {
    const auto json = nlohmann::json::parse(R"({"keys":[{"time":1,"value":4},{"time":0,"value":2}]})");
    const auto curve = json.get<AnimationCurve>();
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0], (Keyframe{0.0f, 2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(curve.Keys()[1], (Keyframe{1.0f, 4.0f, 0.0f, 0.0f}));
}

TEST(AnimationCurveTest, MalformedJsonFailsNamingTheMemberAndLeavesTheCurve) {
    struct Case {
        const char* text;
        const char* member;
    };
    // The last row repeats time 0. In JSON that is an error reported at the second key, whereas
    // the key-list constructor quietly drops the later key.
    for (const Case c : {Case{R"({"keys":3})", "keys"}, Case{R"({"keys":[{"value":1}]})", "keys.0.time"},
                         Case{R"({"keys":[{"time":"soon","value":1}]})", "keys.0.time"},
                         Case{R"({"keys":[{"time":0,"value":1,"inTangent":"steep"}]})", "keys.0.inTangent"},
                         Case{R"({"keys":[{"time":0,"value":1},{"time":0,"value":2}]})", "keys.1.time"}}) {
        // The target starts as a constant 5, a value found in none of the bad texts, so a
        // half-finished read that touched the curve would show up in the Evaluate check.
        AnimationCurve curve = AnimationCurve::Constant(0.0f, 1.0f, 5.0f);
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, curve, &error)) << c.text;
        EXPECT_NE(error.find(c.member), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(curve.Evaluate(0.5f), 5.0f) << c.text;
    }
    AnimationCurve curve;
    // The error argument may be left out.
    EXPECT_TRUE(FromJsonText(R"({"keys":[{"time":0,"value":1}]})", curve));
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
}

}  // namespace
}  // namespace engine
