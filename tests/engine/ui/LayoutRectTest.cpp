/*
 * Checks how anchors, pivot, position and size turn into a rectangle on screen, through parents,
 * scaled objects and a scaled canvas. The tests set the layout values on objects under a canvas
 * and read ScreenRect, with Rect giving the same rectangle in local units around the pivot. No
 * step or draw list build is needed between a change and the reading. Unless a test resizes it,
 * the screen is 1000 x 2000 with y growing upwards.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"

using namespace engine;

namespace {

// Compares with a tolerance of a thousandth, since the rectangles come from float arithmetic. The
// label names the case in a failure.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// One set of layout inputs with the screen rectangle it must give.
struct AnchorCase {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect screen;  // expected on the 1000 x 2000 screen
};

}  // namespace

class LayoutRectTest : public UiTestScene {};

TEST_F(LayoutRectTest, AnchorsAndPivotsPlaceTheRectangleOnScreen) {
    // Size is the span between the anchors plus sizeDelta, and the pivot sits at its own fraction
    // of that span plus anchoredPosition. For the split anchors the span is x 250 to 750, so the
    // width is 500 - 100 = 400. Pivot x 0 lies at 250. Pivot y 0.5 lies at 1000 + 10 = 1010, and
    // half the height of 40 below it gives 990.
    const AnchorCase cases[] = {
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 1960}},
        {"stretched, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}, {5, -5, 1000, 2000}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 1930, 100, 50}},
        {"centred, centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {400, 950, 200, 100}},
        {"centred, top-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {500, 900, 200, 100}},
        {"centred, bottom-right pivot, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {50, -50},
         {200, 100},
         {350, 950, 200, 100}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 1880, 1000, 120}},
        {"split anchors with pivot",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0, 0.5f},
         {0, 10},
         {-100, 40},
         {250, 990, 400, 40}},
    };
    Canvas& canvas = MakeCanvas();
    for (const AnchorCase& c : cases) {
        // Each case gets its own object under the same canvas, so values left from one case can't
        // reach the next.
        SceneObject& object = world.CreateObject(c.label, &canvas.Owner());
        auto& rect = object.AddComponent<LayoutRect>();
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectRect(rect.ScreenRect(), c.screen, c.label);
        // The local rectangle has the pivot at the origin.
        ExpectRect(
            rect.Rect(),
            {-c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height},
            c.label);
    }
}

TEST_F(LayoutRectTest, OffsetsAreDerivedAndSettingOneKeepsTheOtherCorner) {
    Canvas& canvas = MakeCanvas();
    SceneObject& object = world.CreateObject("panel", &canvas.Owner());
    auto& panel = object.AddComponent<LayoutRect>();
    panel.SetAnchorMin({1, 1});
    panel.SetAnchorMax({1, 1});
    panel.SetPivot({1, 1});
    panel.SetAnchoredPosition({-10, -20});
    panel.SetSizeDelta({100, 50});
    // The offsets run from the anchors to the corners. The pivot is the upper-right corner at
    // (-10, -20), and taking off the size of 100 x 50 gives (-110, -70).
    EXPECT_EQ(panel.OffsetMin(), Vector2(-110, -70));
    EXPECT_EQ(panel.OffsetMax(), Vector2(-10, -20));

    // Stretch it and move only the lower-left corner: the upper-right stays put.
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetPivot({0.5f, 0.5f});
    panel.SetOffsetMin({10, 20});
    panel.SetOffsetMax({-30, -40});
    // With stretched anchors the corners are (10, 20) and (1000 - 30, 2000 - 40) = (970, 1960),
    // which makes 960 x 1940.
    ExpectRect(panel.ScreenRect(), {10, 20, 960, 1940}, "both offsets");
    panel.SetOffsetMin({0, 0});
    ExpectRect(panel.ScreenRect(), {0, 0, 970, 1960}, "lower-left moved");
    EXPECT_EQ(panel.OffsetMax(), Vector2(-30, -40));
}

TEST_F(LayoutRectTest, NestedRectanglesUseTheirParentsRectangle) {
    Canvas& canvas = MakeCanvas();
    LayoutRect& parent = MakeRect(canvas.Owner(), "parent", {100, 100}, {400, 200});
    SceneObject& childObject = world.CreateObject("child", &parent.Owner());
    auto& child = childObject.AddComponent<LayoutRect>();
    child.SetAnchorMin({0, 0.5f});
    child.SetAnchorMax({1, 0.5f});
    child.SetSizeDelta({-20, 50});
    // The parent covers x 100 to 500 and y 100 to 300. The width is 400 - 20 = 380 around x 300,
    // so it starts at 110. The anchor height is y 200, and half of 50 below it is 175.
    ExpectRect(child.ScreenRect(), {110, 175, 380, 50}, "stretched across the parent");

    // An object without a LayoutRect passes its parent's rectangle on.
    SceneObject& plain = world.CreateObject("plain", &parent.Owner());
    LayoutRect& grandchild = MakeRect(plain, "grandchild", {10, 10}, {20, 20});
    ExpectRect(grandchild.ScreenRect(), {110, 110, 20, 20}, "through a plain object");
}

TEST_F(LayoutRectTest, LocalScaleScalesAroundThePivotAndPointsMapBack) {
    Canvas& canvas = MakeCanvas();
    SceneObject& object = world.CreateObject("scaled", &canvas.Owner());
    auto& rect = object.AddComponent<LayoutRect>();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({100, 100});
    object.GetTransform().SetLocalScale({2, 0.5f, 1});
    // The pivot is at the screen centre (500, 1000). The width doubles to 200 and the height
    // halves to 50, both around that point.
    ExpectRect(rect.ScreenRect(), {400, 975, 200, 50}, "scaled about the centre");
    ExpectRect(rect.Rect(), {-50, -50, 100, 100}, "local size unchanged");

    // Children scale with it.
    LayoutRect& child = MakeRect(object, "child", {0, 0}, {10, 10});
    // The scale applies to the child's size as well: 10 x 10 becomes 20 x 5, at the lower-left
    // corner of the scaled parent.
    ExpectRect(child.ScreenRect(), {400, 975, 20, 5}, "child of scaled");

    Vector2 local{0.0f};
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({550, 1010}, local));
    // The point is (50, 10) from the pivot on screen. Dividing by the scale gives 50 / 2 = 25 and
    // 10 / 0.5 = 20.
    EXPECT_NEAR(local.x, 25.0f, 1e-3f);
    EXPECT_NEAR(local.y, 20.0f, 1e-3f);

    // A scale of zero can't be divided out again, so the call has to report failure.
    object.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({550, 1010}, local))
        << "collapsed rectangles have no local points";
}

TEST_F(LayoutRectTest, OverlayCanvasRootCoversTheScreenInCanvasUnits) {
    Canvas& canvas = MakeCanvas();
    canvas.Owner().AddComponent<CanvasScaler>();
    // Half of the 946 x 2048 reference in both directions, so the factor is 0.5 whatever the
    // match. Dividing the screen by it gives back the reference as the canvas size.
    Screen::SetSize(473, 1024);
    EXPECT_NEAR(canvas.ScaleFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(canvas.Size().x, 946.0f, 1e-3f);
    EXPECT_NEAR(canvas.Size().y, 2048.0f, 1e-3f);
    // A 100-unit square in the corner covers 50 pixels.
    LayoutRect& corner = MakeRect(canvas.Owner(), "corner", {0, 0}, {100, 100});
    ExpectRect(corner.ScreenRect(), {0, 0, 50, 50}, "scaled canvas");
    // ScreenRect stays in pixels, so the root covers 473 x 1024 and not the canvas size.
    ExpectRect(canvas.GetComponent<LayoutRect>()->ScreenRect(), {0, 0, 473, 1024}, "root");
}
