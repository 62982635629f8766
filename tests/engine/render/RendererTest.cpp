/*
 * Checks when a renderer counts as visible and how its world bounds are worked out. Visibility
 * depends on the cameras of the renderer's own world: one enabled camera whose mask includes the
 * layer and whose frustum meets the bounds is enough. The fixture supplies a camera at the origin
 * facing +z, and the tests place unit cubes around it.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The edge case below relies on the screen shape this restores.
        Screen::Reset();
        SceneObject& cameraObject = world.CreateObject("Camera");
        camera = &cameraObject.AddComponent<Camera>();
        material = std::make_shared<Material>("Lit");
    }

    MeshRenderer& Cube(const Vector3& position) {
        SceneObject& object = world.CreateObject("Cube");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(Mesh::Box(), material);
    }

    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
};

TEST_F(RendererTest, VisibilityFollowsTheFrustum) {
    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The last case is centred just outside the side edge. At depth 10 the half width is 10 *
    // tan(30 degrees) * 540 / 960, about 3.25, and the centre lies 0.4 beyond it, so the cube's
    // half size of 0.5 still reaches 0.1 inside.
    const Case cases[] = {
        {"in front", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far to the side", {50, 0, 10}, false},
        {"above the view", {0, 30, 10}, false},
        {"beyond the far plane", {0, 0, 1100}, false},
        {"closer than the near plane", {0, 0, 0.1f}, true},  // the unit box crosses the near plane
        {"poking into the edge", {0.4f + 10.0f * std::tan(30.0f * DEG2RAD) * 540.0f / 960.0f, 0, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cube(c.position).IsVisible(), c.visible);
    }
}

TEST_F(RendererTest, VisibleToAnyEnabledCameraThatRendersItsLayer) {
    MeshRenderer& behind = Cube({0, 0, -10});
    EXPECT_FALSE(behind.IsVisible());
    SceneObject& rear = world.CreateObject("Rear Camera");
    // Half a turn about the up axis makes it look along -z, towards the cube.
    rear.GetTransform().SetRotation(AngleAxis(180.0f, Vec3::Up));
    Camera& rearCamera = rear.AddComponent<Camera>();
    EXPECT_TRUE(behind.IsVisible());

    behind.Owner().SetLayer(5);
    rearCamera.SetCullingMask(Camera::EVERYTHING & ~(1u << 5));
    EXPECT_FALSE(behind.IsVisible());
    // The mask is restored first, so that disabling the camera alone explains the next result.
    rearCamera.SetCullingMask(Camera::EVERYTHING);
    rearCamera.SetEnabled(false);
    EXPECT_FALSE(behind.IsVisible());
}

TEST_F(RendererTest, DisabledRendererOrCameraInAnotherWorldDoesNotCount) {
    MeshRenderer& cube = Cube({0, 0, 10});
    cube.SetEnabled(false);
    EXPECT_FALSE(cube.IsVisible());

    World other;
    SceneObject& object = other.CreateObject("Cube");
    object.GetTransform().SetPosition({0, 0, -10});
    MeshRenderer& elsewhere = object.AddComponent<MeshRenderer>(Mesh::Box(), material);
    // This camera faces the other cube's position but lives in a different world.
    SceneObject& rear = world.CreateObject("Rear Camera");
    rear.GetTransform().SetRotation(AngleAxis(180.0f, Vec3::Up));
    rear.AddComponent<Camera>();
    EXPECT_FALSE(elsewhere.IsVisible());
}

TEST_F(RendererTest, WorldBoundsFollowScaleAndRotation) {
    MeshRenderer& cube = Cube({1, 2, 3});
    cube.GetTransform().SetLocalScale({2, 4, 2});
    cube.GetTransform().SetRotation(AngleAxis(45.0f, Vec3::Up));
    // The scaled half sizes are 1, 2 and 1. Turning 45 degrees about y makes x reach cos 45 + sin
    // 45 = 1.414, while y stays 2.
    const Bounds bounds = cube.WorldBounds();
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f), 1e-4f);
}

}  // namespace
