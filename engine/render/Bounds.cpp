/*
 * Merges boxes through their corners, tests points and refits a box after a matrix.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

// A default box is a point at the origin and counts as content, so begin from a first real point.
void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Points on the faces count as inside.
bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    const Vector3 newCenter = Vector3(matrix * Vector4(center, 1.0f));
    Vector3 newExtents{0.0f};
    // Each world axis gathers the absolute contribution of every local axis.
    for (int axis = 0; axis < 3; ++axis) {
        // Turned 45 degrees about z, extents (1, 1, 1) become about (1.41, 1.41, 1).
        const Vector3 column = Vector3(matrix[axis]);
        newExtents += glm::abs(column) * extents[axis];
    }
    Bounds result;
    result.center = newCenter;
    result.extents = newExtents;
    return result;
}

}  // namespace engine
