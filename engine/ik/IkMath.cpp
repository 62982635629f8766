/*
 * Stateless helpers that turn weights, directions and aim lines into rotations. The solvers
 * sanitize their inputs here, limit a wanted direction to a cone, ask for the full turn that would
 * reach it and then apply only a fraction of that turn.
 */
#include "engine/ik/IkMath.h"

#include <cmath>

namespace engine::IkMath {

float SanitizeWeight(float weight) {
    // NaN is tested separately because comparisons with it are false, so a clamp cannot be relied
    // on to remove it.
    return std::isnan(weight) ? 0.0f : Clamp01(weight);
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 TurnTowards(const Vector3& from, const Vector3& to, float fraction) {
    const Vector3 start = Normalized(from);
    if (fraction <= 0.0f) return start;
    const Vector3 end = Normalized(to);
    if (fraction >= 1.0f) return end;
    return PartialRotation(FromToRotation(start, end), fraction) * start;
}

Vector3 ClampDirection(const Vector3& forward, const Vector3& direction, float clampWeight) {
    const float clamp = SanitizeWeight(clampWeight);
    if (clamp <= 0.0f) return Normalized(direction);
    const float maxAngle = (1.0f - clamp) * 180.0f;
    const float angle = Angle(forward, direction);
    if (angle <= maxAngle) return Normalized(direction);
    // A clamp weight of 0.5 allows 90 degrees; a direction 120 degrees off is then reached by 90 /
    // 120 = 0.75 of the turn, which ends on the cone's edge.
    return TurnTowards(forward, direction, maxAngle / angle);
}

Quaternion AimRotation(const Vector3& pivot, const Vector3& aimOrigin, const Vector3& aimDirection,
                       const Vector3& target) {
    const Vector3 direction = Normalized(aimDirection);
    const Vector3 origin = aimOrigin - pivot;
    const Vector3 goal = target - pivot;
    // The point of the aim line as far from the pivot as the target is: turning it onto
    // the target carries the whole line through it.
    const float along = glm::dot(origin, direction);
    // Solves |origin + t x direction| = |goal| for t. With the origin 1 from the pivot, a
    // direction at right angles to it and a goal 2 away, this is 0 - 1 + 4 = 3, so t is about 1.73
    // and that point is also 2 from the pivot.
    const float discriminant = along * along - glm::dot(origin, origin) + glm::dot(goal, goal);
    if (discriminant >= 0.0f) {
        const float reach = -along + std::sqrt(discriminant);
        // A point at or behind the aim origin is rejected, since turning it onto the target would
        // leave the aim facing away from it.
        if (reach > EPSILON) return FromToRotation(origin + direction * reach, goal);
    }
    return FromToRotation(direction, target - aimOrigin);
}

Quaternion PartialRotation(const Quaternion& rotation, float fraction) {
    if (fraction >= 1.0f) return rotation;
    if (fraction <= 0.0f) return IDENTITY_ROTATION;
    return Slerp(IDENTITY_ROTATION, rotation, fraction);
}

}  // namespace engine::IkMath
