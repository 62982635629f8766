#include "camera/QuaternionBlend.h"

#include <cmath>

namespace freefall {

engine::Quaternion BlendShortPath(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
    const engine::Quaternion target = glm::dot(from, to) < 0.0f ? -to : to;
    const engine::Quaternion blended{from.w + (target.w - from.w) * t, from.x + (target.x - from.x) * t,
                                     from.y + (target.y - from.y) * t, from.z + (target.z - from.z) * t};
    const float length = std::sqrt(glm::dot(blended, blended));
    // Only a degenerate input (a zero quaternion) gets here; settle on the target.
    if (!(length > 1e-6f)) return glm::normalize(target);
    return blended / length;
}

}  // namespace freefall
