// Draws the foes through the real GL backend: every enemy look and every plane shows
// solid where its body is (faces outwards, nothing culled away). With FREEFALL_FOES_PNG
// set to a folder, each picture is also written there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OffscreenGlTest.h"
#include "camera/CameraOperator.h"
#include "content/foes/EnemyTemplates.h"
#include "content/foes/FoeTemplates.h"
#include "content/foes/PlaneTemplates.h"
#include "content/scenes/Palette.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Pool.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/ShootPhase.h"
#include "game/WarningCanvas.h"
#include "player/HitData.h"
#include "tests/content/foes/FoeLevel.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

using namespace engine;

namespace {

// Draws foes into an off-screen frame and reads single pixels back: a foe counts as solid when the
// pixel at its middle differs from the plain background. The usual order is BuildScene, place the
// foes, Look, Frame, then Covered on that frame before the camera moves again.
class FoeRenderTest : public OffscreenGlTest {
protected:
    FoeRenderTest() : OffscreenGlTest(540, 960) {}
    // The world, and the renderer in it, must go before the base class takes down its GL set-up. A
    // skipped test may arrive here without a world, and resetting an empty pointer does nothing.
    void TearDown() override {
        world.reset();
        OffscreenGlTest::TearDown();
    }

    // Called by the tests that draw foes on their own. The level test makes its own world instead,
    // since the level brings its own pool and camera.
    void BuildScene() {
        world = std::make_unique<World>(WorldOptions{.seed = 3, .headless = false});
        renderer = &AddOffscreenRenderer(*world);
        UiSystem& ui = UiSystem::Of(*world);
        // Captures the world's UI system by reference and asks for the draw list anew each time,
        // so the provider must not be used after the world is gone.
        renderer->SetUiProvider([&ui]() { return &ui.DrawList(); });
        SceneObject& eye = world->CreateObject("Camera");
        eye.SetTag("MainCamera");
        camera = &AddBlackCamera(eye);
        // Covered compares pixels with this same palette colour; changing one without the other
        // would make empty background count as a foe.
        camera->SetBackgroundColor(freefall::Palette::Get("skyTop"));
        camera->SetFieldOfView(60.0f);
        camera->SetClipPlanes(0.3f, 500.0f);
        // The light of the shipped sky (content/data/SkyAndLight.json), without its fog.
        RenderSettingsData& light = RenderSettings::Current();
        // Fog would blend the foes' colours towards its own with distance and blur the difference
        // Covered looks for.
        light.fog = false;
        light.ambientSkyColor = {0.55f, 0.70f, 0.92f, 1.0f};
        light.ambientEquatorColor = {0.78f, 0.84f, 0.92f, 1.0f};
        light.ambientGroundColor = {0.36f, 0.40f, 0.44f, 1.0f};
        light.sunIntensity = 1.1f;
        light.sunDirection = Euler(50.0f, -30.0f, 0.0f) * Vec3::Forward;
        world->CreateObject("Pool").AddComponent<freefall::Pool>();
    }

    // The direction must not be parallel to up, or the rotation has no defined roll. That is why
    // the steep view from below passes Forward instead of the default.
    void Look(const Vector3& from, const Vector3& at, const Vector3& up = Vec3::Up) {
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetRotation(LookRotation(at - from, up));
    }

    // Whether the pixel where `point` lands is something other than the sky.
    bool Covered(const std::vector<uint8_t>& frame, const Vector3& point) const {
        const Color sky = freefall::Palette::Get("skyTop");
        const Pixel pixel = PixelAt(frame, *camera, point);
        // Compares a 0 to 255 channel with a 0 to 1 colour and allows for rounding: for a sky
        // value of 0.5, which is 127.5, a channel of 130 is near and one of 134 is not.
        const auto near = [](int channel, float value) { return std::abs(channel - value * 255.0f) < 6.0f; };
        // One differing channel is enough to count as covered. The point is projected with the
        // camera as it stands now, so the frame must have been taken from the same pose.
        return !(near(pixel.r, sky.r) && near(pixel.g, sky.g) && near(pixel.b, sky.b));
    }

    // The step draws the frame with the camera where Look put it, and also moves the world on by
    // one tick. The pixels are returned whether or not a picture is written.
    std::vector<uint8_t> Frame(const char* name) {
        world->StepFixed(1);
        std::vector<uint8_t> frame = renderer->ReadPixels();
        if (const char* folder = std::getenv("FREEFALL_FOES_PNG")) {
            PngWriter::Write((std::filesystem::path(folder) / name).string(), Width(), Height(), frame);
        }
        return frame;
    }

    std::unique_ptr<World> world;
    // This pointer and the camera's point into the world and dangle once it is reset.
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FoeRenderTest, TheThreeEnemiesShowSolidFromBelowAndFromTheSide) {
    BuildScene();
    const freefall::FoeTemplates& templates = freefall::FoeTemplates::For(*world);
    std::vector<SceneObject*> enemies;
    for (size_t i = 0; i < templates.enemies.size(); ++i) {
        // Spreads the three along x at -2.2, 0 and 2.2, so that none hides another; the turn grows
        // by 20 degrees from one to the next.
        const Vector3 at{(static_cast<float>(i) - 1.0f) * 2.2f, 0.0f, 0.0f};
        enemies.push_back(world->Instantiate(*templates.enemies[i], at, Euler(0.0f, 20.0f * i, 0.0f)));
    }
    world->StepFixed(170);  // grown in
    ASSERT_TRUE(renderer->IsReady());
    // The wave's view: from below the enemies, looking up at their fronts.
    Look({0.0f, -6.5f, -1.5f}, {0.0f, 1.0f, 0.0f}, Vec3::Forward);
    const std::vector<uint8_t> below = Frame("enemies_below.png");
    // Looks one unit above each enemy's origin, at the body rather than the feet. The positions
    // are read with no step since the frame, so they match the picture.
    for (SceneObject* enemy : enemies)
        EXPECT_TRUE(Covered(below, enemy->GetTransform().Position() + Vec3::Up));
    Look({0.0f, 2.5f, -7.0f}, {0.0f, 1.0f, 0.0f});
    const std::vector<uint8_t> side = Frame("enemies_side.png");
    for (SceneObject* enemy : enemies)
        EXPECT_TRUE(Covered(side, enemy->GetTransform().Position() + Vec3::Up));
    // Close up on the bearded one, from in front and below.
    const Vector3 middle = enemies[1]->GetTransform().Position() + Vec3::Up;
    Look(middle + Vector3{0.8f, -2.2f, 1.6f}, middle);
    EXPECT_TRUE(Covered(Frame("enemy_close.png"), middle));
}

TEST_F(FoeRenderTest, ThePlanesShowSolidAtTheirMiddle) {
    BuildScene();
    const freefall::FoeTemplates& templates = freefall::FoeTemplates::For(*world);
    // The transport is built directly instead of being copied from a template, and its scale and
    // rotation are then set by hand for the picture.
    SceneObject& transport =
        freefall::PlaneTemplates::BuildTransport(*world, templates.planesTuning.transport, nullptr);
    transport.GetTransform().SetLocalScale(Vec3::One);
    transport.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    world->StepFixed(3);
    ASSERT_TRUE(renderer->IsReady());
    Look({-14.0f, -12.0f, -16.0f}, Vec3::Zero);
    EXPECT_TRUE(Covered(Frame("transport.png"), {0.0f, 0.0f, 0.0f}));
    // Must be switched off before the obstacles are drawn: they are checked at the same origin,
    // and a transport left there would pass the check for them.
    transport.SetActive(false);

    const std::pair<const char*, Ref<SceneObject>> obstacles[] = {{"jet.png", templates.jet},
                                                                  {"military.png", templates.propPlane}};
    for (const auto& [file, original] : obstacles) {
        SCOPED_TRACE(file);
        SceneObject* plane = world->Instantiate(*original, Vec3::Zero, Euler(0.0f, 35.0f, 0.0f));
        ASSERT_NE(plane, nullptr);
        // Held still at full size, its marker on, instead of flying its course.
        plane->GetComponent<freefall::ObstaclePlane>()->SetEnabled(false);
        // With its component disabled nothing grows the plane, so the size has to be set here, and
        // the marker shown by hand below.
        plane->FindChild(freefall::PlaneTemplates::MODEL)->GetTransform().SetLocalScale(Vector3{1.5f});
        plane->FindChild(freefall::PlaneTemplates::WARNING)->GetComponent<freefall::WarningCanvas>()->Show();
        world->StepFixed(20);
        // From above and behind, as the fall view sees the planes rising.
        Look({-5.0f, 13.0f, -11.0f}, Vec3::Zero);
        EXPECT_TRUE(Covered(Frame(file), Vec3::Zero));
        // Clears the origin for the next plane, which would otherwise be covered by this one.
        plane->SetActive(false);
    }
}

// Pictures of the foes in a whole level, as the Shoot and Fall views see them; only
// drawn when they are asked for.
TEST_F(FoeRenderTest, PicturesOfAWaveAndOfObstaclesInTheLevel) {
    const char* folder = std::getenv("FREEFALL_FOES_PNG");
    // Skips before any world is made. Apart from the renderer being ready this test asserts
    // nothing about the pictures, so running it without a folder would be pointless.
    if (folder == nullptr) GTEST_SKIP() << "FREEFALL_FOES_PNG is not set";
    world = std::make_unique<World>(WorldOptions{.seed = 4, .headless = false});
    renderer = &AddOffscreenRenderer(*world);
    UiSystem& ui = UiSystem::Of(*world);
    renderer->SetUiProvider([&ui]() { return &ui.DrawList(); });
    freefall::LevelParts parts = foes_test::BuildFoeLevel(*world);
    world->StepFixed(2);
    ASSERT_TRUE(renderer->IsReady());
    // Each save steps the world once before reading the pixels, so it shows the effect of the
    // latest change and adds one tick to the timeline.
    const auto save = [&](const char* name) {
        world->StepFixed(1);
        PngWriter::Write((std::filesystem::path(folder) / name).string(), Width(), Height(),
                         renderer->ReadPixels());
    };

    parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView("Shoot"));
    auto wave = std::make_shared<freefall::ShootPhase>();
    // The first element keeps its default type; the other two are set so that the wave mixes
    // looks.
    std::vector<freefall::ShootPhase::ShootPhaseElement> elements(3);
    elements[1].EnemyType = freefall::EEnemyType::TypeB;
    elements[2].EnemyType = freefall::EEnemyType::TypeC;
    wave->SetElements(elements);
    parts.jettison->Play(wave);
    world->StepFixed(110);
    save("level_shoot_plane.png");
    // Enemies are picked by index right after this, so the wait must be long enough for at least
    // two of them to have dropped.
    world->StepFixed(130);
    // A body shot shows the enemy's health bar.
    freefall::Enemy& hurt = *parts.jettison->CurrentEnemies()[1];
    hurt.Hit(freefall::HitData(hurt.MidPosition(), 40.0f, 10.0f));
    world->StepFixed(20);
    save("level_shoot_enemies.png");
    // One dies: limp, in its dead colours, its pack thrown off.
    freefall::Enemy& victim = *parts.jettison->CurrentEnemies()[0];
    // Far more damage than an enemy's health, and aimed at a different enemy from the one hurt
    // above, which stays alive in the picture.
    victim.Hit(freefall::HitData(victim.MidPosition(), 1000.0f, 40.0f));
    world->StepFixed(40);
    save("level_shoot_ragdoll.png");

    parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView("Fall"));
    using Type = freefall::FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;
    std::vector<freefall::FreeFallingPhase::FreeFallingPhaseElement> planes(2);
    const std::pair<Type, Vector3> spots[] = {{Type::Jet, {-2.5f, 0.0f, 1.0f}},
                                              {Type::Military, {3.0f, 0.0f, 4.0f}}};
    for (size_t i = 0; i < planes.size(); ++i) {
        auto obstacle = std::make_shared<freefall::FreeFallObstacle>();
        obstacle->SetType(spots[i].first);
        obstacle->SetPosition(spots[i].second);
        planes[i]._freeFallObstacle = obstacle;
        // The delay staggers the planes, so the two pictures below catch different stages of the
        // phase.
        planes[i].Delay = 0.8f;
    }
    auto fall = std::make_shared<freefall::FreeFallingPhase>();
    fall->SetElements(planes);
    parts.obstacles->SetSettings(fall);
    parts.obstacles->Play(0.2f);
    // Taken early, while the warning is up; the later picture follows another 75 steps on.
    world->StepFixed(45);
    save("level_fall_warning.png");
    world->StepFixed(75);
    save("level_fall_planes.png");
}

}  // namespace
