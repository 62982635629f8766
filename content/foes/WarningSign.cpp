/*
 * Describes the warning sign as four plain images, a rim, a diamond, a bar and a dot, whose
 * measures are all fractions of one size. DescribeMarks can be used alone under any canvas, while
 * DescribeWorldSign first adds the canvas, the group and the blinking component, then calls it.
 */
#include "content/foes/WarningSign.h"

#include "content/scenes/Palette.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/WidgetGroup.h"
#include "game/WarningCanvas.h"

namespace freefall {

using namespace engine;

namespace {

// Both anchors sit at the parent's centre, so the size delta is the image's full size and the
// position is an offset from the middle.
void Mark(TemplateBuilder& b, const Vector2& size, const Vector2& at, float turn, const Color& color) {
    b.Euler({0.0f, 0.0f, turn})
        .Add<LayoutRect>([size, at](LayoutRect& rect) {
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetSizeDelta(size);
            rect.SetAnchoredPosition(at);
        })
        .Add<Image>([color](Image& image) {
            image.SetColor(color);
            image.SetRaycastTarget(false);
        });
}

}  // namespace

// For a size of 1.6 the rim's side is 1.131, which turned by 45 degrees spans 1.6 from tip to tip.
// The diamond spans 84% of that, 1.344, leaving 0.128 of white at each tip.
void WarningSign::DescribeMarks(TemplateBuilder& sign, const WarningTuning& tuning, float size) {
    const Color red = Palette::Get(tuning.color);
    const Color white = Palette::Get(tuning.mark);
    // A diamond is a square turned by 45 degrees; its white rim makes it read on any sky.
    const float side = size * 0.70710678f;
    sign.Child("Rim",
               [&](TemplateBuilder& b) {
                   Mark(b, {side, side}, {0.0f, 0.0f}, 45.0f, white);
               })
        .Child("Diamond",
               [&](TemplateBuilder& b) {
                   Mark(b, {side * 0.84f, side * 0.84f}, {0.0f, 0.0f}, 45.0f, red);
               })
        .Child("Bar",
               [&](TemplateBuilder& b) {
                   // The bar reaches from -0.11 to 0.25 of the size and the dot from -0.26 to
                   // -0.14, which leaves a gap of 0.03 between them.
                   Mark(b, {size * 0.11f, size * 0.36f}, {0.0f, size * 0.07f}, 0.0f, white);
               })
        .Child("Dot", [&](TemplateBuilder& b) {
            Mark(b, {size * 0.12f, size * 0.12f}, {0.0f, -size * 0.2f}, 0.0f, white);
        });
}

void WarningSign::DescribeWorldSign(TemplateBuilder& sign, const WarningTuning& tuning) {
    const float size = tuning.size;
    sign.Add<LayoutRect>([size](LayoutRect& rect) {
            rect.SetSizeDelta({size, size});
        })
        .Add<Canvas>([](Canvas& canvas) { canvas.SetRenderMode(CanvasRenderMode::WorldSpace); })
        .Add<WidgetGroup>([](WidgetGroup& group) {
            // The sign starts fully transparent, and neither reacts to touches nor blocks them.
            group.SetAlpha(0.0f);
            group.SetInteractable(false);
            group.SetBlocksTouches(false);
        })
        .Add<WarningCanvas>([tuning](WarningCanvas& warning) {
            warning.SetFadeDuration(tuning.fadeDuration);
            warning.SetStayDuration(tuning.stayDuration);
            warning.SetHideDuration(tuning.hideDuration);
        });
    DescribeMarks(sign, tuning, size);
}

}  // namespace freefall
