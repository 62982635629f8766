/*
 * Checks reading colours from hex text, swapping colour or alpha parts, and filling a texture with
 * one colour.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/Texture.h"
#include "foundation/ColorExtensions.h"

using VelmoraTools::ColorExtensions;

TEST(ColorExtensionsTest, HexTextsAlphaSwapsAndSolidTextures) {
    const engine::Color orange = ColorExtensions::HexToColor("FF8000");
    EXPECT_FLOAT_EQ(orange.r, 1.0f);
    EXPECT_NEAR(orange.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(orange.b, 0.0f);
    EXPECT_FLOAT_EQ(orange.a, 1.0f);
    // Lower-case digits work too, and 7f is 127. The trailing "zz" is ignored, so alpha stays 1.
    EXPECT_EQ(ColorExtensions::HexToColor("00ff7fzz"), engine::Color(0.0f, 1.0f, 127.0f / 255.0f, 1.0f));
    {
        LogCapture log;
        // Text too short for three channels falls back to black and logs one error.
        EXPECT_EQ(ColorExtensions::HexToColor("#12"), engine::Colors::Black);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    const engine::Color mixed =
        ColorExtensions::WithColor({0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f});
    // Red, green and blue come from the second colour, alpha 0.4 from the first.
    EXPECT_EQ(mixed, engine::Color(0.5f, 0.6f, 0.7f, 0.4f));
    EXPECT_FLOAT_EQ(ColorExtensions::WithAlpha(engine::Colors::Red, 0.25f).a, 0.25f);
    auto texture = ColorExtensions::ToTexture2D(engine::Colors::Green, 2, 3);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 3);
    // Coordinates count from zero, so this is the far corner of the 2 by 3 texture.
    EXPECT_EQ(texture->GetPixel(1, 2), engine::Colors::Green);
}
