// Draws every screen of the interface through the real GL backend over the characters
// demo's sky, at the portrait reference size, and checks what each must show. With
// FREEFALL_SHOT_DIR set, each frame is also written there as a PNG for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "OffscreenGlTest.h"
#include "TestDataDir.h"
#include "content/demo/CharactersDemoScene.h"
#include "content/ui/GamePause.h"
#include "content/ui/GameUi.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "menus/MenuManager.h"

namespace {

// Renders the interface offscreen over a built scene, screen after screen, and judges each picture
// by how many pixels fall into a few colour bands. The renderer gets the interface's draw list
// through a provider, so the UI is drawn in the same frame as the scene. Each case shows its
// screen, lets some frames pass, reads the pixels back and holds the counts against a lower limit.
// The cases share one world and run in sequence, with the pause last because its overlay stays up
// until it is resumed.
class GameUiRenderTest : public OffscreenGlTest {
protected:
    GameUiRenderTest() : OffscreenGlTest(540, 960) {}
};

// The bands do not overlap, so a pixel adds to one count at most: (255, 120, 30) is orange, (255,
// 200, 40) gold and (255, 60, 60) red. Anything between the bands is not counted.
struct Counts {
    int white = 0, black = 0, orange = 0, gold = 0, red = 0;
};

// Reads four bytes per pixel and ignores the fourth. The loop condition leaves out an incomplete
// group at the end, and an empty buffer gives all zeros.
Counts Count(const std::vector<uint8_t>& pixels) {
    Counts counts;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r > 235 && g > 235 && b > 235) ++counts.white;
        if (r < 8 && g < 8 && b < 8) ++counts.black;
        if (r > 220 && g > 90 && g < 150 && b < 60) ++counts.orange;
        if (r > 220 && g > 180 && b < 100) ++counts.gold;
        if (r > 220 && g < 90 && b < 90) ++counts.red;
    }
    return counts;
}

TEST_F(GameUiRenderTest, EveryScreenDrawsWhatItMustShow) {
    TestDataDir data;
    engine::World world(engine::WorldOptions{.seed = 2, .headless = false});
    engine::PhysicsSystem::Of(world);
    engine::RenderSystem& renderer = AddOffscreenRenderer(world);
    engine::UiSystem& interface = engine::UiSystem::Of(world);
    // The lambda holds a reference to the UI system, which therefore has to outlive every frame
    // the renderer draws.
    renderer.SetUiProvider([&interface] { return &interface.DrawList(); });
    freefall::CharactersDemoScene::Build(world);
    freefall::GameUi ui = freefall::BuildGameUi(world);
    world.StepFixed(30);
    ASSERT_TRUE(renderer.IsReady());
    const VelmoraTools::Menus::MenuList& screens = ui.menus->MenuList();
    // At 540 by 960 this is 518400 pixels, so all / 200 asks for more than 2592 of them and all /
    // 1000 for more than 518. The limits are shares of the picture, except for the progress
    // marker's fixed 200.
    const int all = Width() * Height();

    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void(const Counts&)> check;
    };
    const Case cases[] = {
        {"black", [&] { screens.BlackScreen()->ShowImmediately({}, true); },
         [&](const Counts& c) { EXPECT_GT(c.black, all * 99 / 100); }},
        {"start", [&] { screens.StartScreen()->ShowImmediately({}, true); },
         [&](const Counts& c) {
             EXPECT_GT(c.white, all / 200) << "title and call to tap";
             EXPECT_GT(c.orange, all / 500) << "the level pill";
         }},
        {"level", [&] { screens.LevelScreen()->ShowImmediately({}, true); },
         [&](const Counts& c) {
             EXPECT_GT(c.white, all / 1000) << "labels";
             EXPECT_GT(c.orange, 200) << "the progress marker";
         }},
        {"move-tutorial", [&] { screens.MoveTutorial()->ShowImmediately({}, true); },
         [&](const Counts& c) { EXPECT_GT(c.white, all / 200) << "headline and finger"; }},
        {"aim-tutorial", [&] { screens.AimTutorial()->ShowImmediately({}, true); },
         [&](const Counts& c) { EXPECT_GT(c.white, all / 200) << "headline, sight and finger"; }},
        {"victory", [&] { screens.VictoryScreen()->ShowImmediately({}, true); },
         [&](const Counts& c) { EXPECT_GT(c.gold, all / 300) << "the gold headline"; }},
        {"defeat", [&] { screens.DefeatScreen()->ShowImmediately({}, true); },
         [&](const Counts& c) { EXPECT_GT(c.red, all / 300) << "the red headline"; }},
        {"pause",
         [&] {
             screens.LevelScreen()->ShowImmediately({}, true);
             ui.pause->Pause();
         },
         [&](const Counts& c) { EXPECT_GT(c.orange, all / 200) << "the resume button"; }},
    };
    const char* folder = std::getenv("FREEFALL_SHOT_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // The picture is read back only after a few frames, so that it holds the screen just shown
        // and not the one before.
        world.StepFixed(3);
        const std::vector<uint8_t> pixels = renderer.ReadPixels();
        // Stops the test on a buffer of the wrong size before it is written out or counted.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(all * 4));
        if (folder != nullptr) {
            // Written before the check, so a screen that fails still leaves its picture to look
            // at.
            engine::PngWriter::Write(std::string(folder) + "/ui-" + c.name + ".png", Width(), Height(),
                                     pixels);
        }
        c.check(Count(pixels));
    }
    // Undoes the last case, so the world is not torn down while paused.
    ui.pause->Resume();
}

}  // namespace
