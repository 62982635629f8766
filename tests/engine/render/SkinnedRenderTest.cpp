// Draws skinned characters through the real GL backend and checks where the pixels land.
// Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/World.h"
#include "engine/animation/BlendShapes.h"
#include "engine/animation/HumanoidSkeleton.h"
#include "engine/platform/Window.h"
#include "engine/render/BoneBoxMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

constexpr int WIDTH = 180;
constexpr int HEIGHT = 320;

class SkinnedRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.hidden = true;
        options.vsync = false;
        window = Window::Create(options);
        Screen::SetSize(WIDTH, HEIGHT);
    }
    void TearDown() override {
        Screen::Reset();
        RenderSettings::Reset();
    }

    // Whether the pixel where `world` projects shows the character (red) and not the black background.
    bool ShowsCharacter(const Camera& camera, const std::vector<uint8_t>& rgba, const Vector3& point) const {
        const Vector3 screen = camera.WorldToScreenPoint(point);
        const int x = static_cast<int>(screen.x);
        const int y = HEIGHT - 1 - static_cast<int>(screen.y);
        if (x < 0 || x >= WIDTH || y < 0 || y >= HEIGHT) return false;
        const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
        return rgba[i] > 100 && rgba[i + 1] < 60;
    }

    std::unique_ptr<Window> window;
};

TEST_F(SkinnedRenderTest, VerticesFollowTheirBonesOnTheGpu) {
    if (!window) GTEST_SKIP() << "no GL context on this machine";
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = world.AddSystem<RenderSystem>();
    renderer.SetOffscreenSize(WIDTH, HEIGHT);
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Colors::Black);
    RenderSettings::Current().fog = false;

    auto material = std::make_shared<Material>("Unlit");
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0, -0.9f, 3.5f});
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
    auto mesh =
        BoneBoxMesh::Humanoid(skeleton, root.GetTransform().LocalToWorldMatrix(), Colors::Red, Colors::Red);
    ASSERT_NE(mesh, nullptr);
    std::vector<Ref<SceneObject>> bones;
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
        bones.emplace_back(skeleton.Bone(info.bone));
    root.AddComponent<SkinnedMeshRenderer>(mesh, material, std::move(bones));

    const Vector3 shoulder = skeleton.Bone(HumanoidBone::RightUpperArm)->GetTransform().Position();
    const Vector3 outstretched = shoulder + Vector3{0.45f, 0, 0};
    const Vector3 raised = shoulder + Vector3{0, 0.45f, 0};
    world.StepFixed(2);
    ASSERT_TRUE(renderer.IsReady());
    std::vector<uint8_t> pixels = renderer.ReadPixels();
    EXPECT_TRUE(ShowsCharacter(camera, pixels, outstretched));
    EXPECT_FALSE(ShowsCharacter(camera, pixels, raised));

    // Raise the right arm straight up: a quarter turn about +z takes +x to +y.
    skeleton.Bone(HumanoidBone::RightUpperArm)
        ->GetTransform()
        .SetLocalRotation(AngleAxis(90.0f, Vec3::Forward));
    world.StepFixed(1);
    pixels = renderer.ReadPixels();
    if (const char* out = std::getenv("FREEFALL_TEST_PNG")) PngWriter::Write(out, WIDTH, HEIGHT, pixels);
    const Vector3 up = AngleAxis(90.0f, Vec3::Forward) * Vector3{0.45f, 0, 0};
    EXPECT_FALSE(ShowsCharacter(camera, pixels, outstretched));
    EXPECT_TRUE(ShowsCharacter(camera, pixels, shoulder + up));
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
}

TEST_F(SkinnedRenderTest, BlendShapeMovesTheDrawnVertices) {
    if (!window) GTEST_SKIP() << "no GL context on this machine";
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = world.AddSystem<RenderSystem>();
    renderer.SetOffscreenSize(WIDTH, HEIGHT);
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Colors::Black);
    RenderSettings::Current().fog = false;

    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition({0, -0.9f, 3.5f});
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(world, root);
    auto mesh =
        BoneBoxMesh::Humanoid(skeleton, root.GetTransform().LocalToWorldMatrix(), Colors::Red, Colors::Red);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->AddBlendShape("Shift", std::vector<Vector3>(mesh->VertexCount(), Vector3{0.6f, 0, 0})),
              0);
    std::vector<Ref<SceneObject>> bones;
    for (const HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
        bones.emplace_back(skeleton.Bone(info.bone));
    root.AddComponent<SkinnedMeshRenderer>(mesh, std::make_shared<Material>("Unlit"), std::move(bones));
    auto& shapes = root.AddComponent<BlendShapes>();
    shapes.AddShape("Shift");

    const Vector3 belly = skeleton.Bone(HumanoidBone::Spine)->GetTransform().Position();
    world.StepFixed(1);
    ASSERT_TRUE(renderer.IsReady());
    EXPECT_TRUE(ShowsCharacter(camera, renderer.ReadPixels(), belly));
    shapes.SetWeight("Shift", 100.0f);
    world.StepFixed(1);
    EXPECT_FALSE(ShowsCharacter(camera, renderer.ReadPixels(), belly));
    EXPECT_TRUE(ShowsCharacter(camera, renderer.ReadPixels(), belly + Vector3{0.6f, 0, 0}));
}

}  // namespace
