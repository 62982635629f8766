/*
 * Gathers a frame's events in m_frameEvents, which stays readable until the next frame begins, and
 * has Input apply them at the world's real time.
 */
#include "engine/input/InputSystem.h"

#include "engine/World.h"

namespace engine {

InputSystem& InputSystem::Of(World& world) {
    if (auto* system = world.GetSystem<InputSystem>()) return *system;
    return world.AddSystem<InputSystem>();
}

void InputSystem::OnFrameBegin(World& world) {
    m_frameEvents.clear();
    if (m_platform) m_platform->Poll(m_frameEvents);
    m_injected.Poll(m_frameEvents);
    m_input.ApplyFrame(m_frameEvents, world.GetTime().RealTime());
}

}  // namespace engine
