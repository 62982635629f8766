/*
 * Screen and DeviceSafeArea are set through static calls, so SetUp puts them in a known state
 * before the test body and TearDown resets them for whatever runs next. A test calls MakeCanvas
 * first, then hangs rectangles below the canvas's owner, or below another rectangle's owner, with
 * MakeRect.
 */
#pragma once
// A headless world with a fixed-size screen and helpers to build widget trees.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceSafeArea.h"
#include "engine/ui/LayoutRect.h"

class UiTestScene : public ::testing::Test {
protected:
    static constexpr int SCREEN_WIDTH = 1000;
    static constexpr int SCREEN_HEIGHT = 2000;

    void SetUp() override {
        engine::Screen::SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine::DeviceSafeArea::Reset();
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::DeviceSafeArea::Reset();
    }

    // The object is created without a parent, so the canvas is the root of its own tree.
    engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject& object = world.CreateObject(name);
        object.AddComponent<engine::LayoutRect>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle with fixed size whose pivot sits at `position` from the parent's
    // lower-left corner.
    engine::LayoutRect& MakeRect(engine::SceneObject& parent, const char* name, engine::Vector2 position,
                                 engine::Vector2 size, engine::Vector2 pivot = {0.0f, 0.0f}) {
        engine::SceneObject& object = world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<engine::LayoutRect>();
        // With both anchors on one point the rectangle does not stretch with its parent, so the
        // size delta is its full size. Position {10, 20}, size {100, 50} and pivot {0, 0} cover x
        // 10 to 110 and y 20 to 70.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // As a fixture member the world is built before SetUp runs and destroyed after TearDown.
    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
};
