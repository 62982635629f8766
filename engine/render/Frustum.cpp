/*
 * Builds the six planes by adding and subtracting matrix rows, then tests boxes and points by
 * their signed distance to each.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4& m) {
    const Vector4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vector4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vector4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vector4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // A clip-space point is inside when -w <= x <= w, so row3 + row0 gives the left plane and row3
    // - row0 the right.
    m_planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vector4& plane : m_planes) {
        const float length = glm::length(Vector3(plane));
        if (length > 0.0f) plane /= length;
    }
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Vector4& plane : m_planes) {
        const Vector3 normal{plane};
        const float radius = glm::dot(bounds.extents, glm::abs(normal));
        // With distance -2, a box of radius 1 is outside; one of radius 3 still reaches in.
        if (glm::dot(normal, bounds.center) + plane.w < -radius) return false;
    }
    return true;
}

bool Frustum::Contains(const Vector3& point) const {
    for (const Vector4& plane : m_planes) {
        if (glm::dot(Vector3(plane), point) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
