#include "engine/camera/CameraState.h"

namespace engine {

CameraState CameraState::Blend(const CameraState& from, const CameraState& to, float weight) {
    CameraState result;
    result.position = LerpUnclamped(from.position, to.position, weight);
    // glm::slerp takes the short arc and extrapolates outside 0..1, unlike the clamped Slerp.
    result.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    // Keep an overshoot from handing the camera a field of view it refuses.
    result.fieldOfView = Clamp(LerpUnclamped(from.fieldOfView, to.fieldOfView, weight), 1.0f, 179.0f);
    return result;
}

}  // namespace engine
