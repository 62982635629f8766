// SafeArea: the device safe area mapped into the parent's units, with and without the
// banner strip, recomputed once a frame when marked.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceSafeArea.h"
#include "engine/ui/LayoutRect.h"
#include "menus/SafeArea.h"

using VelmoraTools::Menus::SafeArea;

namespace menus_test {
namespace {

// The screen size, the device safe area and the banner height are static state shared by all
// tests, so SetUp sets them and TearDown puts them back.
class SafeAreaTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    engine::LayoutRect* rect = nullptr;
    SafeArea* area = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1080, 2340);
        engine::DeviceSafeArea::Reset();
        // Cleared before the component exists, so that a banner height from another test cannot
        // shift the first rectangle.
        SafeArea::AdsHeightChanged(0.0f);
        // A 946 x 2048 parent on an unscaled overlay canvas.
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& parent = world.CreateObject("Parent", &canvas);
        parent.AddComponent<engine::LayoutRect>().SetSizeDelta({946.0f, 2048.0f});
        engine::SceneObject& safe = world.CreateObject("Safe", &parent);
        rect = &safe.AddComponent<engine::LayoutRect>();
        // Stretched anchors with no size delta make the rectangle start out equal to its 946 x
        // 2048 parent.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        area = &safe.AddComponent<SafeArea>();
    }

    void TearDown() override {
        SafeArea::AdsHeightChanged(0.0f);
        engine::DeviceSafeArea::Reset();
        engine::Screen::Reset();
    }

    // Lower-left corner and size in the parent's units.
    engine::UiRect Placed() const {
        // Only the size is taken from Rect(); the corner comes from OffsetMin, so the checks do
        // not depend on the pivot.
        const engine::UiRect local = rect->Rect();
        const engine::Vector2 lowerLeft = rect->OffsetMin();
        return {lowerLeft.x, lowerLeft.y, local.width, local.height};
    }
};

TEST_F(SafeAreaTest, TheBannerStripAtTheBottomIsLeftFree) {
    world.StepFixed(1);
    EXPECT_NEAR(Placed().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Placed().height, 2048.0f, 1e-3f);

    SafeArea::AdsHeightChanged(150.0f);
    // The new height only marks the area. The rectangle moves in the next step, so reading it here
    // would give the old one.
    EXPECT_TRUE(area->UpdateRectThisFrame());
    world.StepFixed(1);
    // The 2340 px screen height maps onto 2048 units, so 150 px become 131.3 units and 1916.7
    // remain.
    const float strip = 2048.0f * 150.0f / 2340.0f;  // about 131.3 units
    EXPECT_NEAR(Placed().y, strip, 1e-3f);
    EXPECT_NEAR(Placed().height, 2048.0f - strip, 1e-3f);
    EXPECT_NEAR(Placed().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Placed().width, 946.0f, 1e-3f);

    // The full height must come back, which shows that the strip is taken from the whole area each
    // time and does not add up.
    SafeArea::AdsHeightChanged(0.0f);
    world.StepFixed(1);
    EXPECT_NEAR(Placed().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Placed().height, 2048.0f, 1e-3f);
}

TEST_F(SafeAreaTest, AnAreaNotUsingTheBannerHeightKeepsTheWholeSafeArea) {
    // The height is shared by all areas, but each instance decides whether to use it.
    area->SetUsingAdsHeight(false);
    SafeArea::AdsHeightChanged(150.0f);
    world.StepFixed(1);
    EXPECT_NEAR(Placed().y, 0.0f, 1e-3f);
    EXPECT_NEAR(Placed().height, 2048.0f, 1e-3f);
}

TEST_F(SafeAreaTest, ANotchAndABannerTogetherLandWhereverThePivotIs) {
    // 120 px notch at the top, 150 px banner at the bottom, pivot in the middle.
    engine::DeviceSafeArea::Set({0.0f, 0.0f, 1080.0f, 2220.0f});
    SafeArea::AdsHeightChanged(150.0f);
    int changes = 0;
    // The event is static and the lambda refers to a local counter, so it has to be removed before
    // the test returns.
    const auto token = SafeArea::OnSafeAreaChanged.Add([&changes] { ++changes; });
    world.StepFixed(1);
    EXPECT_NEAR(Placed().y, 2048.0f * 150.0f / 2340.0f, 1e-3f);
    // 2340 - 120 - 150 = 2070 px, or about 1811.7 units.
    EXPECT_NEAR(Placed().height, 2048.0f * 2070.0f / 2340.0f, 1e-3f);
    // The safe area and the banner both changed before this step, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);

    world.StepFixed(3);  // nothing changed: nothing recomputed
    EXPECT_EQ(changes, 1);
    SafeArea::OnSafeAreaChanged.Remove(token);
}

TEST_F(SafeAreaTest, OnlyEnabledInstancesAreListed) {
    world.StepFixed(1);
    EXPECT_EQ(SafeArea::SafeAreas().size(), 1u);
    area->SetEnabled(false);
    // Disabling takes the area off the list at once, without a step.
    EXPECT_TRUE(SafeArea::SafeAreas().empty());
    area->SetEnabled(true);
    EXPECT_EQ(SafeArea::SafeAreas().size(), 1u);
    // Enabling marks the area again, so it catches up with changes made while it was off.
    EXPECT_TRUE(area->UpdateRectThisFrame());
}

}  // namespace
}  // namespace menus_test
