/*
 * Keeps an object's local pose and derives its world pose on demand through the parent. The
 * setters store local values and end in Changed(), which stamps the change and marks the subtree
 * stale; world reads go through Refresh() first. Setters that take world values convert them into
 * the parent's space and keep only the local result, so the object goes on following its parent
 * afterwards.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Transform::Transform(SceneObject& owner) : m_owner(&owner) {
    m_localVersion = owner.GetWorld().NoteTransformChanged();
}

void Transform::Changed() {
    // The stamp is taken even when the transform is already stale, because Invalidate() returns
    // early then and the next refresh still has to see the newer local version.
    m_localVersion = m_owner->GetWorld().NoteTransformChanged();
    Invalidate();
}

void Transform::Invalidate() {
    if (m_stale) return;
    m_stale = true;
    for (const auto& child : m_owner->Children()) child->GetTransform().Invalidate();
}

void Transform::RefreshFromParent() const {
    const Transform* parent = Parent();
    if (parent != nullptr) {
        parent->Refresh();
        m_localToWorld = parent->m_localToWorld * LocalMatrix();
        m_worldRotation = parent->m_worldRotation * m_localRotation;
        m_lossyScale = parent->m_lossyScale * m_localScale;
        // With a local stamp of 5 and a parent stamp of 9 the result is 9, so a parent's move
        // shows in the child's Version() while its own stamp stays 5.
        m_worldVersion = std::max(m_localVersion, parent->m_worldVersion);
    } else {
        m_localToWorld = LocalMatrix();
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
        m_worldVersion = m_localVersion;
    }
    m_stale = false;
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    Changed();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = glm::normalize(rotation);
    Changed();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    Changed();
}

Transform* Transform::Parent() const {
    SceneObject* parent = m_owner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    Refresh();
    return Vector3(m_localToWorld[3]);
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = Parent();
    // Under an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
    m_localPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    Changed();
}

Quaternion Transform::Rotation() const {
    Refresh();
    return m_worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    const Quaternion local = parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation;
    m_localRotation = glm::normalize(local);
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    Refresh();
    return m_lossyScale;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // A w of 1 lets the matrix's translation apply; TransformVector() passes 0 to leave it out.
    return Vector3(LocalToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(WorldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return Vector3(LocalToWorldMatrix() * Vector4(vector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return Vector3(WorldToLocalMatrix() * Vector4(vector, 0.0f));
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // TransformDirection() only rotates, so a Self step of length 1 covers one world unit even on
    // a scaled object.
    const Vector3 delta = relativeTo == Space::Self ? TransformDirection(translation) : translation;
    SetPosition(Position() + delta);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        m_localRotation = glm::normalize(m_localRotation * delta);
        Changed();
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion delta = AngleAxis(degrees, axis);
    // With the point at the origin and 180 degrees about Y, an object at (2, 0, 0) lands at (-2,
    // 0, 0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - Position();
    // Closer than EPSILON there is no usable direction to face, so the rotation stays as it was.
    if (glm::length(direction) < EPSILON) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::CopyLocalFrom(const Transform& other) {
    m_localPosition = other.m_localPosition;
    m_localRotation = other.m_localRotation;
    m_localScale = other.m_localScale;
    Changed();
}

}  // namespace engine
