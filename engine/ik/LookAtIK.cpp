/*
 * Turns a spine, a head and eyes towards a point in that order, each stage starting from what the
 * previous one left. Bind checks the references and caches the transforms; Solve then works on
 * those lists. The spine and head chase a goal held within a cone around the head's direction on
 * entry, while the eyes chase the real target within their own cone. The stages run at their own
 * weights, and the overall weight is applied once at the end.
 */
#include "engine/ik/LookAtIK.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/ik/IkMath.h"

namespace engine {

void LookAtIK::SetUpHumanoid(const HumanoidSkeleton& skeleton) {
    spine = {skeleton.Bone(HumanoidBone::Spine), skeleton.Bone(HumanoidBone::Chest),
             skeleton.Bone(HumanoidBone::Neck)};
    head = skeleton.Bone(HumanoidBone::Head);
    eyes = {skeleton.Bone(HumanoidBone::LeftEye), skeleton.Bone(HumanoidBone::RightEye)};
    Rebind();
}

void LookAtIK::SetIKPositionWeight(float weight) {
    m_positionWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetLookAtWeight(float weight) {
    m_lookAtWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetBodyWeight(float weight) {
    m_bodyWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetHeadWeight(float weight) {
    m_headWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetEyesWeight(float weight) {
    m_eyesWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetClampWeight(float weight) {
    m_clampWeight = IkMath::SanitizeWeight(weight);
}
void LookAtIK::SetClampWeightEyes(float weight) {
    m_clampWeightEyes = IkMath::SanitizeWeight(weight);
}

Vector3 LookAtIK::HeadPosition() const {
    return head ? head->GetTransform().Position() : Vec3::Zero;
}

Vector3 LookAtIK::HeadDirection() const {
    return head ? Normalized(head->GetTransform().TransformDirection(headAxis)) : Vec3::Zero;
}

// The cached lists are emptied first, and the references are all checked before a bone is
// registered, so a failure leaves nothing half bound.
bool LookAtIK::Bind() {
    m_spine.clear();
    m_eyes.clear();
    m_bent.clear();
    m_animated.clear();
    m_head = nullptr;
    if (!head) {
        Log::Warning("LookAtIK on '{0}': no head bone; the solver does nothing", Owner().Name());
        return false;
    }
    if (SqrMagnitude(headAxis) < EPSILON) {
        Log::Warning("LookAtIK on '{0}': the head axis is zero; the solver does nothing", Owner().Name());
        return false;
    }
    for (size_t i = 0; i < spine.size(); ++i) {
        if (!spine[i]) {
            Log::Warning("LookAtIK on '{0}': spine bone {1} is missing; the solver does nothing",
                         Owner().Name(), i);
            return false;
        }
    }
    for (size_t i = 0; i < eyes.size(); ++i) {
        if (!eyes[i]) {
            Log::Warning("LookAtIK on '{0}': eye {1} is missing; the solver does nothing", Owner().Name(), i);
            return false;
        }
    }
    m_head = &head->GetTransform();
    for (const Ref<SceneObject>& bone : spine) {
        AddBone(*bone);
        m_spine.push_back(&bone->GetTransform());
    }
    AddBone(*head);
    // An eye bone's own axes may point anywhere, so its look axis is the head's forward expressed
    // in eye space. The pose at bind time therefore defines what looking straight ahead means for
    // the eyes.
    const Vector3 headForward = Normalized(m_head->TransformDirection(headAxis));
    for (const Ref<SceneObject>& eye : eyes) {
        AddBone(*eye);
        Transform& transform = eye->GetTransform();
        m_eyes.push_back({&transform, Normalized(transform.InverseTransformDirection(headForward))});
    }
    // Parents come before children here, and m_animated runs parallel to this list, index by
    // index.
    m_bent = m_spine;
    m_bent.push_back(m_head);
    for (const Eye& eye : m_eyes) m_bent.push_back(eye.transform);
    m_animated.resize(m_bent.size());
    return true;
}

void LookAtIK::Solve() {
    // The target's position is stored, so after the target is cleared the solver keeps looking at
    // the last place it was seen.
    if (target) m_ikPosition = target->GetTransform().Position();
    // The two weights multiply: 0.5 and 0.5 give a quarter of the effect.
    const float weight = m_lookAtWeight * m_positionWeight;
    if (weight <= 0.0f || m_head == nullptr || !IkMath::IsFinite(m_ikPosition)) return;

    const Vector3 animatedPosition = m_head->Position();
    const Vector3 animatedDirection = Normalized(m_head->TransformDirection(headAxis));
    const Vector3 toTarget = m_ikPosition - animatedPosition;
    const float distance = Magnitude(toTarget);
    // A target on the head itself gives no direction to look in.
    if (distance < EPSILON) return;
    // Clamping changes only the direction; the goal stays as far from the head as the target is,
    // which matters because the spine bones turn about other pivots.
    const Vector3 goal =
        animatedPosition + IkMath::ClampDirection(animatedDirection, toTarget, m_clampWeight) * distance;
    // These are the rotations as they stand on entry, including whatever an earlier solver of this
    // pass wrote, and the final blend returns to them.
    for (size_t i = 0; i < m_bent.size(); ++i) m_animated[i] = m_bent[i]->LocalRotation();

    // Bone i of n takes body / (n - i x body) of what is left, so each turns an equal
    // share and together they turn `body` of the way.
    const float body = m_bodyWeight;
    if (body > 0.0f) {
        const float count = static_cast<float>(m_spine.size());
        for (size_t i = 0; i < m_spine.size(); ++i) {
            Transform& bone = *m_spine[i];
            // With three bones and a body weight of 0.6 the shares are 0.2, 0.25 and 0.33, leaving
            // 0.8, 0.6 and 0.4 of the turn. The divisor never drops below 1, because i is at most
            // n - 1 and the weight at most 1.
            const float share = body / (count - static_cast<float>(i) * body);
            // Computed anew for each bone, because the turn before it has moved the head and the
            // bones further up.
            const Quaternion turn = IkMath::AimRotation(bone.Position(), m_head->Position(),
                                                        m_head->TransformDirection(headAxis), goal);
            bone.SetRotation(IkMath::PartialRotation(turn, share) * bone.Rotation());
        }
    }
    // The head turns about its own position, so its aim line starts at the pivot and a plain
    // direction-to-direction turn is enough. It covers what the spine left over; a weight of 1
    // closes the rest.
    if (m_headWeight > 0.0f) {
        const Quaternion turn =
            FromToRotation(m_head->TransformDirection(headAxis), goal - m_head->Position());
        m_head->SetRotation(IkMath::PartialRotation(turn, m_headWeight) * m_head->Rotation());
    }
    if (m_eyesWeight > 0.0f) {
        // The eyes have their own cone, so they follow a target the head was held back from.
        for (const Eye& eye : m_eyes) {
            // Read after the head has turned, so the cone is centred on where the head now carries
            // the eye.
            const Vector3 direction = eye.transform->TransformDirection(eye.axis);
            const Vector3 wanted = IkMath::ClampDirection(direction, m_ikPosition - eye.transform->Position(),
                                                          m_clampWeightEyes);
            const Quaternion turn = FromToRotation(direction, wanted);
            eye.transform->SetRotation(IkMath::PartialRotation(turn, m_eyesWeight) *
                                       eye.transform->Rotation());
        }
    }

    // Blending local rotations lets each bone give back only its own turn; in world space a child
    // would also be blended for its parents' turns. At full weight the solved pose stands as it
    // is.
    if (weight < 1.0f) {
        for (size_t i = 0; i < m_bent.size(); ++i) {
            m_bent[i]->SetLocalRotation(Slerp(m_animated[i], m_bent[i]->LocalRotation(), weight));
        }
    }
}

}  // namespace engine
