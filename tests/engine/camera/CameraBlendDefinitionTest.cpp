/*
 * Pins down how a camera blend definition decides that it is a cut, how it turns progress into a
 * weight, and how it travels through JSON. Definitions come from Cut(), Make() or FromCurve(), and
 * reading JSON updates an existing definition in place. Members absent from the text therefore
 * keep their old values, while a failed read is expected to report the bad member.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/CameraBlendDefinition.h"

namespace {

using engine::CameraBlendDefinition;
using engine::CameraBlendStyle;

TEST(CameraBlendDefinitionTest, CutsAreTheCutStyleOrNoDuration) {
    EXPECT_TRUE(CameraBlendDefinition::Cut().IsCut());
    EXPECT_TRUE(CameraBlendDefinition::Make(CameraBlendStyle::Linear, 0.0f).IsCut());
    // A negative duration counts as no duration, whatever the style says.
    EXPECT_TRUE(CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, -1.0f).IsCut());
    EXPECT_FALSE(CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 0.1f).IsCut());
    // A cut has full weight even at progress 0, so the target shows at once.
    EXPECT_EQ(CameraBlendDefinition::Cut().Weight(0.0f), 1.0f);
}

TEST(CameraBlendDefinitionTest, CustomStyleWithoutKeysFallsBackToLinear) {
    CameraBlendDefinition custom = CameraBlendDefinition::FromCurve({}, 1.0f);
    EXPECT_TRUE(custom.HasMissingCurve());
    EXPECT_FLOAT_EQ(custom.Weight(0.3f), 0.3f);
    // Progress outside 0..1 is held at the ends.
    EXPECT_FLOAT_EQ(custom.Weight(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(custom.Weight(7.0f), 1.0f);
}

TEST(CameraBlendDefinitionTest, JsonKeepsStyleDurationAndCurveAndNamesBadMembers) {
    const CameraBlendDefinition custom =
        CameraBlendDefinition::FromCurve(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.75f);
    CameraBlendDefinition read;
    ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(custom), read));
    EXPECT_EQ(read.style, CameraBlendStyle::Custom);
    EXPECT_FLOAT_EQ(read.duration, 0.75f);
    EXPECT_EQ(read.curve, custom.curve);

    // Reads into the definition filled above, so its 0.75 s duration is what an absent member
    // should leave behind.
    ASSERT_TRUE(engine::FromJsonText(R"({"style":"EaseOut"})", read));
    EXPECT_EQ(read.style, CameraBlendStyle::EaseOut);
    EXPECT_FLOAT_EQ(read.duration, 0.75f);  // missing members keep what was there

    struct Bad {
        const char* text;
        const char* member;
    };
    for (const Bad& bad :
         {Bad{R"({"style":"Wobble"})", "style"}, Bad{R"({"style":3})", "style"},
          Bad{R"({"duration":"long"})", "duration"}, Bad{R"({"curve":{"keys":4}})", "curve.keys"}}) {
        std::string error;
        // Starting from Cut makes a partly applied read visible, since the style would differ
        // afterwards.
        CameraBlendDefinition untouched = CameraBlendDefinition::Cut();
        EXPECT_FALSE(engine::FromJsonText(bad.text, untouched, &error)) << bad.text;
        // The member is searched for with its quotes, and a nested one by its dotted path, as in
        // 'curve.keys'.
        EXPECT_NE(error.find(std::string("'") + bad.member + "'"), std::string::npos) << error;
        EXPECT_EQ(untouched.style, CameraBlendStyle::Cut);
    }
}

}  // namespace
