#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/internal/BulletMath.h"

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

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 half = glm::abs(m_size * scale) * 0.5f;
    return new btBoxShape(ToBullet(glm::max(half, Vector3{1e-4f})));
}

}  // namespace engine
