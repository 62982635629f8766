/*
 * Checks a camera's projection maths, its aspect ratio, the choice of main camera and the refusal
 * of bad settings, without drawing a frame. The tests build cameras with MakeCamera in the
 * fixture's World, then compare points and rays with values worked out by hand or taken from the
 * camera's transform. Pixel results also depend on Screen, which is static state shared between
 * tests, so the fixture resets it around them.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // AspectFollowsScreenAndViewport leaves the screen at 1000 by 500. Without the reset, a later
    // test would work from that size instead of the 540 by 960 it expects.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    // The camera lives on an object in world, so the reference must not be used after the fixture
    // is gone. Earlier cameras stay in the world: the round-trip test has six by its last case.
    Camera& MakeCamera(const Vector3& position, const Quaternion& rotation) {
        SceneObject& object = world.CreateObject("Camera");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        return object.AddComponent<Camera>();
    }

    World world;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RoundTripCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    // Position, then size, as fractions of the screen: {0.5, 0.25, 0.5, 0.5} covers half its width
    // and half its height.
    Vector4 viewportRect;
    Vector3 worldPoint;
};

TEST_F(CameraTest, WorldToViewportToWorldRoundTrips) {
    const RoundTripCase cases[] = {
        {"straight ahead", Vec3::Zero, Vec3::Zero, {0, 0, 1, 1}, {0, 0, 10}},
        {"off centre", Vec3::Zero, Vec3::Zero, {0, 0, 1, 1}, {2, -3, 7}},
        {"turned and raised camera", {5, 3, -2}, {20, 45, 0}, {0, 0, 1, 1}, {8, 1, 6}},
        {"rolled camera", {0, 1, 0}, {0, 0, 30}, {0, 0, 1, 1}, {1, 2, 12}},
        {"half-screen viewport", {0, 0, -5}, {0, 10, 0}, {0.5f, 0.25f, 0.5f, 0.5f}, {-1, 1, 9}},
        {"outside the view", Vec3::Zero, Vec3::Zero, {0, 0, 1, 1}, {40, 0, 5}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = MakeCamera(c.cameraPosition, Euler(c.cameraEuler));
        camera.SetRect(c.viewportRect);
        const Vector3 viewport = camera.WorldToViewportPoint(c.worldPoint);
        // The viewport point keeps its depth in z, and the way back needs it: x and y alone fix a
        // ray, not a point.
        ExpectNear(camera.ViewportToWorldPoint(viewport), c.worldPoint);
        const Vector3 screen = camera.WorldToScreenPoint(c.worldPoint);
        ExpectNear(camera.ScreenToWorldPoint(screen), c.worldPoint);
        // z is the distance along the camera's forward.
        const Transform& t = camera.GetTransform();
        EXPECT_NEAR(viewport.z, glm::dot(c.worldPoint - t.Position(), t.Forward()), 1e-3f);
    }
}

TEST_F(CameraTest, ScreenAxesAreRightAndUpWithOriginBottomLeft) {
    Camera& camera = MakeCamera(Vec3::Zero, IDENTITY_ROTATION);
    ExpectNear(camera.WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5.0f});
    const Vector3 rightUp = camera.WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(rightUp.x, Screen::Width() / 2.0f);
    EXPECT_GT(rightUp.y, Screen::Height() / 2.0f);
    // The top edge of the view is half the vertical field of view above forward.
    const float tanHalf = std::tan(30.0f * DEG2RAD);
    // At depth 10 the top edge lies 10 * tan(30°), about 5.77, above the axis, because the default
    // vertical field of view is 60 degrees.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 10.0f * tanHalf, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10.0f * tanHalf, 10}).y, static_cast<float>(Screen::Height()),
                0.05f);
}

TEST_F(CameraTest, RayThroughScreenCentreGoesAlongForward) {
    Camera& camera = MakeCamera({1, 2, 3}, Euler(15, -70, 5));
    const Ray ray = camera.ScreenPointToRay({Screen::Width() / 2.0f, Screen::Height() / 2.0f, 0.0f});
    ExpectNear(ray.direction, camera.GetTransform().Forward(), 1e-4f);
    // It starts on the near plane.
    ExpectNear(ray.origin,
               camera.GetTransform().Position() + camera.GetTransform().Forward() * camera.NearClipPlane());

    // A corner ray passes through the world point that projects to that corner.
    const Ray corner = camera.ViewportPointToRay({1, 1, 0});
    // The distance of 50 is arbitrary, since points along one view ray share the same viewport x
    // and y.
    const Vector3 far = corner.GetPoint(50.0f);
    const Vector3 viewport = camera.WorldToViewportPoint(far);
    EXPECT_NEAR(viewport.x, 1.0f, 1e-3f);
    EXPECT_NEAR(viewport.y, 1.0f, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsScreenAndViewport) {
    Camera& camera = MakeCamera(Vec3::Zero, IDENTITY_ROTATION);
    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
    camera.SetRect({0, 0, 0.5f, 1});
    EXPECT_FLOAT_EQ(camera.Aspect(), 270.0f / 960.0f);
    EXPECT_EQ(camera.PixelWidth(), 270);
    // The viewport still covers half the width, so it becomes 500 by 500 pixels and the aspect 1.
    // The camera must follow the new size without another SetRect.
    Screen::SetSize(1000, 500);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
}

TEST_F(CameraTest, MainPrefersTheMainCameraTagThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera(Vec3::Zero, IDENTITY_ROTATION);
    Camera& tagged = MakeCamera(Vec3::One, IDENTITY_ROTATION);
    EXPECT_EQ(Camera::Main(), &first);
    // The tag outranks creation order, but disabling the component or deactivating its owner takes
    // a camera out of the choice, tagged or not.
    tagged.Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, InvalidSettingsAreRefused) {
    Camera& camera = MakeCamera(Vec3::Zero, IDENTITY_ROTATION);
    // Near 5 beyond far 1 is refused as a pair, so both planes keep their defaults, just as the
    // zero angle leaves 60 degrees.
    camera.SetClipPlanes(5.0f, 1.0f);
    camera.SetFieldOfView(0.0f);
    EXPECT_FLOAT_EQ(camera.NearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
}

}  // namespace
