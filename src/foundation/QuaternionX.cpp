#include "foundation/QuaternionX.h"

#include <algorithm>
#include <cmath>

#include "foundation/RandomX.h"

namespace VelmoraTools {

namespace {

// Rotations whose dot product is this close to 1 count as the same one.
constexpr float SAME_ROTATION_DOT = 1.0f - engine::EPSILON;

}  // namespace

bool QuaternionX::IsEqualTo(const engine::Quaternion& q, const engine::Quaternion& other, float tolerance) {
    const float dot = std::min(std::fabs(glm::dot(q, other)), 1.0f);
    const float angle = dot > SAME_ROTATION_DOT ? 0.0f : 2.0f * std::acos(dot) * engine::RAD2DEG;
    return angle <= std::fabs(tolerance);
}

engine::Quaternion QuaternionX::RandomQuaternion() {
    return RandomX::RandomQuaternion();
}

}  // namespace VelmoraTools
