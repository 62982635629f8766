#pragma once
// A world holding one of the engine's demo scenes: the engine demo (lit shapes, physics,
// particles, interface) or the characters demo.
#include <memory>
#include <string_view>

#include "app/AppWorld.h"
#include "content/demo/CharactersDemoScene.h"

namespace engine {
class SceneObject;
}

namespace freefall {

struct DemoWorld : AppWorld {
    engine::SceneObject* sphere = nullptr;  // the engine demo's falling sphere
    CharactersDemoCast cast;                // the characters demo's actors (null otherwise)

    // `scene` is one of DemoNames().
    static DemoWorld Create(uint32_t seed, bool headless, bool reportSlowFrames = false,
                            std::string_view scene = DEMO_ENGINE);
    std::string Summary() const override;
};

}  // namespace freefall
