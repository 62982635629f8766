/*
 * Turns a chain of bones so that an axis of the aim transform points at a target. Bind checks the
 * setup and caches the transforms and weights; until it succeeds, Solve does nothing. Solve limits
 * the goal direction, turns the bones one after another over several passes until the aim is
 * within tolerance, then mixes the result with the pose the bones had on entry.
 */
#include "engine/ik/AimIK.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ik/IkMath.h"

namespace engine {

void AimIK::SetIKPositionWeight(float weight) {
    m_positionWeight = IkMath::SanitizeWeight(weight);
}

void AimIK::SetClampWeight(float weight) {
    m_clampWeight = IkMath::SanitizeWeight(weight);
}

Vector3 AimIK::AimPosition() const {
    return aimTransform ? aimTransform->GetTransform().Position() : Vec3::Zero;
}

Vector3 AimIK::AimDirection() const {
    return aimTransform ? Normalized(aimTransform->GetTransform().TransformDirection(axis)) : Vec3::Zero;
}

// The shift is given in the aim transform's own frame, so it turns with the aim.
Vector3 AimIK::ShiftedAimPosition(const Vector3& shift) const {
    if (!aimTransform) return Vec3::Zero;
    const Transform& frame = aimTransform->GetTransform();
    return frame.Position() + frame.TransformDirection(shift);
}

const Transform* AimIK::AimFrame() const {
    return aimTransform ? &aimTransform->GetTransform() : nullptr;
}

// The aim pointer is set only at the very end, so a failed bind leaves it null and Solve returns
// early, even if an earlier bind had succeeded.
bool AimIK::Bind() {
    m_chain.clear();
    m_aim = nullptr;
    if (!aimTransform) {
        Log::Warning("AimIK on '{0}': no aim transform; the solver does nothing", Owner().Name());
        return false;
    }
    if (SqrMagnitude(axis) < EPSILON) {
        Log::Warning("AimIK on '{0}': the aim axis is zero; the solver does nothing", Owner().Name());
        return false;
    }
    if (bones.empty()) {
        Log::Warning("AimIK on '{0}': the bone chain is empty; the solver does nothing", Owner().Name());
        return false;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i].bone) {
            Log::Warning("AimIK on '{0}': bone {1} of the chain is missing; the solver does nothing",
                         Owner().Name(), i);
            m_chain.clear();
            return false;
        }
        AddBone(*bones[i].bone);
        // The weight is copied here, so a later change to the bone list takes effect only at the
        // next bind.
        m_chain.push_back({&bones[i].bone->GetTransform(), IkMath::SanitizeWeight(bones[i].weight)});
    }
    m_aim = &aimTransform->GetTransform();
    return true;
}

void AimIK::Solve() {
    // A target object overrides the stored position on each solve; without one, the last position
    // stays in use.
    if (target) m_ikPosition = target->GetTransform().Position();
    if (m_positionWeight <= 0.0f || m_aim == nullptr || !IkMath::IsFinite(m_ikPosition)) return;

    const Vector3 origin = m_aim->Position();
    const Vector3 direction = m_aim->TransformDirection(axis);
    const Vector3 toTarget = m_ikPosition - origin;
    const float distance = Magnitude(toTarget);
    if (distance < EPSILON) return;
    // The limited direction is scaled back to the target's distance, so the goal is a point as far
    // away as the target.
    const Vector3 goal = origin + IkMath::ClampDirection(direction, toTarget, m_clampWeight) * distance;
    // Local rotations are saved before any bone turns. World rotations would not do, because
    // turning a parent changes those of its children.
    for (BoundBone& bone : m_chain) bone.animated = bone.transform->LocalRotation();

    // Zero or negative iterations still give one pass.
    const int passes = std::max(1, iterations);
    for (int pass = 0; pass < passes; ++pass) {
        for (const BoundBone& bone : m_chain) {
            if (bone.weight <= 0.0f) continue;
            // The aim's position and axis are read afresh for each bone, since the bone before may
            // have carried them along. A bone with partial weight leaves a remainder for the
            // following bones and passes.
            const Quaternion turn = IkMath::AimRotation(bone.transform->Position(), m_aim->Position(),
                                                        m_aim->TransformDirection(axis), goal);
            bone.transform->SetRotation(IkMath::PartialRotation(turn, bone.weight) *
                                        bone.transform->Rotation());
        }
        // Measured from where the aim is now, since turning the bones can also move it.
        if (Angle(m_aim->TransformDirection(axis), goal - m_aim->Position()) <= tolerance) break;
    }

    // At weight 0.5 each bone ends halfway between its saved and its solved local rotation; at 1
    // the solved pose stands as it is.
    if (m_positionWeight < 1.0f) {
        for (const BoundBone& bone : m_chain) {
            bone.transform->SetLocalRotation(
                Slerp(bone.animated, bone.transform->LocalRotation(), m_positionWeight));
        }
    }
}

}  // namespace engine
