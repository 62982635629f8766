/*
 * Binding walks up two parents from each foot bone to find its leg and registers the leg bones and
 * the hips for the per-frame restore. Solving moves the hips first and only then reads the leg
 * joints, so both legs start from where the body left them. Each leg is a two-bone problem: the
 * goal distance fixes the bend by the law of cosines, and the hint or bend direction picks the
 * side the knee goes to. Solve uses the transforms cached by Bind without checking them, so it
 * relies on a successful Bind.
 */
#include "engine/ik/BipedIK.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/ik/IkMath.h"

namespace engine {

namespace {

// Any unit direction perpendicular to `axis`, for a bend plane with nothing to orient it.
Vector3 AnyPerpendicular(const Vector3& axis) {
    // The cross product vanishes when both vectors are parallel, so the helper axis switches to Up
    // once the unit axis lies close to Right.
    const Vector3 side = std::abs(axis.x) < 0.9f ? Vec3::Right : Vec3::Up;
    return Normalized(glm::cross(axis, side));
}

}  // namespace

void BipedIK::SetUpHumanoid(const HumanoidSkeleton& skeleton) {
    leftFoot.bone = skeleton.Bone(HumanoidBone::LeftFoot);
    rightFoot.bone = skeleton.Bone(HumanoidBone::RightFoot);
    body.bone = skeleton.Bone(HumanoidBone::Hips);
    // The transforms cached by the last Bind still belong to the old bones, so they have to be
    // resolved again.
    Rebind();
}

IkEffector& BipedIK::Effector(BipedEffector which) {
    switch (which) {
        case BipedEffector::LeftFoot:
            return leftFoot;
        case BipedEffector::RightFoot:
            return rightFoot;
        case BipedEffector::Body:
            break;
    }
    return body;
}

const IkEffector& BipedIK::Effector(BipedEffector which) const {
    // The non-const overload only picks a member and writes nothing, which is what makes casting
    // const away acceptable here; keep it free of side effects.
    return const_cast<BipedIK*>(this)->Effector(which);
}

// The leg is found purely by parentage, so an extra bone between knee and foot would be taken for
// the lower leg. The leg is cleared first, so a failed bind leaves no pointers from an earlier
// one.
bool BipedIK::BindLeg(const IkEffector& effector, const char* name, Leg& leg) {
    leg = {};
    SceneObject* foot = effector.bone.Get();
    SceneObject* lower = foot != nullptr ? foot->Parent() : nullptr;
    SceneObject* upper = lower != nullptr ? lower->Parent() : nullptr;
    if (upper == nullptr) {
        Log::Warning(
            "BipedIK on '{0}': the {1} effector needs a foot bone under a lower and an upper leg; "
            "the solver does nothing",
            Owner().Name(), name);
        return false;
    }
    leg.upper = &upper->GetTransform();
    leg.lower = &lower->GetTransform();
    leg.foot = &foot->GetTransform();
    AddBone(*upper);
    AddBone(*lower);
    AddBone(*foot);
    return true;
}

bool BipedIK::Bind() {
    m_body = nullptr;
    if (!body.bone) {
        Log::Warning("BipedIK on '{0}': the body effector has no bone; the solver does nothing",
                     Owner().Name());
        return false;
    }
    // The right leg is not tried once the left one fails, so a failed bind logs one warning. Bones
    // already added by then are dropped by PrepareFrame.
    if (!BindLeg(leftFoot, "left foot", m_left) || !BindLeg(rightFoot, "right foot", m_right)) return false;
    m_body = &body.bone->GetTransform();
    AddBone(*body.bone);
    return true;
}

void BipedIK::Solve() {
    const float bodyWeight = IkMath::SanitizeWeight(body.positionWeight);
    if (bodyWeight > 0.0f && body.target) {
        const Vector3 goal = body.target->GetTransform().Position();
        // A non-finite goal leaves the hips where they are, and the legs are still solved.
        if (IkMath::IsFinite(goal)) m_body->SetPosition(Lerp(m_body->Position(), goal, bodyWeight));
    }
    SolveLeg(m_left, leftFoot, leftKneeHint);
    SolveLeg(m_right, rightFoot, rightKneeHint);
}

void BipedIK::SolveLeg(const Leg& leg, const IkEffector& effector, const Ref<SceneObject>& kneeHint) {
    const float weight = IkMath::SanitizeWeight(effector.positionWeight);
    if (weight <= 0.0f || !effector.target) return;

    const Vector3 hip = leg.upper->Position();
    const Vector3 knee = leg.lower->Position();
    const Vector3 ankle = leg.foot->Position();
    // Taken before the leg bends, because turning the upper and lower leg carries the foot round
    // with them.
    const Quaternion footRotation = leg.foot->Rotation();
    const float upperLength = Distance(hip, knee);
    const float lowerLength = Distance(knee, ankle);
    // A bone without length gives no direction to turn and would put a zero into the divisor of
    // the cosine below.
    if (upperLength < EPSILON || lowerLength < EPSILON) return;

    const Vector3 targetPosition = effector.target->GetTransform().Position();
    if (!IkMath::IsFinite(targetPosition)) return;
    // The weight moves the goal, not the joint angles: at 0.5 the foot is sent to the midpoint
    // between ankle and target.
    const Vector3 goal = Lerp(ankle, targetPosition, weight);
    Vector3 toGoal = goal - hip;
    float reach = Magnitude(toGoal);
    // A goal on the hip gives no direction: keep the animated leg's.
    const Vector3 axis = reach > EPSILON ? toGoal / reach : Normalized(ankle - hip);
    // Two bones can only span distances between the difference and the sum of their lengths. With
    // 0.5 and 0.4 the reach stays within 0.1 to 0.9, so a goal 1.2 away gives 0.9, a cosine of 1
    // and a straight leg. The minimum keeps the divisor above zero when both bones are equally
    // long.
    constexpr float MIN_REACH = 1e-4f;
    reach = std::clamp(reach, std::max(MIN_REACH, std::abs(upperLength - lowerLength)),
                       upperLength + lowerLength);

    const Vector3 hint = kneeHint ? kneeHint->GetTransform().Position() - hip
                                  : GetTransform().TransformDirection(bendDirection);
    // Only the part of the hint across the hip-goal axis can orient the bend. If the hint lies
    // along the axis, the object's forward is tried, and after that any perpendicular.
    Vector3 bend = ProjectOnPlane(hint, axis);
    if (SqrMagnitude(bend) < EPSILON * EPSILON) bend = ProjectOnPlane(GetTransform().Forward(), axis);
    bend = SqrMagnitude(bend) < EPSILON * EPSILON ? AnyPerpendicular(axis) : Normalized(bend);

    // Law of cosines at the hip.
    const float cosine = std::clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                        (2.0f * upperLength * reach),
                                    -1.0f, 1.0f);
    // Rounding can push the difference slightly below zero, which would make the root NaN.
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    // With both bones 0.5 long and a reach of 0.6 the cosine is 0.6 and the sine 0.8, so the knee
    // goes 0.3 along the axis and 0.4 towards the bend.
    const Vector3 kneeGoal = hip + axis * (upperLength * cosine) + bend * (upperLength * sine);

    leg.upper->SetRotation(FromToRotation(knee - hip, kneeGoal - hip) * leg.upper->Rotation());
    // Turning the upper leg moved the knee and the foot, so both are read again before the lower
    // leg is turned.
    const Vector3 newKnee = leg.lower->Position();
    // Built from the clamped reach rather than the goal itself, so the lower leg is aimed at a
    // point it can actually meet.
    const Vector3 footGoal = hip + axis * reach;
    leg.lower->SetRotation(FromToRotation(leg.foot->Position() - newKnee, footGoal - newKnee) *
                           leg.lower->Rotation());
    leg.foot->SetRotation(footRotation);
}

}  // namespace engine
