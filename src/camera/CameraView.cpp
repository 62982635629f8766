/*
 * Works out where a view puts the rig and which way it faces from live scene objects, recomputing
 * on every call so that moving anchors and targets are followed.
 */
#include "camera/CameraView.h"

#include "engine/Transform.h"

namespace freefall {

engine::Vector3 CameraView::AnchorPosition() const {
    const engine::SceneObject* anchor = Anchor.Get();
    if (anchor == nullptr) return WorldOffset + LocalOffset;
    const engine::Transform& transform = anchor->GetTransform();
    return transform.Position() + WorldOffset + transform.TransformVector(LocalOffset);
}

engine::Quaternion CameraView::LookRotation(const engine::Vector3& atPosition) const {
    const engine::SceneObject* look = Look.Get();
    if (look == nullptr) return engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    const engine::Vector3 direction = look->GetTransform().Position() - atPosition;
    // Squared length: a target within a millionth of a unit gives no usable direction.
    if (engine::SqrMagnitude(direction) < 1e-12f) return engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    return engine::LookRotation(direction, RotationUp);
}

}  // namespace freefall
