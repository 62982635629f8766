// A finger on the screen steers and aims the player in the level's own views (the sky's
// camera rig, a world pointer on a level plane at the player's height): steering keeps
// the body inside its box and tilts it, and the reticle keeps under the finger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraOperator.h"
#include "content/player/PlayerTemplates.h"
#include "content/scenes/GameLayers.h"
#include "content/scenes/LevelParts.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "foundation/Pool.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"
#include "player/Aim.h"
#include "player/Move.h"
#include "player/Player.h"

namespace {

using namespace engine;
using freefall::Player;

// Each test calls Build first, because the world, the parts and the camera do not exist before it.
// Nothing runs on its own: time passes only in the StepFixed calls, at 60 frames a second, so
// frame counts stand for fixed spans of game time.
class PlayerTouchTest : public ::testing::Test {
protected:
    // The level with the world pointer's plane at `planeHeight`.
    void Build(float planeHeight = 0.0f) {
        // The screen size and the touch manager are static state that outlives a world, so they
        // are put in a known state before the world is made and reset again in TearDown.
        Screen::SetSize(540, 960);
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        world =
            std::make_unique<World>(WorldOptions{.seed = 4, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
        PhysicsSystem::Of(*world);
        freefall::GameLayers::Apply(*world);
        world->CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>().Initialise();
        world->CreateObject("Pool").AddComponent<freefall::Pool>();
        SceneObject& planeObject = world->CreateObject("Plane");
        planeObject.GetTransform().SetPosition(Vector3{0.0f, planeHeight, 0.0f});
        auto& plane = planeObject.AddComponent<BoxCollider>(Vector3{400.0f, 0.01f, 400.0f});
        // The pointer is handed this collider directly as its WorldPlane. Disabled, it still
        // serves for that, but bodies in the level do not collide with it.
        plane.SetEnabled(false);
        SceneObject& pointerObject = world->CreateObject("Pointer");
        pointerObject.GetTransform().SetPosition(Vector3{0.0f, 500.0f, 0.0f});
        pointer = &pointerObject.AddComponent<InputUtils::World>();
        pointer->WorldPlane = &plane;

        parts.world = world.get();
        parts.root = &world->CreateObject("Level");
        freefall::BuildSkyParts(parts);
        freefall::BuildPlayerParts(parts);
        ASSERT_NE(parts.player, nullptr);
        world->StepFixed(2);
    }
    void TearDown() override {
        // The world goes first, so that its touch handler is gone before the manager is reset. A
        // second call does no harm, since resetting an empty unique_ptr does nothing; the plane
        // height test relies on this.
        world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        Screen::Reset();
    }

    void View(const char* name) {
        // The name must be one that the level's camera operator has, as the view is dereferenced
        // unchecked. The two frames after it let the camera take up the view before points are
        // projected through it.
        parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView(name));
        world->StepFixed(2);
    }
    InjectedInputSource& Touches() { return InputSystem::Of(*world).Injected(); }
    // A finger down at `from` moved evenly by `by` pixels over `frames` frames, left down.
    void Drag(Vector2 from, Vector2 by, int frames) {
        // The touch gets a frame of its own at the start point before it moves. The loop runs from
        // 1 to the frame count, so the last move lands exactly on the end point: 60 pixels over 20
        // frames are 3 pixels a frame.
        Touches().BeginTouch(0, from);
        world->StepFixed(1);
        for (int i = 1; i <= frames; ++i) {
            Touches().MoveTouch(0, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            world->StepFixed(1);
        }
    }
    // Drops the depth and keeps pixels, so the travel of a body between two calls can be compared
    // directly with the travel of the finger.
    Vector2 OnScreen(const Vector3& point) const {
        const Vector3 screen = parts.camera->WorldToScreenPoint(point);
        return Vector2{screen.x, screen.y};
    }

    std::unique_ptr<World> world;
    InputUtils::World* pointer = nullptr;
    // These parts, like the pointer, refer to objects the world owns, so they hold good only from
    // Build until the world is reset.
    freefall::LevelParts parts;
};

TEST_F(PlayerTouchTest, SteeringKeepsTheBodyInsideItsBoxAndTiltsIt) {
    Build();
    View("Fall");
    parts.player->SetState(Player::EState::LookDown);
    parts.player->SetState(Player::EState::FreeFall);
    // Forty frames, two thirds of a second, let the change of state finish; steering must be
    // enabled before the finger goes down.
    world->StepFixed(40);
    ASSERT_TRUE(parts.move->IsEnabled());
    const freefall::PlayerTuning& tuning = freefall::PlayerTemplates::For(*world).tuning;

    // Moving right, the body leans into the move.
    Drag(Vector2{270.0f, 480.0f}, Vector2{60.0f, 0.0f}, 20);
    EXPECT_GT(parts.player->GetTransform().Position().x, 0.2f);
    // The test takes 0.5 as the level middle of the lean. The absolute value accepts a lean to
    // either side, so this holds whichever way the angle is signed.
    EXPECT_GT(std::abs(parts.move->AnglePercents().x - 0.5f), 0.05f);

    // On to a long drag to the right: the body goes as far as the box lets it, and no further.
    for (int i = 1; i <= 30; ++i) {
        // Picks the finger up where Drag left it, at 270 + 60 = 330, so there is no jump. It ends
        // at 330 + 360 = 690, past the right edge of the 540 pixel screen, which asks for more
        // than the box allows.
        Touches().MoveTouch(0, Vector2{330.0f + 12.0f * static_cast<float>(i), 480.0f});
        world->StepFixed(1);
    }
    const Vector3 body = parts.player->GetTransform().Position();
    // The two bounds belong together: the first shows that the body reaches the edge of its box,
    // the second that it stops there.
    EXPECT_GT(body.x, tuning.steering.clampX[1] - 0.05f);
    EXPECT_LT(body.x, tuning.steering.clampX[1] + 0.05f);
    EXPECT_NEAR(body.y, 0.0f, 0.3f) << "steering moves across, not up or down";
    Touches().EndTouch(0);
    world->StepFixed(20);

    // Off again, the body slides back to the middle.
    parts.player->SetState(Player::EState::LookUp);
    world->StepFixed(45);
    EXPECT_NEAR(parts.move->_moveTransform->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(PlayerTouchTest, TheBodyKeepsUnderTheFingerWhereverThePointersPlaneIs) {
    // With the plane above or below the body, the same finger travel covers a different distance
    // on the plane, yet the body has to follow by the same number of pixels.
    for (const float planeHeight : {0.0f, 3.0f, -2.0f}) {
        SCOPED_TRACE(planeHeight);
        Build(planeHeight);
        View("Fall");
        parts.player->SetState(Player::EState::LookDown);
        parts.player->SetState(Player::EState::FreeFall);
        world->StepFixed(40);
        const Vector2 start = OnScreen(parts.player->GetTransform().Position());
        const Vector2 by{40.0f, 30.0f};
        Drag(start, by, 20);
        // Two more frames with the finger at rest let the body catch up before it is measured.
        world->StepFixed(2);
        const Vector2 moved = OnScreen(parts.player->GetTransform().Position()) - start;
        // A fifth of the travel is allowed as error: 32 to 48 pixels across for 40, and 24 to 36
        // up for 30.
        EXPECT_NEAR(moved.x, by.x, by.x * 0.2f);
        EXPECT_NEAR(moved.y, by.y, by.y * 0.2f);
        Touches().EndTouch(0);
        // Called by hand so that the next height starts from a fresh world and touch manager. The
        // framework calls it once more after the last pass.
        TearDown();
    }
}

TEST_F(PlayerTouchTest, TheReticleKeepsUnderTheFinger) {
    Build();
    View("Shoot");
    parts.player->SetState(Player::EState::LookUp);
    parts.player->SetState(Player::EState::Aiming);
    world->StepFixed(5);
    // The finger goes down on the reticle itself, and only the travel from there is compared:
    // within 7.5 pixels across and 13.5 up.
    const Vector2 start = OnScreen(parts.aim->GetTransform().Position());
    const Vector2 by{50.0f, 90.0f};
    Drag(start, by, 20);
    const Vector2 moved = OnScreen(parts.aim->GetTransform().Position()) - start;
    EXPECT_NEAR(moved.x, by.x, by.x * 0.15f);
    EXPECT_NEAR(moved.y, by.y, by.y * 0.15f);
    Touches().EndTouch(0);
}

}  // namespace
