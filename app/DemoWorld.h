#pragma once
// A world holding the demo scene with the engine's systems in frame order:
// input, interface, physics and, when it draws, the renderer. The framework's
// start-up pass runs before the scene is built.
#include <memory>

#include "engine/World.h"

namespace engine {
class RenderSystem;
class SceneObject;
}  // namespace engine

namespace freefall {

struct DemoWorld {
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* renderer = nullptr;  // null when headless
    engine::SceneObject* sphere = nullptr;

    static DemoWorld Create(uint32_t seed, bool headless, bool reportSlowFrames = false);
    int PhysicsBodies() const;
    const char* AudioBackendName() const;
};

}  // namespace freefall
