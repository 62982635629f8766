/*
 * Puts one demo scene on a prepared world and describes it at the end of a run. Create calls
 * Prepare first because the scene is built on that world, then fills either `sphere` or `cast`;
 * Summary tells the two demos apart by whether `sphere` is set.
 */
#include "app/DemoWorld.h"

#include <fmt/format.h>

#include "content/demo/DemoScene.h"
#include "engine/SceneObject.h"

namespace freefall {

DemoWorld DemoWorld::Create(uint32_t seed, bool headless, bool reportSlowFrames, std::string_view scene) {
    DemoWorld demo;
    demo.Prepare(seed, headless, reportSlowFrames);
    engine::World& world = *demo.world;
    // Any other name, even an unknown one, gets the engine demo.
    if (scene == DEMO_CHARACTERS)
        demo.cast = CharactersDemoScene::Build(world);
    else
        demo.sphere = &DemoScene::Build(world);
    return demo;
}

std::string DemoWorld::Summary() const {
    const engine::Time& time = world->GetTime();
    // The engine demo reports its falling sphere, the characters demo its tumbling ragdoll.
    const engine::SceneObject* watched = sphere != nullptr ? sphere : cast.ragdollHips;
    const engine::Vector3 at = watched != nullptr ? watched->GetTransform().Position() : engine::Vec3::Zero;
    return fmt::format("{} frames, {:.2f} game seconds, {} at ({:.2f}, {:.2f}, {:.2f}), {} physics bodies",
                       time.FrameCount(), time.GameTime(), sphere != nullptr ? "sphere" : "ragdoll", at.x,
                       at.y, at.z, PhysicsBodies());
}

}  // namespace freefall
