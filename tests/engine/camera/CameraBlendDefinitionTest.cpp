#include <gtest/gtest.h>

#include "engine/camera/CameraBlendDefinition.h"

namespace {

using engine::CameraBlendDefinition;
using engine::CameraBlendStyle;

TEST(CameraBlendDefinitionTest, CutsAreTheCutStyleOrNoDuration) {
    EXPECT_TRUE(CameraBlendDefinition::Cut().IsCut());
    EXPECT_TRUE(CameraBlendDefinition::Make(CameraBlendStyle::Linear, 0.0f).IsCut());
    EXPECT_TRUE(CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, -1.0f).IsCut());
    EXPECT_FALSE(CameraBlendDefinition::Make(CameraBlendStyle::EaseIn, 0.1f).IsCut());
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

}  // namespace
