// Renders the demo scene off-screen through the real GL backend and checks the pixels.
// Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include <set>

#include "OffscreenGlTest.h"
#include "content/demo/DemoScene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class DemoSceneRenderTest : public OffscreenGlTest {
protected:
    DemoSceneRenderTest() : OffscreenGlTest(180, 320) {}
};

TEST_F(DemoSceneRenderTest, OffscreenFrameShowsSkyAndScene) {
    World world(WorldOptions{.seed = 3, .headless = false});
    UiSystem& ui = UiSystem::Of(world);
    PhysicsSystem::Of(world);
    RenderSystem& renderer = AddOffscreenRenderer(world);
    renderer.SetUiProvider([&ui]() { return &ui.DrawList(); });
    freefall::DemoScene::Build(world);
    world.StepFixed(10);
    ASSERT_TRUE(renderer.IsReady());

    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width() * Height() * 4));

    std::set<int> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the frame is (almost) one colour";

    // The top of the frame is open sky: the demo's deep blue, not fog or ground.
    const Pixel top = PixelAt(pixels, PixelPosition{Width() / 2, 1});
    EXPECT_GT(top.b, 150);
    EXPECT_GT(top.b, top.r + 60);
    EXPECT_GT(top.b, top.g + 20);
    // Lower down the sky turns to the pale fog colour near the horizon.
    const Pixel bottom = PixelAt(pixels, PixelPosition{Width() / 2, Height() - 2});
    EXPECT_NE(bottom.r * 65536 + bottom.g * 256 + bottom.b, top.r * 65536 + top.g * 256 + top.b);

    const RenderStats& stats = renderer.Stats();
    EXPECT_GT(stats.drawCalls, 5);
    EXPECT_GE(stats.instancedBatches, 1);
    EXPECT_GT(stats.triangles, 1000);
}

}  // namespace
