#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Part of every SceneObject; the hierarchy itself is kept by SceneObject.
//
// The world pose (local-to-world matrix, rotation and lossy scale) is cached and
// recomputed only after this transform, an ancestor or the parent changed: a change
// marks the transform and its descendants stale, and the next read refreshes from the
// nearest fresh ancestor down. Reads from an unchanged hierarchy cost a flag test.
//
// Change tracking, for systems that mirror poses (physics bodies, render bounds):
// Version() is a stamp of the world's transform counter (World::TransformVersion(),
// which every change advances) taken when this transform's world pose last changed,
// through its own local values, an ancestor's, or a new parent. A new transform counts
// as changed. To sync only what moved, remember `synced = world.TransformVersion()`
// after a sync (and after writing poses back); a transform with Version() > synced has
// moved since. Like every engine object, transforms belong to the main thread: the
// caches are filled by const reads.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *m_owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale);
    Vector3 LocalEulerAngles() const { return engine::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // Scale in world space, ignoring any skew from rotated parents.
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }
    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

    Matrix4 LocalMatrix() const { return TRS(m_localPosition, m_localRotation, m_localScale); }
    const Matrix4& LocalToWorldMatrix() const {
        Refresh();
        return m_localToWorld;
    }
    Matrix4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions are rotated only; vectors are rotated and scaled.
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    enum class Space { World, Self };
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::Up);

    // Copies local position, rotation and scale (used when copying hierarchies).
    void CopyLocalFrom(const Transform& other);

    // The world's transform counter when this world pose last changed (see the top of this file).
    uint64_t Version() const {
        Refresh();
        return m_worldVersion;
    }

private:
    friend class SceneObject;
    // Every change is counted by the world, so caches of poses (physics) know to look again.
    void Changed();
    // The object moved to another parent: its world pose and its descendants' change.
    void ParentChanged() { Changed(); }
    // Marks this transform and its descendants stale. A stale transform's descendants are
    // all stale too (refreshes go top-down), so the walk stops at the first stale one.
    void Invalidate();
    void Refresh() const {
        if (m_stale) RefreshFromParent();
    }
    void RefreshFromParent() const;

    SceneObject* m_owner;
    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_localScale{1.0f};
    uint64_t m_localVersion = 0;
    mutable bool m_stale = true;
    mutable uint64_t m_worldVersion = 0;
    mutable Matrix4 m_localToWorld{1.0f};
    mutable Quaternion m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 m_lossyScale{1.0f};
};

}  // namespace engine
