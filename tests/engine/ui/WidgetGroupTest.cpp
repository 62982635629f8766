/*
 * Checks how alpha, interactability and touch blocking combine along nested widget groups. The
 * tests build a chain of rectangles under one canvas and read WidgetGroup::EffectiveState for
 * objects in that chain. The alpha test then steps the world and finds the same factors in the
 * vertex colours of the UI draw list. Both tests include a group that ignores its parents, which
 * drops what it would inherit but keeps its own settings.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

class WidgetGroupTest : public UiTestScene {};

TEST_F(WidgetGroupTest, AlphaMultipliesDownNestedGroupsUntilOneIgnoresItsParents) {
    Canvas& canvas = MakeCanvas();
    LayoutRect& outer = MakeRect(canvas.Owner(), "outer", {0, 0}, {100, 100});
    outer.Owner().AddComponent<WidgetGroup>().SetAlpha(0.5f);
    LayoutRect& inner = MakeRect(outer.Owner(), "inner", {0, 0}, {100, 100});
    inner.Owner().AddComponent<WidgetGroup>().SetAlpha(0.4f);
    LayoutRect& plain = MakeRect(inner.Owner(), "plain", {0, 0}, {100, 100});
    LayoutRect& fresh = MakeRect(plain.Owner(), "fresh", {0, 0}, {100, 100});
    auto& freshGroup = fresh.Owner().AddComponent<WidgetGroup>();
    freshGroup.SetAlpha(0.8f);
    freshGroup.SetIgnoreParentGroups(true);
    LayoutRect& belowFresh = MakeRect(fresh.Owner(), "belowFresh", {0, 0}, {100, 100});
    // A disabled group must count as absent: if its alpha of 0 applied, belowFresh would give 0
    // instead of the 0.8 it takes from fresh.
    auto& disabled = belowFresh.Owner().AddComponent<WidgetGroup>();
    disabled.SetAlpha(0.0f);
    disabled.SetEnabled(false);

    struct Case {
        const SceneObject* object;
        float alpha;
    };
    // inner is 0.5 * 0.4 = 0.2, and plain has no group, so it takes that over. fresh starts again
    // at its own 0.8, where multiplying on would give 0.16.
    const Case cases[] = {{&canvas.Owner(), 1.0f}, {&outer.Owner(), 0.5f}, {&inner.Owner(), 0.2f},
                          {&plain.Owner(), 0.2f},  {&fresh.Owner(), 0.8f}, {&belowFresh.Owner(), 0.8f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(WidgetGroup::EffectiveState(*c.object).alpha, c.alpha, 1e-6f) << c.object->Name();
    }

    // The draw list carries the same alpha on the widgets' vertices.
    plain.Owner().AddComponent<Image>().SetColor({1, 1, 1, 0.5f});
    belowFresh.Owner().AddComponent<Image>();
    UiSystem& ui = UiSystem::Of(world);
    world.StepFixed();
    const UiDrawList& list = ui.DrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    // Two images at six vertices each: plain, the ancestor, comes first at index 0 and belowFresh
    // starts at index 6. The image's own alpha is a further factor, so plain gets 0.5 * 0.2 = 0.1.
    ASSERT_EQ(list.batches[0].vertices.size(), 12u);
    EXPECT_NEAR(list.batches[0].vertices[0].color.a, 0.1f, 1e-6f);
    EXPECT_NEAR(list.batches[0].vertices[6].color.a, 0.8f, 1e-6f);
}

TEST_F(WidgetGroupTest, InteractableAndBlockingAreInheritedAsAnd) {
    Canvas& canvas = MakeCanvas();
    LayoutRect& outer = MakeRect(canvas.Owner(), "outer", {0, 0}, {100, 100});
    auto& outerGroup = outer.Owner().AddComponent<WidgetGroup>();
    outerGroup.SetInteractable(false);
    LayoutRect& inner = MakeRect(outer.Owner(), "inner", {0, 0}, {100, 100});
    auto& innerGroup = inner.Owner().AddComponent<WidgetGroup>();
    innerGroup.SetBlocksTouches(false);

    WidgetGroup::State state = WidgetGroup::EffectiveState(inner.Owner());
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksTouches);
    // Inheritance runs downwards only, so inner's setting leaves its parent blocking touches.
    EXPECT_TRUE(WidgetGroup::EffectiveState(outer.Owner()).blocksTouches);

    innerGroup.SetIgnoreParentGroups(true);
    // The state is held by value, so it has to be fetched again after the group changes.
    state = WidgetGroup::EffectiveState(inner.Owner());
    EXPECT_TRUE(state.interactable);
    EXPECT_FALSE(state.blocksTouches);
}
