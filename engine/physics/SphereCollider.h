#pragma once
// A sphere; the object's largest scale axis scales the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = Vector3{0.0f});

    float Radius() const { return m_radius; }
    // Negative radii are refused.
    void SetRadius(float radius);

private:
    ColliderShape ShapeAt(const Vector3& scale) const override;

    float m_radius = 0.5f;
};

}  // namespace engine
