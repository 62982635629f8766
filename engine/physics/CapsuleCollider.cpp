/*
 * Checks and stores a capsule's dimensions, reporting each accepted change through ShapeChanged,
 * and derives the scaled shape on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction) {
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too.
    if (!(radius >= 0.0f)) {
        Log::Error("CapsuleCollider: radius {0} is negative; unchanged", radius);
        return;
    }
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Log::Error("CapsuleCollider: height {0} is negative; unchanged", height);
        return;
    }
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    m_direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::ShapeAt(const Vector3& scale) const {
    const Vector3 s = glm::abs(scale);
    const int axis = static_cast<int>(m_direction);
    const float along = s[axis];
    // The cross-section must stay round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::max(m_radius * across, 1e-4f);
    // A capsule shorter than its two caps is a sphere.
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius;
    // Height includes both caps, so they come off: radius 0.5, height 2 along y at scale (1, 3, 2)
    // gives radius 1 and length 6 - 2 = 4.
    shape.cylinderLength = std::max(m_height * along - 2.0f * radius, 0.0f);
    shape.axis = axis;
    return shape;
}

}  // namespace engine
