#pragma once
// A world holding the demo scene with the engine's systems in frame order:
// input, interface, physics and, when it draws, the renderer; the scene is the
// engine demo or the characters demo. The framework's
// start-up pass runs before the scene is built.
#include <memory>
#include <string_view>

#include "app/AppOptions.h"
#include "content/demo/CharactersDemoScene.h"
#include "engine/World.h"

namespace engine {
class RenderSystem;
class SceneObject;
}  // namespace engine

namespace freefall {

struct DemoWorld {
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* renderer = nullptr;  // null when headless
    engine::SceneObject* sphere = nullptr;     // the engine demo's falling sphere
    CharactersDemoCast cast;                   // the characters demo's actors (null otherwise)

    // `scene` is one of DemoNames().
    static DemoWorld Create(uint32_t seed, bool headless, bool reportSlowFrames = false,
                            std::string_view scene = DEMO_ENGINE);
    int PhysicsBodies() const;
    const char* AudioBackendName() const;
};

}  // namespace freefall
