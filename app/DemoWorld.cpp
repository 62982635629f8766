#include "app/DemoWorld.h"

#include "app/AppOptions.h"
#include "app/AppStartup.h"
#include "content/demo/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/ServicesSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace freefall {

DemoWorld DemoWorld::Create(uint32_t seed, bool headless, bool reportSlowFrames, std::string_view scene) {
    DemoWorld demo;
    demo.world = std::make_unique<engine::World>(
        engine::WorldOptions{.seed = seed, .headless = headless, .reportSlowFrames = reportSlowFrames});
    engine::World& world = *demo.world;
    engine::InputSystem::Of(world);
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    engine::PhysicsSystem::Of(world);
    engine::AudioSystem::Of(world);
    engine::ServicesSystem::Of(world);  // drives the desktop ad simulation's timers
    if (!headless) {
        demo.renderer = &world.AddSystem<engine::RenderSystem>();
        demo.renderer->SetUiProvider([&ui]() { return &ui.DrawList(); });
    }
    RunStartupPass(world);  // the framework's start-up classes exist before the first scene
    if (scene == DEMO_CHARACTERS)
        demo.cast = CharactersDemoScene::Build(world);
    else
        demo.sphere = &DemoScene::Build(world);
    return demo;
}

const char* DemoWorld::AudioBackendName() const {
    auto* audio = world->GetSystem<engine::AudioSystem>();
    return audio != nullptr ? audio->Backend().Name() : "none";
}

int DemoWorld::PhysicsBodies() const {
    auto* physics = world->GetSystem<engine::PhysicsSystem>();
    return physics != nullptr ? static_cast<int>(physics->BodyCount()) : -1;
}

}  // namespace freefall
