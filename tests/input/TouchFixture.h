#pragma once
// A headless world with one active touch handler, stepped at 60 frames a second,
// and helpers that drive it with injected touches.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "input/TouchInputHandler.h"

class TouchFixture : public ::testing::Test {
protected:
    using Vector2 = engine::Vector2;

    void SetUp() override {
        engine::Screen::Reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
    }
    void TearDown() override {
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::Screen::Reset();
    }

    // Creates the handler with `settings` and turns input on; builds the shared manager.
    VelmoraTools::TouchInput::TouchManager& StartHandler(
        const VelmoraTools::TouchInput::TouchManagerSettings& settings = {}) {
        auto& handler =
            world.CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>();
        handler.Settings = settings;
        handler.Initialise();
        return VelmoraTools::TouchInput::TouchInputHandler::TOUCH_MANAGER();
    }

    engine::InjectedInputSource& Touches() { return engine::InputSystem::Of(world).Injected(); }

    // Down at `from`, `frames` moves in even steps to `to`, then release; each its own frame.
    void Drag(int finger, Vector2 from, Vector2 to, int frames) {
        Touches().BeginTouch(finger, from);
        world.StepFixed(1);
        for (int i = 1; i <= frames; ++i) {
            Touches().MoveTouch(finger,
                                from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            world.StepFixed(1);
        }
        Touches().EndTouch(finger);
        world.StepFixed(1);
    }

    engine::World world{engine::WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60.0, .headless = true}};
};
