/*
 * Advances the real and game clocks once per frame and the physics clock once per physics step.
 */
#include "engine/Time.h"

#include <algorithm>
#include <ctime>

namespace engine {

double Time::BeginFrame(double realDeltaTime) {
    // A 0.5 s hitch moves real time on by only 0.1 s, and negative input by nothing.
    m_realDeltaTime = std::clamp(realDeltaTime, 0.0, MAX_FRAME_DT);
    m_deltaTime = m_gamePaused ? 0.0 : m_realDeltaTime * m_timeScale;
    m_realTime += m_realDeltaTime;
    m_gameTime += m_deltaTime;
    ++m_frameCount;
    return m_deltaTime;
}

void Time::BeginPhysicsStep() {
    m_inPhysicsStep = true;
    m_physicsTime += PHYSICS_STEP;
}

std::tm Time::LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace engine
