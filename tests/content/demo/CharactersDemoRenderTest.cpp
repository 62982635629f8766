// Renders the characters demo off-screen through the real GL backend: sky, both
// divers, the drone's trail. Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include "OffscreenGlTest.h"
#include "content/demo/CharactersDemoScene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

class CharactersDemoRenderTest : public OffscreenGlTest {
protected:
    CharactersDemoRenderTest() : OffscreenGlTest(270, 480) {}
};

TEST_F(CharactersDemoRenderTest, TheFrameShowsSkyBothDiversAndTheTrail) {
    World world(WorldOptions{.seed = 2, .headless = false});
    PhysicsSystem::Of(world);
    RenderSystem& renderer = AddOffscreenRenderer(world);
    freefall::CharactersDemoScene::Build(world);
    world.StepFixed(120);
    ASSERT_TRUE(renderer.IsReady());
    const std::vector<uint8_t> pixels = renderer.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width() * Height() * 4));

    // Counted by hue: the orange jumpsuit, the green one, the drone's pink trail, blue sky.
    int orange = 0, green = 0, pink = 0, sky = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r > 160 && g > 40 && g < 150 && b < 70) ++orange;
        if (g > 120 && r < 110 && b < 110) ++green;
        if (r > 200 && b > 130 && g < 150) ++pink;
        if (b > 180 && b > r + 60) ++sky;
    }
    const int all = Width() * Height();
    EXPECT_GT(orange, all / 250) << "the aiming diver";
    EXPECT_GT(green, all / 250) << "the ragdoll diver";
    EXPECT_GT(pink, all / 1000) << "the drone and its trail";
    EXPECT_GT(sky, all / 4) << "open sky";
}

}  // namespace
