#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

class UiSystemTest : public UiTestScene {};

TEST_F(UiSystemTest, PointerOverUiSkipsNonBlockingGroupsButNotTransparentWidgets) {
    Canvas& canvas = MakeCanvas();
    UiSystem& ui = UiSystem::Of(world);

    // A full-screen panel whose group lets touches through, with one blocking child.
    LayoutRect& panel = MakeRect(canvas.Owner(), "panel", {0, 0}, {1000, 2000});
    panel.Owner().AddComponent<Image>();
    panel.Owner().AddComponent<WidgetGroup>().SetBlocksTouches(false);
    LayoutRect& childRect = MakeRect(panel.Owner(), "child", {100, 100}, {100, 100});
    childRect.Owner().AddComponent<Image>();
    auto& childGroup = childRect.Owner().AddComponent<WidgetGroup>();
    childGroup.SetIgnoreParentGroups(true);

    // A label and an image that is not a raycast target.
    LayoutRect& label = MakeRect(canvas.Owner(), "label", {500, 500}, {200, 50});
    label.Owner().AddComponent<Text>().SetText("Score");
    LayoutRect& decor = MakeRect(canvas.Owner(), "decor", {500, 700}, {200, 50});
    decor.Owner().AddComponent<Image>().SetRaycastTarget(false);

    // An invisible blocker still swallows touches.
    LayoutRect& blocker = MakeRect(canvas.Owner(), "blocker", {800, 1800}, {100, 100});
    blocker.Owner().AddComponent<Image>().SetColor(Colors::Clear);

    struct Case {
        const char* label;
        Vector2 point;
        bool over;
    };
    const Case cases[] = {
        {"empty part of the pass-through panel", {500, 1000}, false},
        {"child that blocks again", {150, 150}, true},
        {"text is not a target", {550, 520}, false},
        {"image without raycast", {550, 720}, false},
        {"transparent blocker", {850, 1850}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.IsPointerOverUi(c.point), c.over) << c.label;

    childGroup.SetIgnoreParentGroups(false);
    EXPECT_FALSE(ui.IsPointerOverUi({150, 150})) << "the parent group passes touches through its child";
    panel.Owner().SetActive(false);
    childRect.Owner().SetActive(true);
    EXPECT_FALSE(ui.IsPointerOverUi({150, 150})) << "inactive panels catch nothing";
    canvas.SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverUi({850, 1850})) << "disabled canvases catch nothing";
}

TEST_F(UiSystemTest, DrawListOrdersCanvasesBySortingOrderAndWidgetsByHierarchy) {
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
    LayoutRect& textured = MakeRect(back.Owner(), "textured", {0, 0}, {10, 10});
    textured.Owner().AddComponent<Image>().SetSprite(Sprite::Create("dot", texture));

    UiSystem& ui = UiSystem::Of(world);
    world.StepFixed();
    const UiDrawList& list = ui.DrawList();
    // Plain colours share a batch until a texture intervenes.
    ASSERT_EQ(list.batches.size(), 3u);
    ASSERT_EQ(list.batches[0].vertices.size(), 12u);
    EXPECT_EQ(list.batches[0].vertices[0].color, Colors::Green);
    EXPECT_EQ(list.batches[0].vertices[6].color, Colors::Blue);
    EXPECT_EQ(list.batches[1].texture, texture);
    EXPECT_EQ(list.batches[2].vertices[0].color, Colors::Red);
}

TEST_F(UiSystemTest, WorldSpaceCanvasesAreDrawnThroughTheProjection) {
    Canvas& canvas = MakeCanvas("world");
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.GetComponent<LayoutRect>()->SetSizeDelta({2, 1});
    canvas.GetTransform().SetPosition({10, 0, 5});
    SceneObject& fill = world.CreateObject("fill", &canvas.Owner());
    auto& rect = fill.AddComponent<LayoutRect>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    fill.AddComponent<Image>();
    UiSystem& ui = UiSystem::Of(world);
    ui.BuildDrawList();
    EXPECT_TRUE(ui.DrawList().batches.empty()) << "nothing to project with yet";

    // A plain projection: world x, y times 100 pixels.
    ui.SetWorldToScreen([](const Vector3& p) { return std::optional<Vector2>(Vector2{p.x, p.y} * 100.0f); });
    ui.BuildDrawList();
    ASSERT_EQ(ui.DrawList().batches.size(), 1u);
    const auto& v = ui.DrawList().batches[0].vertices;
    EXPECT_NEAR(v[0].position.x, 900.0f, 1e-3f);   // (10 - 1) * 100
    EXPECT_NEAR(v[0].position.y, -50.0f, 1e-3f);   // -0.5 * 100
    EXPECT_NEAR(v[2].position.x, 1100.0f, 1e-3f);
    EXPECT_FALSE(ui.IsPointerOverUi({1000, 0})) << "world-space canvases take no touches";
}

TEST_F(UiSystemTest, SafeAreaFollowsTheScreenUntilSet) {
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 0, 1000, 2000));
    DeviceSafeArea::Set({0, 60, 1000, 1880});
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 1880));
    DeviceSafeArea::Set({0, 0, 2000, 100});
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 1880)) << "outside the screen: ignored";
    Screen::SetSize(1000, 1000);
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 60, 1000, 940)) << "clipped to a smaller screen";
    DeviceSafeArea::Reset();
    EXPECT_EQ(DeviceSafeArea::Get(), Vector4(0, 0, 1000, 1000));
}
