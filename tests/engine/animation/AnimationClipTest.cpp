/*
 * Checks the clip's own arithmetic with no world or animator: keys go in through the Add calls,
 * and the static Sample reads a track at a given time. Sample only holds or blends between keys;
 * looping is a separate step, LocalTime, which turns a running time into a time inside the clip. A
 * player needs both, LocalTime first and Sample second.
 */
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"  // clip keys and curve keys live side by side
#include "engine/animation/AnimationClip.h"

namespace {

using engine::AnimationClip;
using engine::Vector3;

// Compares by component with a small tolerance, since blended values are rarely exact in float.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// With keys (0, 1, 0) at 0 s and (2, 0, 0) at 1 s, time 0.25 gives x = 0.5 and y = 0.75. Times
// before the first key or after the last return that key's value and never extrapolate.
TEST(AnimationClipTest, SamplesAtAndBetweenKeysAndHoldsOutsideThem) {
    AnimationClip clip("walk");
    // Added out of order on purpose: tracks keep their keys sorted.
    clip.AddPositionKey("Hips", 1.0f, {2.0f, 0.0f, 0.0f})
        .AddPositionKey("Hips", 0.0f, {0.0f, 1.0f, 0.0f})
        .AddScaleKey("Hips", 0.5f, {2.0f, 2.0f, 2.0f});
    const engine::BoneTracks& hips = clip.Bones().front();
    struct Case {
        float time;
        Vector3 position;
    };
    for (const Case& c : {Case{-1.0f, {0, 1, 0}}, Case{0.0f, {0, 1, 0}}, Case{0.25f, {0.5f, 0.75f, 0}},
                          Case{1.0f, {2, 0, 0}}, Case{3.0f, {2, 0, 0}}}) {
        SCOPED_TRACE(c.time);
        ExpectNear(AnimationClip::Sample(hips.position, c.time), c.position);
    }
    // A track with a single key gives its value at every time, even before the key.
    ExpectNear(AnimationClip::Sample(hips.scale, 0.0f), {2, 2, 2});
    // No length was set, so it comes from the latest key. The three Add calls name the same path
    // and share one bone entry.
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    EXPECT_EQ(clip.Bones().size(), 1u);
}

TEST(AnimationClipTest, RotationAcrossHalfATurnTakesTheShortWay) {
    AnimationClip clip;
    // 170° to -170° about y: the short way is 20° through 180°, not 340° through 0°.
    clip.AddEulerKey("Hips", 0.0f, {0.0f, 170.0f, 0.0f}).AddEulerKey("Hips", 1.0f, {0.0f, -170.0f, 0.0f});
    // The same rotation stored with the opposite sign must not change the path.
    clip.AddRotationKey("Chest", 0.0f, engine::IDENTITY_ROTATION)
        .AddRotationKey("Chest", 1.0f, -engine::AngleAxis(90.0f, engine::Vec3::Up));
    const auto& bones = clip.Bones();
    const engine::Quaternion middle = AnimationClip::Sample(bones[0].rotation, 0.5f);
    EXPECT_LT(engine::Angle(middle, engine::AngleAxis(180.0f, engine::Vec3::Up)), 0.1f);
    // A quarter of the 20° way from 170° is 175°.
    const engine::Quaternion quarter = AnimationClip::Sample(bones[0].rotation, 0.25f);
    EXPECT_LT(engine::Angle(quarter, engine::AngleAxis(175.0f, engine::Vec3::Up)), 0.1f);
    // Blending towards the negated quaternion as it stands would go 270° the other way and pass
    // through -135° here, not 45°.
    const engine::Quaternion chest = AnimationClip::Sample(bones[1].rotation, 0.5f);
    EXPECT_LT(engine::Angle(chest, engine::AngleAxis(45.0f, engine::Vec3::Up)), 0.1f);
}

TEST(AnimationClipTest, StepTracksHoldTheEarlierKeyAndFloatsInterpolate) {
    AnimationClip clip;
    clip.AddBlendShapeKey("Body", "Smile", 0.0f, 0.0f).AddBlendShapeKey("Body", "Smile", 1.0f, 100.0f);
    clip.AddMaterialFloatKey("Body", "_Glow", 0.0f, 1.0f).AddMaterialFloatKey("Body", "_Glow", 1.0f, 3.0f);
    // Asking for a float track that already exists returns that track, so this changes the keys
    // added above; the count of two below confirms that no third was made.
    clip.Float("Body", engine::FloatTarget::MaterialFloat, "_Glow").curve.interpolation =
        engine::KeyInterpolation::Step;
    ASSERT_EQ(clip.Floats().size(), 2u);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(clip.Floats()[0].curve, 0.25f), 25.0f);
    // A step track jumps exactly on the key: still 1 at 0.99 s, and 3 at 1 s.
    EXPECT_FLOAT_EQ(AnimationClip::Sample(clip.Floats()[1].curve, 0.99f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(clip.Floats()[1].curve, 1.0f), 3.0f);
}

TEST(AnimationClipTest, LocalTimeWrapsLoopsAndHoldsOnceClips) {
    AnimationClip clip;
    clip.SetLength(2.0f);
    // Looping wraps into the 2 s length: 5 s is two passes and 1 s more, and -0.5 s counts back
    // from the end to 1.5 s. Without looping the time is clamped to 0..2.
    EXPECT_FLOAT_EQ(clip.LocalTime(5.0, true), 1.0f);
    EXPECT_FLOAT_EQ(clip.LocalTime(-0.5, true), 1.5f);
    EXPECT_FLOAT_EQ(clip.LocalTime(5.0, false), 2.0f);
    EXPECT_FLOAT_EQ(clip.LocalTime(-1.0, false), 0.0f);
    // A length of zero has nothing to wrap by, so the result must be 0 and not the outcome of a
    // division by zero.
    AnimationClip pose;  // no length, no keys
    EXPECT_FLOAT_EQ(pose.LocalTime(3.0, true), 0.0f);
}

}  // namespace
