#pragma once
// Geometry shared by the IK solvers.
#include "engine/Math.h"

namespace engine::IkMath {

// A weight from outside kept within 0..1; NaN counts as 0.
float SanitizeWeight(float weight);

// No component is NaN or infinite: a goal that is not would poison the pose for good.
bool IsFinite(const Vector3& v);

// The unit direction a `fraction` (0..1) of the way from `from` to `to`, turning in the
// plane of the two (the first perpendicular axis when they are opposite).
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float fraction);

// Limits `direction` to a cone around `forward`: a clamp weight of 0 leaves it free, 1
// holds it on `forward`, and in between the cone's half angle is (1 - clamp) x 180 degrees.
Vector3 ClampDirection(const Vector3& forward, const Vector3& direction, float clampWeight);

// The rotation about `pivot` after which the line from `aimOrigin` along `aimDirection`
// passes through `target` (the smallest such rotation). When the target lies too close to
// the pivot for the line to reach it, the rotation that makes the line parallel to the
// direction from the aim origin to the target.
Quaternion AimRotation(const Vector3& pivot, const Vector3& aimOrigin, const Vector3& aimDirection,
                       const Vector3& target);

// `fraction` (0..1) of `rotation`, the rest of the way staying put.
Quaternion PartialRotation(const Quaternion& rotation, float fraction);

}  // namespace engine::IkMath
