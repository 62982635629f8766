/*
 * Checks which widget a touch point hits and in what order canvases and widgets are drawn,
 * including nested and world-space canvases and the device safe area. Tests build a small
 * hierarchy, then ask Raycast or IsPointerOverUi about a point, or build the draw list and read
 * its batches. Hit tests answer from the current scene without a build, while drawn output is
 * refreshed by BuildDrawList or a world step. Sorting order decides between canvases and hierarchy
 * order within one, and the widget drawn last is the one on top for touches too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

class UiSystemTest : public UiTestScene {};

TEST_F(UiSystemTest, PointerOverUiSkipsNonBlockingGroupsButNotTransparentWidgets) {
    Canvas& canvas = MakeCanvas();
    UiSystem& ui = UiSystem::Of(world);

    // A full-screen panel whose group lets touches through, with one blocking child.
    LayoutRect& panel = MakeRect(canvas.Owner(), "panel", {0, 0}, {1000, 2000});
    // The image covers the whole screen and would catch each point below if its group didn't let
    // touches through.
    panel.Owner().AddComponent<Image>();
    panel.Owner().AddComponent<WidgetGroup>().SetBlocksTouches(false);
    LayoutRect& childRect = MakeRect(panel.Owner(), "child", {100, 100}, {100, 100});
    childRect.Owner().AddComponent<Image>();
    auto& childGroup = childRect.Owner().AddComponent<WidgetGroup>();
    // Cuts the child off from the panel's group, so its own group decides and touches are caught
    // here.
    childGroup.SetIgnoreParentGroups(true);

    // A label and an image that is not a raycast target.
    LayoutRect& label = MakeRect(canvas.Owner(), "label", {500, 500}, {200, 50});
    label.Owner().AddComponent<Text>().SetText("Score");
    LayoutRect& decor = MakeRect(canvas.Owner(), "decor", {500, 700}, {200, 50});
    decor.Owner().AddComponent<Image>().SetRaycastTarget(false);

    // An invisible blocker still swallows touches.
    LayoutRect& blocker = MakeRect(canvas.Owner(), "blocker", {800, 1800}, {100, 100});
    // Full transparency only hides the image. It remains a raycast target.
    blocker.Owner().AddComponent<Image>().SetColor(Colors::Clear);

    struct Case {
        const char* label;
        Vector2 point;
        bool over;
    };
    // Each point lies inside just one widget besides the full-screen panel, or in none, so the
    // answer tells how that widget behaves.
    const Case cases[] = {
        {"empty part of the pass-through panel", {500, 1000}, false},
        {"child that blocks again", {150, 150}, true},
        {"text is not a target", {550, 520}, false},
        {"image without raycast", {550, 720}, false},
        {"transparent blocker", {850, 1850}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.IsPointerOverUi(c.point), c.over) << c.label;

    // The child's own group still blocks touches, but now the parent's setting counts as well and
    // one group that lets them through is enough.
    childGroup.SetIgnoreParentGroups(false);
    EXPECT_FALSE(ui.IsPointerOverUi({150, 150})) << "the parent group passes touches through its child";
    panel.Owner().SetActive(false);
    // The child is active itself, but it sits under an inactive panel and so must not be hit.
    childRect.Owner().SetActive(true);
    EXPECT_FALSE(ui.IsPointerOverUi({150, 150})) << "inactive panels catch nothing";
    // The point is on the transparent blocker, which caught touches before the canvas was
    // disabled.
    canvas.SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverUi({850, 1850})) << "disabled canvases catch nothing";
}

// The system keeps its list of canvases between hit tests; whatever happens to them in
// between must show in the next answer.
TEST_F(UiSystemTest, HitTestsFollowCanvasesComingGoingAndReorderedBetweenQueries) {
    UiSystem& ui = UiSystem::Of(world);
    const Vector2 point{500, 1000};
    // Adds an image that covers the whole screen, so each canvas has a hit at the tested point and
    // only the order between them decides. It is returned as a Widget to be compared with what
    // Raycast gives.
    const auto panelOn = [&](Canvas& canvas, const char* name) -> Widget& {
        return MakeRect(canvas.Owner(), name, {0, 0}, {1000, 2000}).Owner().AddComponent<Image>();
    };
    Canvas& low = MakeCanvas("low", 0);
    Widget& lowPanel = panelOn(low, "lowPanel");
    // This first query comes before the second canvas exists, so an answer kept from here would be
    // wrong below.
    EXPECT_EQ(ui.Raycast(point), &lowPanel);

    Canvas& high = MakeCanvas("high", 10);
    Widget& highPanel = panelOn(high, "highPanel");
    EXPECT_EQ(ui.Raycast(point), &highPanel) << "a canvas made after the last query";
    high.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(point), &lowPanel) << "disabled";
    high.SetEnabled(true);
    // A canvas also drops out when its object is inactive, though the canvas itself is enabled.
    high.Owner().SetActive(false);
    EXPECT_EQ(ui.Raycast(point), &lowPanel) << "its object deactivated";
    high.Owner().SetActive(true);
    EXPECT_EQ(ui.Raycast(point), &highPanel) << "back again";

    // Equal orders: the later canvas in the hierarchy is on top, so moving one changes the answer.
    high.SetSortingOrder(0);
    EXPECT_EQ(ui.Raycast(point), &highPanel);
    // The holder is created after both canvases, so moving the low canvas under it puts it later
    // in the hierarchy than the high one. Both orders are 0, so that alone puts it on top.
    low.Owner().SetParent(&world.CreateObject("holder"));
    EXPECT_EQ(ui.Raycast(point), &lowPanel) << "moved under an object after the other canvas";

    // The references to this canvas and its panel must not be used from here on.
    world.Destroy(low.Owner());
    world.StepFixed();
    EXPECT_EQ(ui.Raycast(point), &highPanel) << "destroyed";
    world.Destroy(high.Owner());
    world.StepFixed();
    // With both canvases gone the result is null, not a widget from an earlier query.
    EXPECT_EQ(ui.Raycast(point), nullptr);
}

TEST_F(UiSystemTest, DrawListOrdersCanvasesBySortingOrderAndWidgetsByHierarchy) {
    // Made first but with the higher order, so drawing by creation order would fail the test.
    Canvas& front = MakeCanvas("front", 5);
    Canvas& back = MakeCanvas("back", -2);
    LayoutRect& frontRect = MakeRect(front.Owner(), "red", {0, 0}, {10, 10});
    frontRect.Owner().AddComponent<Image>().SetColor(Colors::Red);
    LayoutRect& parent = MakeRect(back.Owner(), "green", {0, 0}, {10, 10});
    parent.Owner().AddComponent<Image>().SetColor(Colors::Green);
    LayoutRect& child = MakeRect(parent.Owner(), "blue", {0, 0}, {10, 10});
    child.Owner().AddComponent<Image>().SetColor(Colors::Blue);
    auto texture = std::make_shared<UiTexture>();
    texture->width = texture->height = 1;
    texture->rgba = {255, 255, 255, 255};
    // A later sibling of the green image, so it is drawn after green and its child blue.
    LayoutRect& textured = MakeRect(back.Owner(), "textured", {0, 0}, {10, 10});
    textured.Owner().AddComponent<Image>().SetSprite(Sprite::Create("dot", texture));

    UiSystem& ui = UiSystem::Of(world);
    // The step itself refreshes the draw list, with no call to BuildDrawList here.
    world.StepFixed();
    const UiDrawList& list = ui.DrawList();
    // Plain colours share a batch until a texture intervenes.
    ASSERT_EQ(list.batches.size(), 3u);
    // Two quads of six vertices: the parent starts at vertex 0 and its child at vertex 6, so a
    // parent is drawn before its children.
    ASSERT_EQ(list.batches[0].vertices.size(), 12u);
    EXPECT_EQ(list.batches[0].vertices[0].color, Colors::Green);
    EXPECT_EQ(list.batches[0].vertices[6].color, Colors::Blue);
    EXPECT_EQ(list.batches[1].texture, texture);
    // Red is untextured like the first batch but can't join it, because it has to be drawn after
    // the textured quad.
    EXPECT_EQ(list.batches[2].vertices[0].color, Colors::Red);
}

TEST_F(UiSystemTest, WorldSpaceCanvasesAreDrawnThroughTheProjection) {
    Canvas& canvas = MakeCanvas("world");
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    // In world space the size is in world units. The canvas is 2 x 1 around (10, 0, 5), so it
    // spans x 9 to 11 and y -0.5 to 0.5.
    canvas.GetComponent<LayoutRect>()->SetSizeDelta({2, 1});
    canvas.GetTransform().SetPosition({10, 0, 5});
    SceneObject& fill = world.CreateObject("fill", &canvas.Owner());
    auto& rect = fill.AddComponent<LayoutRect>();
    // Anchors at opposite corners with no size added make the image fill the canvas.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    fill.AddComponent<Image>();
    UiSystem& ui = UiSystem::Of(world);
    ui.BuildDrawList();
    EXPECT_TRUE(ui.DrawList().batches.empty()) << "no camera to project with yet";

    // By default the main camera projects: one looking down +z at the canvas centres it.
    SceneObject& eye = world.CreateObject("eye");
    // The camera has the same x and y as the canvas and is 5 units in front of it, so the canvas
    // must appear in the middle of the screen.
    eye.GetTransform().SetPosition({10, 0, 0});
    eye.AddComponent<Camera>();
    ui.BuildDrawList();
    ASSERT_EQ(ui.DrawList().batches.size(), 1u);
    // Starts inverted, so the first vertex sets both bounds.
    float left = 1e9f, right = -1e9f;
    for (const UiVertex& vertex : ui.DrawList().batches[0].vertices) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
    }
    EXPECT_NEAR((left + right) * 0.5f, Screen::Width() * 0.5f, 1.0f);
    // Centring alone would also hold for a quad collapsed to a point, so some width is required.
    EXPECT_GT(right - left, 10.0f);
    eye.GetTransform().SetRotation(Euler(0, 180, 0));  // looking away: nothing to show
    ui.BuildDrawList();
    EXPECT_TRUE(ui.DrawList().batches.empty());

    // A plain projection: world x, y times 100 pixels.
    ui.SetWorldToScreen([](const Vector3& p) { return std::optional<Vector2>(Vector2{p.x, p.y} * 100.0f); });
    // The camera still looks away, so a quad can only come from the projection that was just set,
    // which takes the camera's place.
    ui.BuildDrawList();
    ASSERT_EQ(ui.DrawList().batches.size(), 1u);
    const auto& v = ui.DrawList().batches[0].vertices;
    EXPECT_NEAR(v[0].position.x, 900.0f, 1e-3f);  // (10 - 1) * 100
    EXPECT_NEAR(v[0].position.y, -50.0f, 1e-3f);  // -0.5 * 100
    // Vertex 2 is the corner opposite vertex 0, at (10 + 1) * 100.
    EXPECT_NEAR(v[2].position.x, 1100.0f, 1e-3f);
    // The point is in the middle of the drawn quad, which spans x 900 to 1100 and y -50 to 50, so
    // a miss isn't due to its position.
    EXPECT_FALSE(ui.IsPointerOverUi({1000, 0})) << "world-space canvases take no touches";
}

TEST_F(UiSystemTest, SafeAreaFollowsTheScreenUntilSet) {
    // Until an area is set, the whole screen counts as safe.
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 0, 1000, 2000));
    DeviceSafeArea::Set({0, 60, 1000, 1880});
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 1880));
    // A width of 2000 doesn't fit the 1000-wide screen. The whole call is ignored and the area set
    // before stays.
    DeviceSafeArea::Set({0, 0, 2000, 100});
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 1880)) << "outside the screen: ignored";
    // The area starts at y 60, so only 1000 - 60 = 940 of its height of 1880 is left on the
    // screen.
    Screen::SetSize(1000, 1000);
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 940)) << "clipped to a smaller screen";
    // After the reset the area is the current screen, not the size it had at the start.
    DeviceSafeArea::Reset();
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 0, 1000, 1000));
}

namespace {

// Quad colours in draw order; untextured images share one batch.
std::vector<Color> QuadColors(const UiDrawList& list) {
    std::vector<Color> colors;
    for (const UiDrawBatch& batch : list.batches) {
        // A quad is six vertices of one colour here, so the first of each six is enough.
        for (size_t i = 0; i < batch.vertices.size(); i += 6) colors.push_back(batch.vertices[i].color);
    }
    return colors;
}

}  // namespace

TEST_F(UiSystemTest, NestedCanvasSortsOnItsOwnOnlyWhenItOverridesSorting) {
    // The back canvas holds a faded panel with a nested popup canvas of a high order; the
    // front canvas covers the whole screen between the two orders.
    Canvas& back = MakeCanvas("back", 0);
    // Order 5 lies between the back canvas's 0 and the popup's 10, so whether the popup's own
    // order counts decides which of the two is on top.
    Canvas& front = MakeCanvas("front", 5);
    LayoutRect& panel = MakeRect(back.Owner(), "panel", {100, 100}, {400, 400});
    panel.Owner().AddComponent<Image>().SetColor(Colors::Green);
    // The group is on the panel, above the popup in the hierarchy, so its alpha has to reach the
    // nested canvas as well.
    panel.Owner().AddComponent<WidgetGroup>().SetAlpha(0.5f);
    // At (50, 50) inside a panel that starts at (100, 100), so the popup covers 150 to 250 on
    // screen in both directions.
    LayoutRect& popupRect = MakeRect(panel.Owner(), "popup", {50, 50}, {100, 100});
    Canvas& popup = popupRect.Owner().AddComponent<Canvas>();
    popup.SetSortingOrder(10);
    Image& popupImage = popupRect.Owner().AddComponent<Image>();
    popupImage.SetColor(Colors::Blue);
    // Comes after the panel in the back canvas, which shows whether the popup is drawn in its
    // hierarchy place or lifted out of it.
    MakeRect(back.Owner(), "after", {900, 1900}, {10, 10})
        .Owner()
        .AddComponent<Image>()
        .SetColor(Colors::Yellow);
    Image& cover = MakeRect(front.Owner(), "cover", {0, 0}, {1000, 2000}).Owner().AddComponent<Image>();
    cover.SetColor(Colors::Red);
    UiSystem& ui = UiSystem::Of(world);
    EXPECT_FALSE(popup.OverrideSorting()) << "off by default";

    // The group's alpha of 0.5 multiplied into the opaque green and blue.
    const Color halfGreen{0, 1, 0, 0.5f};
    const Color halfBlue{0, 0, 1, 0.5f};
    struct Case {
        bool overrideSorting;
        std::vector<Color> drawOrder;
        const Widget* hitOverPopup;
    };
    // Without the override the popup's order 10 is ignored: it is drawn between the panel and
    // yellow, and the front canvas covers it. With the override it moves behind red to the end of
    // the list and takes the touch.
    const Case cases[] = {
        {false, {halfGreen, halfBlue, Colors::Yellow, Colors::Red}, &cover},
        {true, {halfGreen, Colors::Yellow, Colors::Red, halfBlue}, &popupImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overrideSorting ? "override sorting" : "part of its parent");
        popup.SetOverrideSorting(c.overrideSorting);
        ui.BuildDrawList();
        EXPECT_EQ(QuadColors(ui.DrawList()), c.drawOrder);
        EXPECT_EQ(ui.Raycast({200, 200}), c.hitOverPopup);
        // The point is on the panel but outside the popup, so lifting the popup must not lift the
        // panel with it.
        EXPECT_EQ(ui.Raycast({300, 300}), &cover) << "beside the popup the front canvas wins";

        // Laid out inside the panel either way, with the panel's group applied.
        const std::vector<UiVertex>& vertices = ui.DrawList().batches[0].vertices;
        const auto popupQuad = std::find_if(vertices.begin(), vertices.end(),
                                            [&](const UiVertex& v) { return v.color == halfBlue; });
        // Fatal, because the iterator is used as an array just below and must not be the end.
        ASSERT_NE(popupQuad, vertices.end());
        EXPECT_EQ(popupQuad[0].position, Vector2(150, 150));
        // Vertex 2 is the upper-right corner, 100 x 100 away from the first.
        EXPECT_EQ(popupQuad[2].position, Vector2(250, 250));
    }

    // Green and yellow disappear with their canvas, but the popup is still drawn and still faded
    // by the panel's group. Its order 10 puts it above the front canvas's 5 even with the override
    // off.
    back.SetEnabled(false);
    popup.SetOverrideSorting(false);
    ui.BuildDrawList();
    EXPECT_EQ(QuadColors(ui.DrawList()), (std::vector<Color>{Colors::Red, halfBlue}))
        << "without an enabled outer canvas it is a root canvas, sorted by its order anyway";
}

TEST_F(UiSystemTest, NestedCanvasOverridingSortingStaysInItsWorldSpaceRoot) {
    Canvas& worldCanvas = MakeCanvas("world");
    worldCanvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    worldCanvas.GetComponent<LayoutRect>()->SetSizeDelta({2, 1});
    worldCanvas.GetTransform().SetPosition({10, 0, 5});
    SceneObject& nested = world.CreateObject("nested", &worldCanvas.Owner());
    auto& rect = nested.AddComponent<LayoutRect>();
    // The nested canvas fills its root, so it covers the same 2 x 1 world units.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto& nestedCanvas = nested.AddComponent<Canvas>();
    nestedCanvas.SetOverrideSorting(true);
    // Far above the overlay's -5, so if orders were compared across the two kinds of canvas, blue
    // would be drawn last.
    nestedCanvas.SetSortingOrder(100);
    nested.AddComponent<Image>().SetColor(Colors::Blue);
    Canvas& overlay = MakeCanvas("overlay", -5);
    MakeRect(overlay.Owner(), "red", {0, 0}, {10, 10}).Owner().AddComponent<Image>().SetColor(Colors::Red);

    UiSystem& ui = UiSystem::Of(world);
    // World x and y times 100 pixels, so no camera is needed.
    ui.SetWorldToScreen([](const Vector3& p) { return std::optional<Vector2>(Vector2{p.x, p.y} * 100.0f); });
    ui.BuildDrawList();
    EXPECT_EQ(QuadColors(ui.DrawList()), (std::vector<Color>{Colors::Blue, Colors::Red}))
        << "still under every overlay canvas";
    // Blue is drawn first, so the nested canvas's quad starts the first batch.
    const auto& v = ui.DrawList().batches[0].vertices;
    EXPECT_NEAR(v[0].position.x, 900.0f, 1e-3f);  // placed through the world canvas's transform
    EXPECT_NEAR(v[0].position.y, -50.0f, 1e-3f);
    EXPECT_NEAR(v[2].position.x, 1100.0f, 1e-3f);
    // The point is inside the nested canvas's quad and far from the 10 x 10 overlay image. A
    // nested canvas with its own sorting still follows its root in taking no touches.
    EXPECT_EQ(ui.Raycast({1000, 0}), nullptr) << "world-space canvases take no touches";
}
