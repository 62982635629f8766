#pragma once
// What the app's runs step: a world with the engine's systems in frame order (input,
// interface, physics, audio, services and, when it draws, the renderer), the framework's
// start-up pass already run, and the scene of the run on it: the game or a demo.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/World.h"

namespace engine {
class RenderSystem;
}

namespace freefall {

class AppWorld {
public:
    AppWorld() = default;
    AppWorld(AppWorld&&) = default;
    AppWorld& operator=(AppWorld&&) = default;
    virtual ~AppWorld() = default;

    // The game, or the demo `options.demo` names.
    static std::unique_ptr<AppWorld> Create(const AppOptions& options, bool headless,
                                            bool reportSlowFrames = false);

    std::unique_ptr<engine::World> world;
    engine::RenderSystem* renderer = nullptr;  // null when headless

    int PhysicsBodies() const;
    const char* AudioBackendName() const;
    // What a run prints at its end, after "freefall <mode>: ".
    virtual std::string Summary() const = 0;

protected:
    // Makes the world, adds the systems and runs the start-up pass.
    void Prepare(uint32_t seed, bool headless, bool reportSlowFrames);
};

}  // namespace freefall
