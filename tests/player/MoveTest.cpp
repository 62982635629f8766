#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "input/TouchInputHandler.h"
#include "input/World.h"
#include "player/Move.h"

using engine::Vector2;
using engine::Vector3;
using freefall::Move;

namespace {

// A camera 10 units above a thin horizontal plane, looking straight down, so a drag on the
// screen moves the world pointer along x (right) and z (up the screen). `Move` steers
// "Body" (a child of "Player") and tilts "Tilt", a child of the body.
class MoveTest : public ::testing::Test {
protected:
    static constexpr double STEP_RATE = 1.0 / 50.0;  // one physics step per frame
    static constexpr float PLANE_TOP = 0.005f;

    void SetUp() override {
        engine::Screen::Reset();
        Build(STEP_RATE);
    }
    void TearDown() override {
        world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        engine::Screen::Reset();
    }

    void Build(double frameLength, bool withPointer = true) {
        world.reset();
        VelmoraTools::TouchInput::TouchInputHandler::ResetTouchManager();
        this->frameLength = frameLength;
        world = std::make_unique<engine::World>(
            engine::WorldOptions{.seed = 1, .fixedDeltaTime = frameLength, .headless = true});
        auto& handler =
            world->CreateObject("Touch").AddComponent<VelmoraTools::TouchInput::TouchInputHandler>();
        handler.Initialise();

        engine::SceneObject& cameraObject = world->CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        cameraObject.GetTransform().SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        camera = &cameraObject.AddComponent<engine::Camera>();
        if (withPointer) {
            engine::SceneObject& planeObject = world->CreateObject("Plane");
            auto& plane = planeObject.AddComponent<engine::BoxCollider>(Vector3{60.0f, 0.01f, 60.0f});
            plane.SetEnabled(false);
            engine::SceneObject& pointerObject = world->CreateObject("Pointer");
            pointerObject.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
            pointer = &pointerObject.AddComponent<InputUtils::World>();
            pointer->WorldPlane = &plane;
        }

        player = &world->CreateObject("Player");
        body = &world->CreateObject("Body", player);
        tilt = &world->CreateObject("Tilt", body);
        move = &world->CreateObject("Move").AddComponent<Move>();
        move->_clampX = {-2.0f, 2.0f};
        move->_clampY = {-2.0f, 2.0f};
        move->_moveTransform = body;
        move->_rotationTransform = tilt;
        world->StepFixed(1);
    }

    engine::InjectedInputSource& Touches() { return engine::InputSystem::Of(*world).Injected(); }
    int Frames(double seconds) const { return static_cast<int>(std::lround(seconds / frameLength)); }
    // The pixel whose ray meets the plane at (x, z).
    Vector2 Pixel(float x, float z) const {
        const Vector3 screen = camera->WorldToScreenPoint({x, PLANE_TOP, z});
        return {screen.x, screen.y};
    }

    // Puts a finger down at `from` (x, z on the plane) and moves it evenly to `to` over
    // `seconds`, one move a frame; the finger stays down.
    void Drag(Vector2 from, Vector2 to, double seconds, std::vector<Vector3>* velocities = nullptr) {
        Down(from);
        const int frames = Frames(seconds);
        for (int i = 1; i <= frames; ++i) {
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            if (velocities != nullptr) velocities->push_back(move->Velocity());
        }
    }
    // The finger at (x, z) on the plane, for one frame.
    void Down(Vector2 at) {
        fingerAt = at;
        Touches().BeginTouch(0, Pixel(at.x, at.y));
        world->StepFixed(1);
    }
    void MoveTo(Vector2 at) {
        fingerAt = at;
        Touches().MoveTouch(0, Pixel(at.x, at.y));
        world->StepFixed(1);
    }
    void HoldStill(int frames) {
        for (int i = 0; i < frames; ++i) MoveTo(fingerAt);
    }
    void Lift() {
        Touches().EndTouch(0);
        world->StepFixed(1);
    }

    Vector3 BodyAt() const { return body->GetTransform().LocalPosition(); }
    // The tilt the current fractions stand for, built about the parent's axes.
    engine::Quaternion TiltFor(Vector2 percents) const {
        return engine::AngleAxis(engine::Lerp(-move->_maxAngle, move->_maxAngle, percents.x),
                                 engine::Vec3::Forward) *
               engine::AngleAxis(engine::Lerp(-move->_maxAngle, move->_maxAngle, percents.y),
                                 engine::Vec3::Right);
    }
    float TiltError(const engine::Quaternion& expected) const {
        return engine::Angle(tilt->GetTransform().LocalRotation(), expected);
    }

    std::unique_ptr<engine::World> world;
    double frameLength = STEP_RATE;
    Vector2 fingerAt{0.0f};
    engine::Camera* camera = nullptr;
    InputUtils::World* pointer = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* body = nullptr;
    engine::SceneObject* tilt = nullptr;
    Move* move = nullptr;
};

}  // namespace

TEST_F(MoveTest, SwitchingOnAndOffSubscribesOnceAndStartsAtRestUpright) {
    ASSERT_EQ(Move::Instance(), move);
    EXPECT_FALSE(move->IsEnabled());
    EXPECT_LT(TiltError(engine::IDENTITY_ROTATION), 1e-3f);  // tilted while off too: upright

    // Off: the finger moves nothing, and switching off again starts no return.
    Drag({0, 0}, {1, 0}, 0.2);
    Lift();
    EXPECT_EQ(BodyAt(), Vector3(0.0f));
    move->SetIsEnabled(false);
    EXPECT_FALSE(move->IsMoving());

    // Switching on where the body already stands measures no speed from the old position,
    // and the tilt starts upright instead of leaning over and righting itself.
    body->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    move->SetIsEnabled(true);
    move->SetIsEnabled(true);  // the same value again: no second subscription
    world->StepFixed(1);
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));
    EXPECT_EQ(move->AnglePercents(), Vector2(0.5f, 0.5f));
    EXPECT_LT(TiltError(engine::IDENTITY_ROTATION), 1e-3f);

    Drag({0, 0}, {0.5f, -0.25f}, 0.2);
    HoldStill(1);
    EXPECT_NEAR(BodyAt().x, 1.5f, 1e-4f);
    EXPECT_NEAR(BodyAt().z, -0.25f, 1e-4f);
    Lift();

    // Off: speed zero at once, the finger is no longer followed, and the body goes back to
    // the centre even from rest.
    move->SetIsEnabled(false);
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));
    EXPECT_EQ(move->InputMove(), Vector3(0.0f));
    EXPECT_TRUE(move->IsMoving());
    world->StepFixed(Frames(Move::BACKING_TIME));
    EXPECT_EQ(BodyAt(), Vector3(0.0f));
    Drag({0, 0}, {1, 0}, 0.2);
    EXPECT_EQ(BodyAt(), Vector3(0.0f));
}

TEST_F(MoveTest, SwitchingOnWithoutAWorldPointerWarnsAndMovesNothing) {
    Build(STEP_RATE, false);
    LogCapture log;
    move->SetIsEnabled(true);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"[Move] No world pointer to steer with; the finger is not followed"});
    world->StepFixed(5);
    EXPECT_EQ(BodyAt(), Vector3(0.0f));
}

TEST_F(MoveTest, TheBodyStaysInsideTheBoxAndStopsAtItsEdge) {
    move->_clampY = {-1.0f, 0.5f};
    body->GetTransform().SetLocalPosition({0.0f, 0.7f, 0.0f});
    move->SetIsEnabled(true);
    move->_sensitivity = 2.0f;
    // The drag would carry the body to (8, 4): it stops at the box's corner, at the same height.
    Drag({-1, -1}, {3, 1}, 1.0);
    EXPECT_EQ(BodyAt(), Vector3(2.0f, 0.7f, 0.5f));
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));

    // Back the other way, against the lower bounds.
    Lift();
    Drag({3, 1}, {-3, -2}, 1.0);
    EXPECT_EQ(BodyAt(), Vector3(-2.0f, 0.7f, -1.0f));
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));
}

TEST_F(MoveTest, TheSameDragTravelsTheSameAtThirtyAndSixtyFramesASecond) {
    const Vector2 from{-1.0f, -0.5f}, to{0.2f, 0.7f};
    const float fingerSpeed = engine::Magnitude(Vector3(to.x - from.x, 0.0f, to.y - from.y)) / 0.5f;
    for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(testing::Message() << 1.0 / frame << " frames a second");
        Build(frame);
        move->SetIsEnabled(true);
        std::vector<Vector3> velocities;
        Drag(from, to, 0.5, &velocities);
        HoldStill(2);
        EXPECT_NEAR(BodyAt().x, to.x - from.x, 1e-4f);
        EXPECT_NEAR(BodyAt().z, to.y - from.y, 1e-4f);
        EXPECT_EQ(BodyAt().y, 0.0f);
        // Spread over the steps at the finger's pace, the measured speed stays near the
        // finger's own, whichever frames carried the steps.
        for (size_t i = 3; i < velocities.size(); ++i) {
            EXPECT_NEAR(engine::Magnitude(velocities[i]), fingerSpeed, 0.2f * fingerSpeed) << "frame " << i;
        }
    }
}

TEST_F(MoveTest, AFingerHeldStillStopsTheBodyAndTheTiltRelaxes) {
    move->SetIsEnabled(true);
    Drag({0, 0}, {0.6f, 0.3f}, 0.3);
    const Vector2 leaning = move->AnglePercents();
    ASSERT_LT(leaning.x, 0.4f);
    ASSERT_GT(leaning.y, 0.6f);
    HoldStill(1);
    const Vector3 stopped = BodyAt();
    EXPECT_NEAR(stopped.x, 0.6f, 1e-4f);
    EXPECT_NEAR(stopped.z, 0.3f, 1e-4f);
    Vector2 previous = move->AnglePercents();
    for (int i = 0; i < 50; ++i) {
        HoldStill(1);
        EXPECT_EQ(BodyAt(), stopped);
        EXPECT_EQ(move->Velocity(), Vector3(0.0f));
        const Vector2 now = move->AnglePercents();
        EXPECT_GT(now.x, previous.x);
        EXPECT_LT(now.y, previous.y);
        previous = now;
    }
    EXPECT_NEAR(previous.x, 0.5f, 0.01f);
    EXPECT_NEAR(previous.y, 0.5f, 0.01f);
}

TEST_F(MoveTest, FullSpeedTiltsByTheMaximumAngleAgainstTheTravel) {
    struct Case {
        Vector2 to;  // dragged from the origin in one second
        float aboutForward;
        float aboutRight;
    };
    // Faster than full speed tilts no further than the maximum.
    const Case cases[] = {
        {{1.5f, 0.0f}, -50.0f, 0.0f},
        {{-1.5f, 0.0f}, 50.0f, 0.0f},
        {{0.0f, 1.5f}, 0.0f, 50.0f},
        {{0.0f, -1.5f}, 0.0f, -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "towards (" << c.to.x << ", " << c.to.y << ")");
        Build(STEP_RATE);
        move->SetIsEnabled(true);
        Drag({0, 0}, c.to, 1.0);
        const engine::Quaternion expected = engine::AngleAxis(c.aboutForward, engine::Vec3::Forward) *
                                            engine::AngleAxis(c.aboutRight, engine::Vec3::Right);
        EXPECT_LT(TiltError(expected), 0.5f);
    }
}

TEST_F(MoveTest, TheTiltIsBuiltAboutTheParentsAxesWhateverTheBodyFaces) {
    // A body turned a quarter about the vertical: tilts taken about its world axes would
    // come out turned as well.
    player->GetTransform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    move->SetIsEnabled(true);
    Down({0, 0});
    // 0.4 units a second sideways, 0.3 forward: a steady 20 degrees about forward and 15 about right.
    for (int i = 1; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        MoveTo({0.4f * t, 0.3f * t});
        ASSERT_LT(TiltError(TiltFor(move->AnglePercents())), 1e-2f) << "frame " << i;
    }
    EXPECT_LT(TiltError(engine::AngleAxis(-20.0f, engine::Vec3::Forward) *
                        engine::AngleAxis(15.0f, engine::Vec3::Right)),
              0.5f);
}

TEST_F(MoveTest, LiftingTheFingerGlidesOnForAQuarterSecondWithFallingSpeed) {
    move->SetIsEnabled(true);
    // One unit a second to the right.
    Drag({-1.0f, 0.0f}, {-0.5f, 0.0f}, 0.5);
    Lift();
    const Vector3 startVelocity = move->Velocity();
    ASSERT_NEAR(startVelocity.x, 1.0f, 1e-3f);
    ASSERT_TRUE(move->IsGraviting());
    float previousX = BodyAt().x;

    // The glide's steps come every 0.02 s from the step that measured the speed; each
    // moves by the speed eased down by a quarter second's curve.
    for (int k = 1; k <= 12; ++k) {
        world->StepFixed(1);
        const float expected = startVelocity.x * (1.0f - 4.0f * 0.02f * static_cast<float>(k)) * 0.02f;
        EXPECT_NEAR(BodyAt().x - previousX, expected, 1e-5f) << "step " << k;
        EXPECT_EQ(BodyAt().z, 0.0f);
        previousX = BodyAt().x;
    }
    world->StepFixed(1);
    EXPECT_FALSE(move->IsGraviting());
    world->StepFixed(5);
    EXPECT_EQ(BodyAt().x, previousX);
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));
}

TEST_F(MoveTest, TouchingAgainStopsTheGlideAndTheFingerTakesOver) {
    move->SetIsEnabled(true);
    Drag({0.0f, 0.0f}, {0.5f, 0.0f}, 0.5);
    Lift();
    world->StepFixed(3);
    ASSERT_TRUE(move->IsGraviting());
    Down({0, 0});
    EXPECT_FALSE(move->IsGraviting());
    EXPECT_FALSE(move->IsMoving());
    const Vector3 caught = BodyAt();
    HoldStill(3);
    EXPECT_EQ(BodyAt(), caught);
    MoveTo({0.0f, 0.25f});
    HoldStill(1);
    EXPECT_NEAR(BodyAt().x, caught.x, 1e-5f);
    EXPECT_NEAR(BodyAt().z, caught.z + 0.25f, 1e-4f);
}

TEST_F(MoveTest, AGlideTiltsTwicePerStepAndSteeringOnce) {
    move->SetIsEnabled(true);
    const float k = move->_dynamicPercent;
    auto expectLerps = [&](Vector2 before, int times) {
        const Vector3 v = move->Velocity();
        Vector2 expected = before;
        for (int i = 0; i < times; ++i) {
            expected.x = engine::Lerp(expected.x, engine::InverseLerp(1.0f, -1.0f, v.x), k);
            expected.y = engine::Lerp(expected.y, engine::InverseLerp(-1.0f, 1.0f, v.z), k);
        }
        EXPECT_NEAR(move->AnglePercents().x, expected.x, 1e-6f);
        EXPECT_NEAR(move->AnglePercents().y, expected.y, 1e-6f);
    };

    Drag({0.0f, 0.0f}, {0.3f, 0.2f}, 0.5);
    Vector2 before = move->AnglePercents();
    HoldStill(1);  // the last movement lands here, one step and one tilt
    expectLerps(before, 1);
    Lift();
    Drag({0.0f, 0.0f}, {0.3f, 0.2f}, 0.5);
    Lift();
    ASSERT_TRUE(move->IsGraviting());
    for (int i = 0; i < 5; ++i) {
        before = move->AnglePercents();
        world->StepFixed(1);
        expectLerps(before, 2);
    }
}

TEST_F(MoveTest, SwitchingOffDuringAGlideBringsTheBodyBackWithinHalfASecond) {
    move->SetIsEnabled(true);
    Drag({0.0f, 0.0f}, {1.0f, 0.5f}, 0.5);
    Lift();
    world->StepFixed(2);
    ASSERT_TRUE(move->IsGraviting());
    const Vector3 start = BodyAt();
    move->SetIsEnabled(false);
    EXPECT_FALSE(move->IsGraviting());
    EXPECT_EQ(move->Velocity(), Vector3(0.0f));

    float previous = engine::Magnitude(start);
    const int frames = Frames(Move::BACKING_TIME);
    for (int i = 1; i < frames; ++i) {
        world->StepFixed(1);
        const float distance = engine::Magnitude(BodyAt());
        EXPECT_LT(distance, previous) << "frame " << i;
        EXPECT_GT(distance, 0.0f) << "frame " << i;
        // Straight back along the line it came.
        EXPECT_NEAR(BodyAt().x * start.z, BodyAt().z * start.x, 1e-5f);
        previous = distance;
    }
    world->StepFixed(1);
    EXPECT_EQ(BodyAt(), Vector3(0.0f));
    EXPECT_FALSE(move->IsMoving());
}
