/*
 * Keeps the two end poses of a camera blend and the time spent in it. Start fixes the ends,
 * RefreshStates follows the cameras that are still live, and Progress turns time into the share
 * that the header's Weight and State use.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/camera/VirtualCamera.h"

namespace engine {
namespace {
// A blend whose frames add up to its duration give back a sum a hair short of it.
constexpr double BLEND_END_TOLERANCE = 1e-6;
}  // namespace

// The negated test also catches a NaN duration, and no division by zero can happen.
float CameraBlend::Progress() const {
    if (!m_blending || !(m_definition.duration > 0.0f)) return 1.0f;
    const double progress = m_timeInBlend / static_cast<double>(m_definition.duration);
    return progress >= 1.0 ? 1.0f : static_cast<float>(progress);
}

void CameraBlend::Start(VirtualCamera* from, VirtualCamera* to, const CameraState& fromState, bool fromLive,
                        const CameraBlendDefinition& definition) {
    m_from = from;
    m_to = to;
    m_fromState = fromState;
    m_toState = to != nullptr ? to->State() : fromState;
    m_definition = definition;
    m_timeInBlend = 0.0;
    m_fromLive = fromLive;
    m_blending = true;
}

// A camera that is destroyed or no longer live leaves its last pose in place, so the blend can
// still finish.
void CameraBlend::RefreshStates() {
    if (m_fromLive) {
        const VirtualCamera* from = m_from.Get();
        if (from != nullptr && from->IsLive()) m_fromState = from->State();
    }
    const VirtualCamera* to = m_to.Get();
    if (to != nullptr && to->IsLive()) m_toState = to->State();
}

bool CameraBlend::Finished() const {
    return m_timeInBlend + BLEND_END_TOLERANCE >= static_cast<double>(m_definition.duration);
}

}  // namespace engine
