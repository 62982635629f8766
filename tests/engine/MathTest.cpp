#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"

namespace engine {
namespace {

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, const std::string& label,
                      float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

std::string Label(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Left-handed, +y up, +z forward, +x right; positive angles turn clockwise seen from the axis tip.
TEST(MathTest, LeftHandedSingleAxisRotations) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward, Vec3::Right},  // yaw right
        {{0, -90, 0}, Vec3::Forward, Vec3::Left}, {{0, 90, 0}, Vec3::Right, Vec3::Back},
        {{90, 0, 0}, Vec3::Forward, Vec3::Down},  // pitch down
        {{-90, 0, 0}, Vec3::Forward, Vec3::Up},   {{90, 0, 0}, Vec3::Up, Vec3::Forward},
        {{0, 0, 90}, Vec3::Right, Vec3::Up},  // roll
        {{0, 0, 90}, Vec3::Up, Vec3::Left},       {{0, 180, 0}, Vec3::Forward, Vec3::Back},
    };
    for (const Case& c : cases) {
        ExpectVectorNear(Euler(c.euler) * c.input, c.expected,
                         "Euler" + Label(c.euler) + " * " + Label(c.input));
    }
    ExpectVectorNear(AngleAxis(90.0f, Vec3::Up) * Vec3::Forward, Vec3::Right, "AngleAxis about up");
}

// Each case tells z-x-y apart from another order.
TEST(MathTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        // x before y: pitch forward down, then yaw leaves down alone (y first would give right).
        {{90, 90, 0}, Vec3::Forward, Vec3::Down},
        // z before x: roll right to up, then pitch up to forward (x first would give up).
        {{90, 0, 90}, Vec3::Right, Vec3::Forward},
        // z before y: roll right to up, yaw leaves up alone (y first would give back).
        {{0, 90, 90}, Vec3::Right, Vec3::Up},
        // all three: up -> left (z) -> left (x) -> forward (y)
        {{90, 90, 90}, Vec3::Up, Vec3::Forward},
    };
    for (const Case& c : cases) {
        ExpectVectorNear(Euler(c.euler) * c.input, c.expected,
                         "Euler" + Label(c.euler) + " * " + Label(c.input));
    }
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},     {30, 45, 60},  {10, 200, 300}, {350, 10, 20},
                             {80, 270, 15}, {285, 5, 175}, {45, 0, 359}};
    for (const Vector3& angles : cases) {
        const Vector3 back = EulerAngles(Euler(angles));
        ExpectVectorNear(back, angles, "angles " + Label(angles), 2e-3f);
        EXPECT_LT(Angle(Euler(back), Euler(angles)), 1e-2f) << Label(angles);
    }
}

TEST(MathTest, EulerAnglesAreWrappedAndRebuildTheSameRotation) {
    const Vector3 cases[] = {{-30, -45, -60}, {100, 0, 0}, {180, 90, 0}, {0, 720, -10}, {135, -200, 45}};
    for (const Vector3& angles : cases) {
        const Vector3 back = EulerAngles(Euler(angles));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << Label(angles);
            EXPECT_LT(back[i], 360.0f) << Label(angles);
        }
        EXPECT_LT(Angle(Euler(back), Euler(angles)), 1e-2f) << Label(angles) << " -> " << Label(back);
    }
}

TEST(MathTest, EulerAnglesAtGimbalLockRebuildTheSameRotation) {
    const Vector3 cases[] = {{90, 30, 40}, {90, 0, 0}, {270, 120, 10}, {-90, 45, 45}, {90, 350, 200}};
    for (const Vector3& angles : cases) {
        const Vector3 back = EulerAngles(Euler(angles));
        EXPECT_NEAR(back.z, 0.0f, 1e-3f) << "roll folds into yaw " << Label(angles);
        EXPECT_LT(Angle(Euler(back), Euler(angles)), 0.05f) << Label(angles) << " -> " << Label(back);
    }
}

TEST(MathTest, LookRotationTurnsForwardToTheDirectionWithUpNearUp) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, Vec3::Up},     {{1, 0, 0}, Vec3::Up}, {{1, 1, 1}, Vec3::Up},  {{-3, -1, 0.5f}, Vec3::Up},
        {{0, 0, -1}, Vec3::Right}, {{0, 1, 0}, Vec3::Up}, {{0, -1, 0}, Vec3::Up}, {{0.2f, 0, 1}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Quaternion q = LookRotation(c.forward, c.up);
        const std::string label = "look " + Label(c.forward) + " up " + Label(c.up);
        ExpectVectorNear(q * Vec3::Forward, glm::normalize(c.forward), label);
        const Vector3 up = q * Vec3::Up;
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.0f, 1e-5f) << label;
        // Up is the requested up made perpendicular to forward, whenever that exists.
        const Vector3 wanted = ProjectOnPlane(c.up, glm::normalize(c.forward));
        if (glm::length(wanted) > 1e-3f) ExpectVectorNear(up, glm::normalize(wanted), label);
        // Right-handedness would show as right = forward x up; left-handed is up x forward.
        ExpectVectorNear(q * Vec3::Right, glm::cross(up, q * Vec3::Forward), label + " right");
    }
    EXPECT_LT(Angle(LookRotation(Vec3::Right), Euler(0, 90, 0)), 1e-2f);
    // Straight down or up continues the pitch from forward: no half-turn flip at the pole.
    EXPECT_LT(Angle(LookRotation(Vec3::Down), Euler(90, 0, 0)), 1e-2f);
    EXPECT_LT(Angle(LookRotation(Vec3::Up), Euler(-90, 0, 0)), 1e-2f);
    EXPECT_LT(Angle(LookRotation(Vec3::Down), LookRotation(Vector3{0, -1, 1e-4f})), 0.1f);
    EXPECT_LT(Angle(LookRotation(Vec3::Zero), IDENTITY_ROTATION), 1e-3f);
}

TEST(MathTest, AnglesBetweenDirectionsAreSignedByTheAxis) {
    EXPECT_NEAR(SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vec3::Forward, Vec3::Left, Vec3::Up), -90.0f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
