/*
 * Validates a box collider's edge lengths and turns them, with the object's scale, into the half
 * extents the physics shape uses.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

BoxCollider::BoxCollider(const Vector3& size, const Vector3& center) {
    SetSize(size);
    SetCenter(center);
}

void BoxCollider::SetSize(const Vector3& size) {
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        Log::Error("BoxCollider: size ({0}, {1}, {2}) has a negative edge; unchanged", size.x, size.y,
                   size.z);
        return;
    }
    m_size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ShapeAt(const Vector3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // The absolute value handles mirrored objects and the floor keeps flat ones from vanishing:
    // unit size at scale (-2, 1, 0) gives (1, 0.5, 0.0001).
    shape.halfExtents = glm::max(glm::abs(m_size * scale) * 0.5f, Vector3{1e-4f});
    return shape;
}

}  // namespace engine
