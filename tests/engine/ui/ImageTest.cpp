/*
 * Checks the vertices that images put into the draw list: how much of the rectangle a fill covers,
 * and which texture coordinates a sprite region gets. Each test builds a texture and a sprite,
 * puts an image on a canvas, calls BuildDrawList and reads the batches afterwards. The list has to
 * be rebuilt after a change to the image before the vertices are looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Horizontal extent of some geometry: x0 to x1 in pixels, u0 to u1 in texture coordinates.
struct Span {
    float x0, x1, u0, u1;
};

Span HorizontalSpan(const UiDrawBatch& batch) {
    // Starts inverted, so the first vertex replaces all four bounds. A batch without vertices
    // would return these start values.
    Span span{1e9f, -1e9f, 1e9f, -1e9f};
    for (const UiVertex& v : batch.vertices) {
        span.x0 = std::min(span.x0, v.position.x);
        span.x1 = std::max(span.x1, v.position.x);
        span.u0 = std::min(span.u0, v.uv.x);
        span.u1 = std::max(span.u1, v.uv.x);
    }
    return span;
}

}  // namespace

class ImageTest : public UiTestScene {};

TEST_F(ImageTest, FilledImagesDrawOnlyTheFilledPartOfTheirWidth) {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 64;
    texture->height = 32;
    texture->rgba.assign(64 * 32 * 4, 255);
    std::shared_ptr<Sprite> sprite = Sprite::Create("bar", texture, {0, 0, 64, 32});
    ASSERT_TRUE(sprite);

    struct Case {
        const char* label;
        ImageType type;
        float fill;
        ImageFillOrigin origin;
        Span expected;  // pixels on a 200-wide image at x 100, and u of the sprite
    };
    // A fill cuts position and u alike, so the picture is cropped and not squeezed. A quarter of
    // 200 pixels is 50: from the right that leaves x 250 to 300 and u 0.75 to 1.
    const Case cases[] = {
        {"simple ignores fill", ImageType::Simple, 0.25f, ImageFillOrigin::Left, {100, 300, 0, 1}},
        {"full", ImageType::Filled, 1.0f, ImageFillOrigin::Left, {100, 300, 0, 1}},
        {"quarter from left", ImageType::Filled, 0.25f, ImageFillOrigin::Left, {100, 150, 0, 0.25f}},
        {"quarter from right", ImageType::Filled, 0.25f, ImageFillOrigin::Right, {250, 300, 0.75f, 1}},
        {"most from right", ImageType::Filled, 0.9f, ImageFillOrigin::Right, {120, 300, 0.1f, 1}},
    };
    Canvas& canvas = MakeCanvas();
    LayoutRect& rect = MakeRect(canvas.Owner(), "bar", {100, 10}, {200, 40});
    Image& image = rect.Owner().AddComponent<Image>();
    image.SetSprite(sprite);
    UiSystem& ui = UiSystem::Of(world);
    for (const Case& c : cases) {
        image.SetType(c.type);
        image.SetFillAmount(c.fill);
        image.SetFillOrigin(c.origin);
        ui.BuildDrawList();
        // Fatal, because the next line indexes the first batch.
        ASSERT_EQ(ui.DrawList().batches.size(), 1u) << c.label;
        const UiDrawBatch& batch = ui.DrawList().batches[0];
        EXPECT_EQ(batch.texture, texture) << c.label;
        // One quad drawn as two triangles, also when it is only partly filled.
        ASSERT_EQ(batch.vertices.size(), 6u) << c.label;
        const Span span = HorizontalSpan(batch);
        EXPECT_NEAR(span.x0, c.expected.x0, 1e-3f) << c.label;
        EXPECT_NEAR(span.x1, c.expected.x1, 1e-3f) << c.label;
        EXPECT_NEAR(span.u0, c.expected.u0, 1e-5f) << c.label;
        EXPECT_NEAR(span.u1, c.expected.u1, 1e-5f) << c.label;
    }

    // The type is still Filled from the last case. A Simple image would ignore the amount and be
    // drawn in full.
    image.SetFillAmount(0.0f);
    ui.BuildDrawList();
    EXPECT_TRUE(ui.DrawList().batches.empty()) << "an empty fill draws nothing";
}

TEST_F(ImageTest, SpriteRegionMapsToTextureCoordinatesWithTheTopRowAtVZero) {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 100;
    texture->height = 50;
    texture->rgba.assign(100 * 50 * 4, 255);
    // The region would run from x 90 to 110 in a texture 100 wide, so no sprite is created.
    EXPECT_FALSE(Sprite::Create("outside", texture, {90, 0, 20, 10})) << "regions must lie in the texture";
    std::shared_ptr<Sprite> sprite = Sprite::Create("icon", texture, {10, 0, 20, 10});
    Canvas& canvas = MakeCanvas();
    LayoutRect& rect = MakeRect(canvas.Owner(), "icon", {0, 0}, {20, 10});
    rect.Owner().AddComponent<Image>().SetSprite(sprite);
    UiSystem& ui = UiSystem::Of(world);
    ui.BuildDrawList();
    // Vertex 0 is the lower-left corner of the quad. Its u is the region's left edge, 10 of 100.
    // Screen y grows upwards while v grows downwards, so the lower corner gets the larger v of the
    // region.
    const UiVertex& lowerLeft = ui.DrawList().batches.at(0).vertices.at(0);
    EXPECT_EQ(lowerLeft.position, Vector2(0, 0));
    EXPECT_NEAR(lowerLeft.uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(lowerLeft.uv.y, 0.2f, 1e-6f);  // bottom of the region: row 10 of 50
}
