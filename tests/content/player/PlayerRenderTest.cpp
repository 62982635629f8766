// Draws the player through the real GL backend in its three looks (face-down falling,
// face-up aiming and firing, hanging under the open parachute) and checks that the suit,
// the reticle and the canopy show. With FREEFALL_PICTURES set to a folder the frames are
// saved there as PNGs. Skips itself where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "OffscreenGlTest.h"
#include "camera/CameraOperator.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "content/scenes/Palette.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "foundation/Pool.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/HitData.h"
#include "player/Hitbox.h"
#include "player/Player.h"

using namespace engine;
using freefall::Player;

namespace {

// Frames are rendered offscreen at 270 x 480 and judged by counting the pixels that share a
// palette colour's hue. A test first calls Build, or BuildLevel in the derived fixture, which
// fills the world, renderer, camera and parts that the other helpers rely on. It then sets a
// player state, steps until the pose has settled, aims the camera with Look or a rig view, and
// compares the count from Shoot with a minimum.
class PlayerRenderTest : public OffscreenGlTest {
protected:
    PlayerRenderTest() : OffscreenGlTest(270, 480) {}

    // The set-up is a method because the ASSERT macros need a function returning void, which rules
    // out a constructor.
    void Build() {
        world = std::make_unique<World>(WorldOptions{.seed = 7, .headless = false});
        PhysicsSystem::Of(*world);
        renderer = &AddOffscreenRenderer(*world);
        freefall::GameLayers::Apply(*world);
        world->CreateObject("Pool").AddComponent<freefall::Pool>();
        world->CreateObject("Pointer").AddComponent<InputUtils::World>();
        // This reference changes the shared current settings in place, so TearDown has to put them
        // back.
        RenderSettingsData& settings = RenderSettings::Current();
        // Fog would mix its own colour into the surfaces and shift the hues that Shoot compares.
        settings.fog = false;
        settings.ambientSkyColor = Color{0.75f, 0.8f, 0.95f, 1.0f};
        settings.ambientEquatorColor = Color{0.6f, 0.62f, 0.7f, 1.0f};
        settings.sunDirection = glm::normalize(Vector3{0.3f, -1.0f, 0.5f});

        SceneObject& cameraObject = world->CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition(Vector3{0.0f, -4.0f, 0.0f});
        cameraObject.GetTransform().SetRotation(LookRotation(Vec3::Up, Vec3::Forward));
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(freefall::Palette::Get("skyTop"));
        camera->SetClipPlanes(0.1f, 200.0f);

        parts.world = world.get();
        parts.root = &world->CreateObject("Level");
        parts.camera = camera;
        freefall::BuildPlayerParts(parts);
        ASSERT_NE(parts.player, nullptr);
        world->StepFixed(2);
    }

    // A target in the enemies' colour hanging over the player, for the sight to lock on.
    void AddTarget() {
        SceneObject& target = world->CreateObject("Target");
        target.GetTransform().SetPosition(Vector3{0.0f, 16.0f, 0.0f});
        target.AddComponent<Rigidbody>().SetKinematic(true);
        target.AddComponent<BoxCollider>().SetSize(Vector3{3.0f, 1.0f, 3.0f});
        target.AddComponent<freefall::Hitbox>();
        auto material = std::make_shared<Material>("Lit");
        material->SetMainColor(freefall::Palette::Get("suitEnemyB"));
        // The mesh repeats the collider's 3 x 1 x 3 size by hand; the two are independent, so a
        // change to one needs the same change to the other.
        target.AddComponent<MeshRenderer>(Mesh::Box(Vector3{3.0f, 1.0f, 3.0f}), material);
    }

    // `up` must not run parallel to the line from `from` to `at`, so a steep upward view needs
    // another vector than the default.
    void Look(const Vector3& from, const Vector3& at, const Vector3& up = Vec3::Up) {
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetRotation(LookRotation(at - from, up));
    }

    // Renders a frame and counts the pixels of `color`'s hue, however brightly lit.
    int Shoot(const std::string& name, const Color& color) {
        // This step draws the frame with the camera where it was last placed; without it the
        // pixels would still show the earlier view.
        world->StepFixed(1);
        EXPECT_TRUE(renderer->IsReady());
        const std::vector<uint8_t> pixels = renderer->ReadPixels();
        if (const char* folder = std::getenv("FREEFALL_PICTURES"))
            PngWriter::Write(std::string(folder) + "/player-" + name + ".png", Width(), Height(), pixels);
        // The colour must not be black, because the sum of its channels is the divisor for its
        // shares below.
        const float sum = color.r + color.g + color.b;
        int near = 0;
        // Pixels are four bytes each, and the i + 3 bound keeps the loop from reading past a
        // partial one.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            const float r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            const float total = r + g + b;
            if (total < 60.0f) continue;  // too dark to tell
            // Comparing each channel's share of the total removes brightness. For a colour of (1,
            // 0.5, 0) the shares are 0.667, 0.333 and 0, and a dim pixel of (100, 50, 0) matches
            // exactly. A grey pixel has 0.333 in each channel and a squared distance of about
            // 0.22.
            const float dr = r / total - color.r / sum, dg = g / total - color.g / sum,
                        db = b / total - color.b / sum;
            // The limit is a squared distance, so the shares may differ by about 0.063 overall.
            if (dr * dr + dg * dg + db * db < 0.004f) ++near;
        }
        return near;
    }

    void TearDown() override {
        // The world, and the renderer in it, goes before the base class tears down its own part.
        world.reset();
        RenderSettings::Reset();
        OffscreenGlTest::TearDown();
    }

    std::unique_ptr<World> world;
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
    freefall::LevelParts parts;
};

TEST_F(PlayerRenderTest, FaceDownForTheFall) {
    Build();
    parts.player->SetState(Player::EState::LookDown);
    world->StepFixed(45);
    Look(Vector3{0.0f, 5.5f, -4.5f}, Vector3{0.0f, 0.0f, 0.3f});
    const int suit = Shoot("fall", freefall::Palette::Get("suitPlayer"));
    // The picture has 129600 pixels, so the suit has to cover more than 324 of them.
    EXPECT_GT(suit, Width() * Height() / 400) << "the orange suit seen from above-behind";
    Look(Vector3{0.3f, -1.2f, 3.2f}, Vector3{0.0f, 0.0f, 0.8f});
    EXPECT_GT(Shoot("face", freefall::Palette::Get("helmet")), 50) << "helmet and goggles from the front";
}

TEST_F(PlayerRenderTest, FaceUpAimingAndFiring) {
    Build();
    // The target needs the world and so comes after Build, and it must be in place before the
    // player starts to aim.
    AddTarget();
    parts.player->SetState(Player::EState::Aiming);
    world->StepFixed(50);
    // Without a lock the count of locked-reticle pixels would say nothing about the drawing, so
    // the test stops here.
    ASSERT_TRUE(parts.aim->HasTarget());
    // The view direction is (0, 13, 2.5), only about 11 degrees from vertical, so forward is
    // passed as the up vector.
    Look(Vector3{0.0f, -4.0f, -2.0f}, Vector3{0.0f, 9.0f, 0.5f}, Vec3::Forward);
    const int locked = Shoot("aim", freefall::Palette::Get("reticleLocked"));
    EXPECT_GT(locked, 20) << "the locked reticle";
}

TEST_F(PlayerRenderTest, UnderTheOpenParachute) {
    Build();
    parts.player->SetState(Player::EState::LookDown);
    world->StepFixed(40);
    parts.player->SetState(Player::EState::Parachute);
    // The canopy gets 90 steps to open before it has to cover more than 129600 / 200 = 648 pixels.
    world->StepFixed(90);
    Look(Vector3{7.0f, 6.0f, -7.0f}, Vector3{0.0f, 1.8f, 0.0f});
    EXPECT_GT(Shoot("parachute", freefall::Palette::Get("parachute")), Width() * Height() / 200)
        << "the canopy";
}

// The player in the level's own camera views, with the sky builder's rig, sky and clouds.
class PlayerInLevelRenderTest : public PlayerRenderTest {
protected:
    void BuildLevel() {
        world = std::make_unique<World>(WorldOptions{.seed = 7, .headless = false});
        PhysicsSystem::Of(*world);
        renderer = &AddOffscreenRenderer(*world);
        freefall::GameLayers::Apply(*world);
        world->CreateObject("Pool").AddComponent<freefall::Pool>();
        world->CreateObject("Pointer").AddComponent<InputUtils::World>();
        parts.world = world.get();
        parts.root = &world->CreateObject("Level");
        // The sky comes first because it brings the camera rig; no camera has been put into the
        // parts by hand here.
        freefall::BuildSkyParts(parts);
        freefall::BuildPlayerParts(parts);
        ASSERT_NE(parts.player, nullptr);
        ASSERT_NE(parts.cameraOperator, nullptr);
        // Look moves this field, so it is pointed at the level's camera for the inherited helpers
        // to work.
        camera = parts.camera;
        world->StepFixed(2);
    }

    // `view` must name a view the rig has, as the result is dereferenced unchecked. Shoot adds a
    // step of its own, so the picture shows frames + 1 steps after the switch.
    int InView(const char* view, const std::string& name, const Color& color, int frames) {
        parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView(view));
        world->StepFixed(frames);
        return Shoot(name, color);
    }
};

TEST_F(PlayerInLevelRenderTest, TheFallShootAndDeadViewsShowThePlayer) {
    BuildLevel();
    const Color suit = freefall::Palette::Get("suitPlayer");
    parts.player->SetState(Player::EState::LookDown);
    parts.player->SetState(Player::EState::FreeFall);
    EXPECT_GT(InView("Fall", "level-fall", suit, 40), Width() * Height() / 300) << "the diver from above";

    // An enemy-coloured target where the reticle rests, so the sight locks and the gun fires.
    const Vector3 reticle = parts.aim->GetTransform().Position();
    // The line runs from the Shoot view's anchor through the reticle. A target 8 units further
    // along it appears right behind the reticle in that view, wherever the two happen to be.
    const Vector3 sight = Normalized(reticle - parts.cameraOperator->GetView("Shoot")->AnchorPosition());
    SceneObject& target = world->CreateObject("Target");
    target.GetTransform().SetPosition(reticle + sight * 8.0f);
    target.AddComponent<Rigidbody>().SetKinematic(true);
    target.AddComponent<BoxCollider>().SetSize(Vector3{2.0f, 2.0f, 2.0f});
    target.AddComponent<freefall::Hitbox>();
    auto material = std::make_shared<Material>("Lit");
    material->SetMainColor(freefall::Palette::Get("suitEnemyB"));
    target.AddComponent<MeshRenderer>(Mesh::Box(Vector3{2.0f}), material);
    parts.player->SetState(Player::EState::LookUp);
    parts.player->SetState(Player::EState::Aiming);
    // The lock has to form within these frames while the view is already switched, since the
    // player was put into Aiming just before.
    const int locked = InView("Shoot", "level-shoot", freefall::Palette::Get("reticleLocked"), 50);
    EXPECT_TRUE(parts.aim->HasTarget());
    EXPECT_GT(locked, 20) << "the locked reticle on the target";

    parts.player->Hit(freefall::HitData(parts.player->GetTransform().Position(), 1000.0f, 100.0f));
    // The body has 90 frames to go limp, so only a small count is asked for, as its final pose is
    // less certain than the earlier ones.
    EXPECT_GT(InView("Dead", "level-dead", suit, 90), 20) << "the limp diver, as the defeat screen comes";
}

}  // namespace
