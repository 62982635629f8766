/*
 * Supplies the sphere description the physics backend builds or rescales from, and reports radius
 * changes through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

SphereCollider::SphereCollider(float radius, const Vector3& center) {
    SetRadius(radius);
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    // The negated test refuses NaN as well; zero passes.
    if (!(radius >= 0.0f)) {
        Log::Error("SphereCollider: radius {0} is negative; unchanged", radius);
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::ShapeAt(const Vector3& scale) const {
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // The floor keeps later radius ratios finite: radius 0.5 at scale (1, -3, 2) gives 1.5.
    shape.radius = std::max(m_radius * largest, 1e-4f);
    return shape;
}

}  // namespace engine
