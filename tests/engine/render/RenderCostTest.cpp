// What a frame costs the GL backend: state changes must not grow with the number of
// draws, and batched sprites must still show their own colours. Skips itself where
// no GL context can be made.
#include <gtest/gtest.h>

#include "OffscreenGlTest.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class RenderCostTest : public OffscreenGlTest {
protected:
    RenderCostTest() : OffscreenGlTest(96, 96) {}

    // `count` boxes, each with a material of its own, and `count` sprites of one texture.
    RenderStats FrameWith(int count) const {
        World world(WorldOptions{.seed = 1, .headless = false});
        RenderSystem& renderer = AddOffscreenRenderer(world);
        AddBlackCamera(world.CreateObject("Camera"));
        auto box = Mesh::Box(Vector3{0.1f});
        auto shared = std::make_shared<Material>("Lit");
        auto texture = std::make_shared<Texture>(2, 2);
        for (int i = 0; i < count; ++i) {
            SceneObject& object = world.CreateObject("Box");
            object.GetTransform().SetPosition(Vector3{(i % 10) * 0.2f - 1.0f, (i / 10) * 0.2f - 1.0f, 10.0f});
            object.AddComponent<MeshRenderer>(box, shared)
                .GetMaterial()
                .SetMainColor(Color{i / static_cast<float>(count), 0.5f, 0.5f, 1.0f});
            SceneObject& sprite = world.CreateObject("Sprite");
            sprite.GetTransform().SetPosition(Vector3{(i % 10) * 0.2f - 1.0f, 0.0f, 20.0f + i});
            sprite.AddComponent<SpriteRenderer>(texture, Color{1, 1, 1, 0.5f});
        }
        renderer.Render(world);
        return renderer.Stats();
    }
};

TEST_F(RenderCostTest, ProgramBindsAndUniformsDoNotGrowWithDraws) {
    const RenderStats few = FrameWith(10);
    const RenderStats many = FrameWith(100);
    EXPECT_EQ(few.drawCalls, 10 + 1);  // a draw per material, the sprites in one
    EXPECT_EQ(many.drawCalls, 100 + 1);
    EXPECT_EQ(many.programBinds, few.programBinds);
    EXPECT_LE(many.programBinds, 2);
    EXPECT_EQ(many.uniformSets, few.uniformSets);              // camera, lighting and fog once per program
    EXPECT_EQ(many.bufferUploads - 2, few.bufferUploads - 2);  // one instance upload; the box mesh once
}

TEST_F(RenderCostTest, BatchedSpritesKeepTheirOwnColours) {
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = AddOffscreenRenderer(world);
    const Camera& camera = AddBlackCamera(world.CreateObject("Camera"));
    auto white = std::make_shared<Texture>(2, 2);
    const Vector3 left{-1.5f, 0.0f, 10.0f};
    const Vector3 right{1.5f, 0.0f, 10.5f};
    for (auto [at, color] : {std::pair{left, Colors::Red}, std::pair{right, Colors::Blue}}) {
        SceneObject& object = world.CreateObject("Sprite");
        object.GetTransform().SetPosition(at);
        object.AddComponent<SpriteRenderer>(white, color).SetSize(Vector2{2.0f});
    }
    renderer.Render(world);
    ASSERT_TRUE(renderer.IsReady());
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    const Pixel red = PixelAt(pixels, camera, left);
    const Pixel blue = PixelAt(pixels, camera, right);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.b, 16);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(blue.r, 16);
}

TEST_F(RenderCostTest, DebugLinesDrawOverTheScene) {
    World world(WorldOptions{.seed = 1, .headless = false});
    RenderSystem& renderer = AddOffscreenRenderer(world);
    AddBlackCamera(world.CreateObject("Camera"));
    // A wall in front of the line: the debug view must still show through it.
    SceneObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition(Vector3{0, 0, 5});
    wall.AddComponent<MeshRenderer>(Mesh::Box(Vector3{10, 10, 0.1f}), std::make_shared<Material>("Unlit"));
    renderer.SetDebugLineProvider([](std::vector<DebugLine>& lines) {
        lines.push_back(DebugLine{Vector3{-5, 0, 10}, Vector3{5, 0, 10}, Colors::Green});
    });
    renderer.Render(world);
    ASSERT_TRUE(renderer.IsReady());
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    int green = 0;
    for (int y = Height() / 2 - 2; y <= Height() / 2 + 2; ++y) {
        const Pixel pixel = PixelAt(pixels, PixelPosition{Width() / 2, y});
        if (pixel.r < 20 && pixel.g > 230 && pixel.b < 20) ++green;
    }
    EXPECT_GE(green, 1);
    renderer.SetDebugLineProvider(nullptr);
    renderer.Render(world);
    const std::vector<uint8_t> without = renderer.ReadPixels();
    EXPECT_GT(PixelAt(without, PixelPosition{Width() / 2, Height() / 2}).r, 200);  // the white wall again
}

}  // namespace
