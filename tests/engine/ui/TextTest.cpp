/*
 * Checks text measuring, line layout and the quads that text adds to the draw list, using the real
 * default fonts. Widths are mostly compared with each other and not with fixed numbers, so the
 * tests don't depend on exact glyph sizes. PreferredWidth and Layout can be called straight after
 * a change to the text, while drawn vertices are read after BuildDrawList.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestScene.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

class TextTest : public UiTestScene {
protected:
    // The scene is set up first, then both fonts are required. A fatal failure here keeps the test
    // body from running, so the tests can use Font::Default() without a check.
    void SetUp() override {
        UiTestScene::SetUp();
        ASSERT_TRUE(Font::Default()) << "DejaVu Sans must be installed (fonts-dejavu-core)";
        ASSERT_TRUE(Font::DefaultBold());
    }
    // Makes a new canvas on each call, with the text in a 300 x 200 rectangle at its lower-left
    // corner.
    Text& MakeText(const std::string& content, float size = 20.0f) {
        Canvas& canvas = MakeCanvas();
        LayoutRect& rect = MakeRect(canvas.Owner(), "text", {0, 0}, {300, 200});
        Text& text = rect.Owner().AddComponent<Text>();
        text.SetText(content);
        text.SetFontSize(size);
        return text;
    }
};

TEST_F(TextTest, WidthGrowsWithLengthAndSizeAndBoldDiffers) {
    Text& text = MakeText("Hello");
    const float hello = text.PreferredWidth();
    EXPECT_GT(hello, 20.0f);
    text.SetText("Hello world");
    const float helloWorld = text.PreferredWidth();
    EXPECT_GT(helloWorld, hello * 1.5f);
    text.SetText("<b>Hello world</b>");
    EXPECT_GT(text.PreferredWidth(), helloWorld) << "DejaVu Sans Bold is wider";
    text.SetText("Hello world");
    text.SetFontSize(40.0f);
    // Twice the font size gives twice the width, to within 2 percent.
    EXPECT_NEAR(text.PreferredWidth(), helloWorld * 2.0f, helloWorld * 0.02f);
    // Only the first word is at size 40 once the base size goes back to 20, so the width must lie
    // between that of the text all at 20 and double that.
    text.SetText("<size=40>Hello</size> world");
    text.SetFontSize(20.0f);
    EXPECT_GT(text.PreferredWidth(), helloWorld);
    EXPECT_LT(text.PreferredWidth(), helloWorld * 2.0f);
}

TEST_F(TextTest, WrapsAtSpacesAndAligns) {
    Text& text = MakeText("one two three four five six seven eight nine ten");
    const UiRect narrow{0, 0, 120, 400};
    text.SetWordWrap(false);
    // With wrapping off the text stays on one line, although it is wider than the 120 units given.
    EXPECT_EQ(text.Layout(narrow).lineCount, 1);
    text.SetWordWrap(true);
    const TextLayout::Result wrapped = text.Layout(narrow);
    EXPECT_GT(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, 120.0f);
    // The empty line between the two breaks counts, which makes three lines.
    text.SetText("a\n\nb");
    EXPECT_EQ(text.Layout(narrow).lineCount, 3);

    text.SetText("right");
    // Corner 1 lies on the right side of a quad and corner 2 on the upper side, which is enough to
    // find the outer edges of the text.
    const auto maxX = [](const TextLayout::Result& r) {
        float x = -1e9f;
        for (const UiQuad& q : r.quads) x = std::max(x, q.corners[1].x);
        return x;
    };
    const auto maxY = [](const TextLayout::Result& r) {
        float y = -1e9f;
        for (const UiQuad& q : r.quads) y = std::max(y, q.corners[2].y);
        return y;
    };
    text.SetAlignH(TextAlignH::Right);
    // The last glyph's quad needn't end exactly at the line's edge, hence the tolerance of 3.
    EXPECT_NEAR(maxX(text.Layout(narrow)), 120.0f, 3.0f);
    text.SetAlignH(TextAlignH::Left);
    EXPECT_LT(maxX(text.Layout(narrow)), 80.0f);
    text.SetAlignV(TextAlignV::Top);
    const float top = maxY(text.Layout(narrow));
    // With y growing upwards the top of the 400-high rectangle is at 400, so text aligned there
    // reaches above 380, and text at the bottom stays below 40.
    EXPECT_GT(top, 380.0f);
    text.SetAlignV(TextAlignV::Bottom);
    EXPECT_LT(maxY(text.Layout(narrow)), 40.0f);
}

TEST_F(TextTest, GlyphsComeFromTheFontAtlasWithTagColours) {
    Text& text = MakeText("<color=#FF000080>A</color>B");
    // Blue is for the untagged B. The A must stay pure red, so the tag colour replaces this one
    // and isn't multiplied with it, which would give black.
    text.SetColor({0, 0, 1, 1});
    UiSystem& ui = UiSystem::Of(world);
    ui.BuildDrawList();
    ASSERT_EQ(ui.DrawList().batches.size(), 1u);
    const UiDrawBatch& batch = ui.DrawList().batches[0];
    EXPECT_EQ(batch.texture, Font::Default()->Atlas());
    // Two glyphs with six vertices each: A starts at vertex 0 and B at vertex 6.
    ASSERT_EQ(batch.vertices.size(), 12u);
    EXPECT_NEAR(batch.vertices[0].color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(batch.vertices[0].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(batch.vertices[6].color, Color(0, 0, 1, 1));
    for (const UiVertex& v : batch.vertices) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

TEST_F(TextTest, InlineSpritesTakeSpaceAndUnknownOnesDoNot) {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 32;
    texture->height = 32;
    texture->rgba.assign(32 * 32 * 4, 255);
    // The shared registry outlives this test, so the sprite is removed again at the end.
    SpriteRegistry::Shared().Add(Sprite::Create("error", texture));
    Text& text = MakeText("x<sprite name=error>x");
    const float withSprite = text.PreferredWidth();
    text.SetText("xx");
    const float without = text.PreferredWidth();
    // At font size 20 the sprite must widen the line by more than 15.
    EXPECT_GT(withSprite, without + 15.0f);
    text.SetText("x<sprite name=missing>x");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), without);

    text.SetText("x<sprite name=error>x");
    UiSystem& ui = UiSystem::Of(world);
    ui.BuildDrawList();
    // Glyph, sprite, glyph: the sprite has a texture of its own, so the font atlas batch is broken
    // in two to keep the drawing order.
    ASSERT_EQ(ui.DrawList().batches.size(), 3u);
    EXPECT_EQ(ui.DrawList().batches[1].texture, texture);
    SpriteRegistry::Shared().Remove("error");
}
