/*
 * Stateless rotation, vector and scalar helpers over glm types; angles go in and out in degrees
 * and become radians only around the trigonometry. Euler builds on AngleAxis, RotateTowards on
 * Angle, and PingPong and DeltaAngle on Repeat, while Clamp01 bounds most interpolation factors.
 * Several functions test for a near-zero length before dividing and return a neutral result
 * instead. Euler and EulerAngles invert each other, so their axis order must change together.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float length = glm::length(axis);
    if (length < EPSILON) return IDENTITY_ROTATION;
    return glm::angleAxis(degrees * DEG2RAD, axis / length);
}

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qz = AngleAxis(degrees.z, Vec3::Forward);
    const Quaternion qx = AngleAxis(degrees.x, Vec3::Right);
    const Quaternion qy = AngleAxis(degrees.y, Vec3::Up);
    // Quaternion products act on a vector from right to left, so qz is applied first and qy last.
    return qy * qx * qz;
}

static float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and then becomes 330. The last test snaps
    // sums that round up to 360, such as -1e-6 + 360, back to 0.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02/m22 give y, m10/m11 give z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm indexes the column first, so m[2][1] is row 1, column 2. The clamp below keeps a value
    // rounded past 1 from turning asin into NaN.
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Within about 0.26 degrees of straight up or down, the inputs of both atan2 calls shrink
    // towards zero, and yaw and roll can no longer be told apart.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * RAD2DEG), WrapDegrees(y * RAD2DEG), WrapDegrees(z * RAD2DEG)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < EPSILON) return IDENTITY_ROTATION;
    const Vector3 f = glm::normalize(forward);
    // Up cross forward gives right here: +y cross +z is +x. A zero `up` also yields a zero product
    // and takes the fallback.
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < EPSILON) {
        // Forward is parallel to up: take the up that pitching straight there would give,
        // so looking exactly down (or up) matches looking almost down (or up).
        const Vector3 fallbackUp =
            std::abs(f.y) < 0.9f ? Vec3::Up : (f.y > 0.0f ? Vec3::Back : Vec3::Forward);
        r = glm::cross(fallbackUp, f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < EPSILON || lt < EPSILON) return IDENTITY_ROTATION;
    return glm::rotation(from / lf, to / lt);
}

Quaternion Inverse(const Quaternion& rotation) {
    return glm::inverse(rotation);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the abs. Rotations less than about 0.16 degrees apart
    // count as equal, which lets RotateTowards finish exactly on its target.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vector3 Rotate(const Quaternion& rotation, const Vector3& v) {
    return rotation * v;
}

float Clamp(float value, float min, float max) {
    // With reversed bounds min wins: Clamp(5, 10, 0) gives 10.
    return std::max(min, std::min(max, value));
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
bool Approximately(float a, float b) {
    // The tolerance is relative with a floor of 8e-6, which decides for magnitudes up to 8; near
    // 1000 it is 0.001.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8.0f);
}
float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds downwards, so negative input wraps too: Repeat(-30, 360) is -30 + 360 = 330.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half back: PingPong(7, 5) gives 5 - |7 - 5| = 3.
    return length - std::abs(t - length);
}
float DeltaAngle(float current, float target) {
    // From 10 to 350 the raw 340 becomes -20; from 350 to 10, -340 wraps to 20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance < EPSILON) return target;
    return current + delta / distance * maxDistance;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float length = glm::length(v);
    if (length <= maxLength || length < EPSILON) return v;
    return v / length * maxLength;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < EPSILON) return v;
    // Dividing by the squared length means planeNormal need not be a unit vector.
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}
Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length < EPSILON ? Vec3::Zero : v / length;
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * RAD2DEG;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // Forward to Right about Up gives +90; a zero dot product counts as positive.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}
Color LerpColor(const Color& a, const Color& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
    // acts along the object's own axes before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace engine
