// The sky builder's parts drawn through the real GL backend from each camera view: open
// deep blue sky overhead, the island and sea far below, white clouds. With
// FREEFALL_SKY_PICTURES set to a folder the frames are also saved there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OffscreenGlTest.h"
#include "camera/CameraOperator.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/authoring/TemplateBuilder.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "foundation/Pool.h"
#include "game/CinematicAgent.h"
#include "game/Cinematics.h"
#include "world/CloudSpawner.h"
#include "world/Ground.h"

using namespace engine;
using namespace freefall;

namespace {

class SkyRenderTest : public OffscreenGlTest {
protected:
    SkyRenderTest() : OffscreenGlTest(270, 480) {}

    struct Frame {
        std::vector<uint8_t> rgba;
        int grass = 0;  // pixels clearly green
        int sea = 0;    // pixels clearly blue-green
        int white = 0;  // near-white pixels
    };

    // The level built and its first frames drawn.
    RenderSystem& StartDrawing() {
        PhysicsSystem::Of(world);
        RenderSystem& renderer = AddOffscreenRenderer(world);
        BuildLevel();
        world.StepFixed(2);
        return renderer;
    }

    void BuildLevel() {
        GameLayers::Apply(world);
        world.CreateObject("Pool").AddComponent<Pool>();
        parts.world = &world;
        parts.root = &world.CreateObject("Level");
        BuildSkyParts(parts);
        // A stand-in for the diver at the player's spot, so each view shows where it is.
        auto suit = std::make_shared<Material>("Lit");
        suit->SetMainColor(Color{1.0f, 0.48f, 0.1f, 1.0f});
        TemplateBuilder(world, "Diver")
            .Add<MeshRenderer>(Mesh::Box({0.6f, 0.3f, 1.8f}), suit)
            .BuildObject(parts.root);
        // A few clouds where the views can see them.
        Pool& pool = *Pool::Instance();
        const std::vector<Ref<SceneObject>>& clouds = parts.clouds->_cloudTemplates;
        const Vector3 spots[] = {
            {-14.0f, -25.0f, 18.0f}, {12.0f, -40.0f, 30.0f}, {8.0f, 22.0f, 20.0f}, {-12.0f, 30.0f, 14.0f}};
        for (size_t i = 0; i < std::size(spots); ++i) {
            SceneObject* cloud = pool.Create(*clouds[i % clouds.size()], spots[i], IDENTITY_ROTATION);
            ASSERT_NE(cloud, nullptr);
        }
    }

    Frame Shoot(RenderSystem& renderer, const char* view, const std::string& picture) {
        parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView(view));
        world.StepFixed(45);  // the clouds have grown in
        return Grab(renderer, picture);
    }

    // The next frame drawn.
    Frame Grab(RenderSystem& renderer, const std::string& picture) {
        world.StepFixed(1);
        Frame frame;
        frame.rgba = renderer.ReadPixels();
        for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
            const int r = frame.rgba[i], g = frame.rgba[i + 1], b = frame.rgba[i + 2];
            if (g > r + 30 && g > b + 10) ++frame.grass;
            if (b > r + 40 && g > r + 30) ++frame.sea;
            if (r > 225 && g > 225 && b > 225) ++frame.white;
        }
        if (const char* folder = std::getenv("FREEFALL_SKY_PICTURES"))
            PngWriter::Write(std::string(folder) + "/" + picture, Width(), Height(), frame.rgba);
        return frame;
    }

    World world{WorldOptions{.seed = 9, .headless = false}};
    LevelParts parts;
};

TEST_F(SkyRenderTest, EachViewShowsItsPartOfTheSky) {
    RenderSystem& renderer = StartDrawing();
    ASSERT_TRUE(renderer.IsReady());

    const Frame shoot = Shoot(renderer, "Shoot", "sky-shoot.png");
    // Looking up: deep blue at the top of the frame.
    const Pixel zenith = PixelAt(shoot.rgba, PixelPosition{Width() / 2, 2});
    EXPECT_GT(zenith.b, zenith.r + 60);
    EXPECT_GT(shoot.white, 200) << "clouds overhead";
    EXPECT_EQ(shoot.grass, 0) << "no land in the sky";

    const Frame fall = Shoot(renderer, "Fall", "sky-fall.png");
    EXPECT_GT(fall.grass, 200) << "the island far below";
    EXPECT_GT(fall.sea, 2000) << "the sea around it";
    EXPECT_GT(fall.white, 200) << "clouds below";

    const Frame dead = Shoot(renderer, "Dead", "sky-dead.png");
    EXPECT_GT(dead.grass + dead.sea, 1000);

    // The land nearer, as at the end of a level.
    parts.ground->Owner().GetTransform().SetPosition(parts.ground->Owner().GetTransform().Position() +
                                                     Vector3{0.0f, 380.0f, 0.0f});
    const Frame near = Shoot(renderer, "Fall", "sky-fall-near.png");
    EXPECT_GT(near.grass, fall.grass);
}

TEST_F(SkyRenderTest, FogHidesTheLandAndTheCinematicsFrameTheDiver) {
    RenderSystem& renderer = StartDrawing();
    ASSERT_TRUE(renderer.IsReady());
    const Frame clear = Shoot(renderer, "Fall", "sky-fall-clear.png");

    // Deep in a fog phase, as the level run leaves it: thick fog, the sky greyed up to
    // near the top, the island faded.
    RenderSettingsData& render = RenderSettings::Current();
    render.fogDensity = 0.045f;
    render.skybox->SetFloat("_FogFill", 0.95f);
    render.skybox->SetFloat("_FogHeight", 0.95f);
    Color island = parts.groundIslandMaterial->MainColor();
    island.a = 0.15f;
    parts.groundIslandMaterial->SetMainColor(island);
    const Frame fog = Grab(renderer, "sky-fog.png");
    EXPECT_LT(fog.grass, clear.grass / 10 + 1) << "the island is lost in the fog";
    EXPECT_LT(fog.sea, clear.sea / 10 + 1);
    render.fogDensity = 0.0f;
    render.skybox->SetFloat("_FogFill", 0.0f);
    island.a = 1.0f;
    parts.groundIslandMaterial->SetMainColor(island);

    parts.cinematics->Play(Cinematics::ECinematic::Intro, {});
    const Frame introStart = Grab(renderer, "sky-intro-start.png");
    world.StepFixed(60);
    Grab(renderer, "sky-intro-middle.png");
    EXPECT_NE(introStart.rgba, clear.rgba) << "the intro starts away from the fall view";
    world.StepFixed(120);

    parts.cinematics->Play(Cinematics::ECinematic::Outro, {});
    world.StepFixed(60 * 5);
    const Frame outro = Grab(renderer, "sky-outro-end.png");
    EXPECT_GT(outro.grass + outro.sea, 1000) << "pulled back over the land";
}

}  // namespace
