#pragma once
// Six planes of a view volume, taken from a view-projection matrix whose clip
// space has depth -w..w (the OpenGL convention).
#include <array>

#include "engine/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    // True when any part of the box may be inside (conservative near corners).
    bool Intersects(const Bounds& bounds) const;
    bool Contains(const Vector3& point) const;

private:
    std::array<Vector4, 6> m_planes;  // xyz normal pointing inwards, w offset
};

}  // namespace engine
