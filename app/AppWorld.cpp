/*
 * Builds the world that a run steps and picks the scene on it. Create chooses between the demo and
 * the game; Prepare makes the bare world, which a derived class such as DemoWorld then fills with
 * its scene. The two query methods serve reports and cope with a system that is absent.
 */
#include "app/AppWorld.h"

#include "app/AppStartup.h"
#include "app/DemoWorld.h"
#include "app/GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/ServicesSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace freefall {

std::unique_ptr<AppWorld> AppWorld::Create(const AppOptions& options, bool headless, bool reportSlowFrames) {
    if (options.IsDemo()) {
        return std::make_unique<DemoWorld>(
            DemoWorld::Create(options.seed, headless, reportSlowFrames, options.demo));
    }
    GameStartOptions start;
    start.level = options.level;
    start.phase = options.phase;
    auto game =
        std::make_unique<GameWorld>(GameWorld::Create(options.seed, headless, reportSlowFrames, start));
    if (options.bot) game->AddBot(options.botSkill, options.seed);
    return game;
}

void AppWorld::Prepare(uint32_t seed, bool headless, bool reportSlowFrames) {
    world = std::make_unique<engine::World>(
        engine::WorldOptions{.seed = seed, .headless = headless, .reportSlowFrames = reportSlowFrames});
    // These calls are made for their side effect of adding the systems. Their order is the frame
    // order, so moving one changes what runs first.
    engine::InputSystem::Of(*world);
    engine::UiSystem& ui = engine::UiSystem::Of(*world);
    engine::PhysicsSystem::Of(*world);
    engine::AudioSystem::Of(*world);
    engine::ServicesSystem::Of(*world);  // drives the desktop ad simulation's timers
    if (!headless) {
        renderer = &world->AddSystem<engine::RenderSystem>();
        // The lambda holds a reference to the interface system, so it must not be called once that
        // system is gone.
        renderer->SetUiProvider([&ui]() { return &ui.DrawList(); });
    }
    RunStartupPass(*world);  // the framework's start-up classes exist before the first scene
}

const char* AppWorld::AudioBackendName() const {
    auto* audio = world->GetSystem<engine::AudioSystem>();
    return audio != nullptr ? audio->Backend().Name() : "none";
}

// Gives -1 without a physics system, which keeps that case apart from a system with 0 bodies.
int AppWorld::PhysicsBodies() const {
    auto* physics = world->GetSystem<engine::PhysicsSystem>();
    return physics != nullptr ? static_cast<int>(physics->BodyCount()) : -1;
}

}  // namespace freefall
