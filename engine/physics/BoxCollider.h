#pragma once
// An axis-aligned box in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3{0.0f});

    // Full edge lengths before the object's scale; negative values are refused.
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);

private:
    ColliderShape ShapeAt(const Vector3& scale) const override;

    Vector3 m_size{1.0f};
};

}  // namespace engine
