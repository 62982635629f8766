/*
 * Keeps the list of enabled feet components and drives each one twice a frame: Align ahead of the
 * solvers, then RememberPose behind them, so the next Align can tell the solvers' bend from a
 * fresh animated pose.
 */
#include "player/IkFeetGroundedSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "player/IkFeetGrounded.h"

namespace freefall {

IkFeetGroundedSystem& IkFeetGroundedSystem::Of(engine::World& world) {
    if (IkFeetGroundedSystem* existing = world.GetSystem<IkFeetGroundedSystem>()) return *existing;
    return world.AddSystem<IkFeetGroundedSystem>();
}

void IkFeetGroundedSystem::Register(IkFeetGrounded& feet) {
    // A repeated Register is ignored, so a component is aligned once a frame.
    if (std::find(m_feet.begin(), m_feet.end(), &feet) == m_feet.end()) m_feet.push_back(&feet);
}

void IkFeetGroundedSystem::Unregister(IkFeetGrounded& feet) {
    std::erase(m_feet, &feet);
}

void IkFeetGroundedSystem::OnAnimate(engine::World&) {
    for (IkFeetGrounded* feet : m_feet) feet->Align();
}

void IkFeetGroundedSystem::OnLateFrame(engine::World&) {
    // The solvers have run: remember what they left in the legs.
    for (IkFeetGrounded* feet : m_feet) feet->RememberPose();
}

}  // namespace freefall
