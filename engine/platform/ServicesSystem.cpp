/*
 * Finds or adds a world's services system and, at frame end, passes the real elapsed seconds to
 * the active ad mediation.
 */
#include "engine/platform/ServicesSystem.h"

#include "engine/World.h"
#include "engine/platform/Services.h"

namespace engine {

ServicesSystem& ServicesSystem::Of(World& world) {
    if (auto* system = world.GetSystem<ServicesSystem>()) return *system;
    return world.AddSystem<ServicesSystem>();
}

void ServicesSystem::OnFrameEnd(World& world) {
    Services::Ads().Update(world.GetTime().RealDeltaTime());
}

}  // namespace engine
