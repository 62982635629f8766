#pragma once
// The pose memory of one bone a solver bends. Solvers run after the animation, and a
// bone that no animator writes still holds last frame's IK result at that point;
// solving from it would pile each frame's correction onto the last. So every frame the
// bone's local pose is compared with what the IK pass left in it: unchanged means
// nobody animated it since, and the pose read before that solve is put back; anything
// else is this frame's animated pose and is remembered as the new starting point.
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Transform;

class IkBonePose {
public:
    IkBonePose() = default;
    explicit IkBonePose(SceneObject& bone);

    SceneObject* Bone() const { return m_bone.Get(); }
    // Null once the bone was destroyed.
    Transform* GetTransform() const;

    // Before any solver of the frame runs: puts back the animated pose if the bone
    // still holds the one the IK pass wrote, else takes the bone's pose as animated.
    void Restore();
    // After every solver of the frame ran: remembers what the IK pass left in the bone.
    void Remember();

    const Vector3& AnimatedLocalPosition() const { return m_animatedPosition; }
    const Quaternion& AnimatedLocalRotation() const { return m_animatedRotation; }

private:
    Ref<SceneObject> m_bone;
    Transform* m_transform = nullptr;
    Vector3 m_animatedPosition{0.0f};
    Quaternion m_animatedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_writtenPosition{0.0f};
    Quaternion m_writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_hasWritten = false;
};

}  // namespace engine
