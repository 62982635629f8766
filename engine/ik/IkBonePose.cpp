/*
 * Restore and Remember bracket the IK pass: the pose written at the end of one frame is what
 * Restore compares against in the next.
 */
#include "engine/ik/IkBonePose.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

IkBonePose::IkBonePose(SceneObject& bone) : m_bone(bone), m_transform(&bone.GetTransform()) {}

Transform* IkBonePose::GetTransform() const {
    // The raw pointer does not notice the bone's destruction; the Ref does, so it is checked
    // first.
    return m_bone ? m_transform : nullptr;
}

void IkBonePose::Restore() {
    Transform* transform = GetTransform();
    if (transform == nullptr) return;
    const Vector3& position = transform->LocalPosition();
    const Quaternion& rotation = transform->LocalRotation();
    // The comparison can be exact because Remember read these values back from the same transform.
    // Before the first Remember nothing has been written, so the current pose counts as animated.
    const bool untouchedSinceIk =
        m_hasWritten && position == m_writtenPosition && rotation == m_writtenRotation;
    if (untouchedSinceIk) {
        if (position != m_animatedPosition) transform->SetLocalPosition(m_animatedPosition);
        if (rotation != m_animatedRotation) transform->SetLocalRotation(m_animatedRotation);
        return;
    }
    m_animatedPosition = position;
    m_animatedRotation = rotation;
}

void IkBonePose::Remember() {
    const Transform* transform = GetTransform();
    if (transform == nullptr) return;
    m_writtenPosition = transform->LocalPosition();
    m_writtenRotation = transform->LocalRotation();
    m_hasWritten = true;
}

}  // namespace engine
