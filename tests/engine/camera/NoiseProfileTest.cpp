/*
 * Samples a noise profile directly, without a camera, and checks its JSON form. Sample() takes a
 * time, a seed and an optional amplitude gain and returns an offset, while the JSON reader changes
 * an existing profile in place. Failed reads are checked against a default profile, whose
 * amplitudes are zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/NoiseProfile.h"

namespace {

using engine::NoiseProfile;
using engine::Vector3;

TEST(NoiseProfileTest, ChannelsAreIndependentAndScaledByTheAmplitudeGain) {
    NoiseProfile profile;
    profile.positionAmplitude = Vector3{1.0f};
    profile.rotationAmplitude = Vector3{1.0f};
    // Independent channels may still cross now and then, so the test asks for more than 180
    // differing samples out of 199, not all of them.
    int axesApart = 0;
    for (int i = 1; i < 200; ++i) {
        const double t = i * 0.05;
        const engine::NoiseOffset offset = profile.Sample(t, 4u);
        if (std::fabs(offset.position.x - offset.position.y) > 1e-3f) ++axesApart;
        const engine::NoiseOffset doubled = profile.Sample(t, 4u, 2.0f);
        // Same time and seed, so the gain is the only difference and doubles the offset.
        EXPECT_FLOAT_EQ(doubled.position.z, 2.0f * offset.position.z);
    }
    EXPECT_GT(axesApart, 180);
    EXPECT_FALSE(profile.IsSilent());
    EXPECT_TRUE(NoiseProfile{}.IsSilent());
}

TEST(NoiseProfileTest, JsonTakesVectorsOrOneNumberAndNamesBadMembers) {
    NoiseProfile profile;
    profile.positionAmplitude = {0.1f, 0.2f, 0.3f};
    profile.rotationFrequency = {4.0f, 5.0f, 6.0f};
    NoiseProfile read;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(profile), read));
    EXPECT_EQ(read.positionAmplitude, profile.positionAmplitude);
    EXPECT_EQ(read.rotationFrequency, profile.rotationFrequency);

    ASSERT_TRUE(engine::FromJsonText(R"({"rotationAmplitude": 2.5})", read));
    // A single number fills all three axes.
    EXPECT_EQ(read.rotationAmplitude, Vector3{2.5f});
    EXPECT_EQ(read.positionAmplitude, profile.positionAmplitude);

    // Covers too few elements, a wrong element type, a wrong member type, and a number too large
    // for a float.
    for (const char* bad : {R"({"positionAmplitude":[1,2]})", R"({"positionAmplitude":[1,"a",3]})",
                            R"({"positionAmplitude":"big"})", R"({"positionAmplitude":[1,2,1e60]})"}) {
        std::string error;
        NoiseProfile untouched;
        EXPECT_FALSE(engine::FromJsonText(bad, untouched, &error)) << bad;
        EXPECT_NE(error.find("positionAmplitude"), std::string::npos) << error;
        // The leading 1 of a bad array must not be left behind in the profile.
        EXPECT_EQ(untouched.positionAmplitude, Vector3{0.0f});
    }
}

}  // namespace
