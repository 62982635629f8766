// Draws a line, a trail and blob shadows off-screen through the real GL backend and
// checks the pixels: the ribbons must face the camera (or culling would drop them)
// and the shadow must darken the ground softly. Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include "OffscreenGlTest.h"
#include "engine/World.h"
#include "engine/render/BlobShadowQuad.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

class RibbonAndShadowRenderTest : public OffscreenGlTest {
protected:
    RibbonAndShadowRenderTest() : OffscreenGlTest(160, 160) {}
};

TEST_F(RibbonAndShadowRenderTest, RibbonsShowFromTheCameraAndShadowsDarkenTheGroundSoftly) {
    RenderSettings::Current().fog = false;
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = AddOffscreenRenderer(world);

    // Looking down at a white floor from above and behind.
    SceneObject& eye = world.CreateObject("Camera");
    eye.GetTransform().SetPositionAndRotation({0, 6, -6}, LookRotation(Normalized(Vector3{0, -1, 1})));
    const Camera& camera = AddBlackCamera(eye);
    auto floorMaterial = std::make_shared<Material>("Unlit");
    floorMaterial->SetMainColor(Colors::White);
    world.CreateObject("Floor").AddComponent<MeshRenderer>(Mesh::Plane(40.0f, 1), floorMaterial);

    // An opaque red line across the view, culled unless its faces look at the camera.
    LineRenderer& line = world.CreateObject("Line").AddComponent<LineRenderer>();
    const Vector3 lineEnds[] = {{-3, 1, 2}, {3, 1, 2}};
    line.SetPositions(lineEnds);
    line.startWidth = line.endWidth = 0.3f;
    auto red = std::make_shared<Material>("Unlit");
    red->SetMainColor(Colors::Red);
    line.SetSharedMaterial(red);

    // A green trail climbing on the left, with the default transparent material.
    TrailRenderer& trail = world.CreateObject("Trail").AddComponent<TrailRenderer>();
    trail.time = 10.0f;
    trail.startWidth = trail.endWidth = 0.4f;
    trail.colorGradient.SetKeys({{Colors::Green, 0.0f}}, {});
    trail.GetTransform().SetPosition({-2, 0.5f, -1});
    for (int frame = 0; frame < 20; ++frame) {
        trail.GetTransform().SetPosition(trail.GetTransform().Position() + Vector3{0, 0.05f, 0.05f});
        world.StepFixed(1);
    }

    BlobShadowQuad& shadow = world.CreateObject("Shadow").AddComponent<BlobShadowQuad>();
    shadow.GetTransform().SetPosition({2, 0, -1});
    shadow.size = 2.0f;
    shadow.color = Color{0, 0, 0, 0.8f};
    world.StepFixed(1);
    ASSERT_TRUE(renderer.IsReady());
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width() * Height() * 4));

    const Pixel onLine = PixelAt(pixels, camera, {0, 1, 2});
    EXPECT_GT(onLine.r, 200);
    EXPECT_LT(onLine.g, 40);

    const Pixel onTrail = PixelAt(pixels, camera, {-2, 0.9f, -0.6f});
    EXPECT_GT(onTrail.g, 150);
    EXPECT_LT(onTrail.r, 100);

    const Pixel shadowMiddle = PixelAt(pixels, camera, {2, 0, -1});
    const Pixel shadowEdge = PixelAt(pixels, camera, {2.6f, 0, -1});
    const Pixel openFloor = PixelAt(pixels, camera, {4, 0, -1});
    EXPECT_GT(openFloor.r, 240);
    EXPECT_LT(shadowMiddle.r, 90);
    // Soft: part way out it is lighter than the middle, yet still darker than the open floor.
    EXPECT_GT(shadowEdge.r, shadowMiddle.r + 20);
    EXPECT_LT(shadowEdge.r, openFloor.r - 20);
}

}  // namespace
