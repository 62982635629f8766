// The skydiver: what each state switches on and off, the stance moves, steering only at
// the end of the move to free fall, the drift while aiming and its way back to rest,
// death exactly once, and the immunity of a won attempt.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/Hitboxes.h"
#include "player/Move.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "tests/player/AimShootFixture.h"

using namespace engine;
using freefall::HitData;
using freefall::Player;
using State = freefall::Player::EState;

namespace {

// Builds a player with two stance poses, steering, a drifting body that carries one hit zone, and
// a gun, then changes its state and steps physics to watch the consequences. A state change
// switches the components and starts a stance move of 0.5 s, which is why the waits in the tests
// fall just short of or just past that time. Entering the aim starts the drift and lets the
// reticle's targets drive the gun; leaving it stops the gun and sends the drift home. Hits on the
// torso zone travel through the hitboxes to the player's health.
struct PlayerFixture : freefall::testing::AimFixture {
    Player* player = nullptr;
    freefall::Move* move = nullptr;
    freefall::Hitboxes* hitboxes = nullptr;
    freefall::Hitbox* torso = nullptr;
    freefall::Shoot* gun = nullptr;
    SceneObject* drift = nullptr;
    SceneObject* shootPose = nullptr;
    SceneObject* fallPose = nullptr;
    int deaths = 0;

    // The bounds are in seconds, and the lower one is also the time the drift takes to return to
    // rest. The factor limits the offset on each axis.
    explicit PlayerFixture(Vector2 driftBounds = {0.2f, 0.4f}, Vector3 driftFactor = Vector3(0.5f)) {
        SceneObject& rigObject = world->CreateObject("CameraRig");
        shootPose = &world->CreateObject("ShootPose", &rigObject);
        shootPose->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
        // The poses sit 2 above and 2 below the player's start and are pitched in opposite
        // directions, so neither can be mistaken for the other or for not having moved.
        shootPose->GetTransform().SetRotation(Euler(-90.0f, 0.0f, 0.0f));
        fallPose = &world->CreateObject("FallPose", &rigObject);
        fallPose->GetTransform().SetPosition({3.0f, -2.0f, 0.0f});
        fallPose->GetTransform().SetRotation(Euler(90.0f, 0.0f, 0.0f));

        SceneObject& body = world->CreateObject("Body");
        move = &world->CreateObject("Move").AddComponent<freefall::Move>();
        move->_clampX = {-2.0f, 2.0f};
        move->_clampY = {-2.0f, 2.0f};
        // Steering acts on a separate object, which keeps it apart from the player position that
        // the stance tests compare with the poses.
        move->_moveTransform = body;

        // Off to the side, so its own zones never cross the sight from the camera.
        SceneObject& playerObject = world->CreateObject("Player");
        playerObject.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
        playerObject.AddComponent<Rigidbody>().SetKinematic(true);
        // The drift node lies between player and torso, so the drift is a local offset that stance
        // moves of the player leave unchanged, while the hit zone follows both.
        drift = &world->CreateObject("Drift", &playerObject);
        SceneObject& torsoObject = world->CreateObject("Torso", drift);
        torsoObject.AddComponent<Rigidbody>().SetKinematic(true);
        torsoObject.AddComponent<SphereCollider>(0.4f);
        torso = &torsoObject.AddComponent<freefall::Hitbox>();
        hitboxes = &playerObject.AddComponent<freefall::Hitboxes>();
        gun = &world->CreateObject("Gun", &playerObject).AddComponent<freefall::Shoot>();

        player = &playerObject.AddComponent<Player>();
        player->_aim = aim;
        player->_shoot = gun;
        player->_hitboxes = hitboxes;
        player->_moveNoiseTransform = drift;
        player->_moveNoiseDurationBounds = driftBounds;
        player->_moveNoiseFactor = driftFactor;
        player->_shootTransformRef = shootPose;
        player->_freefallTransformRef = fallPose;
        player->OnDeath.Add([this] { ++deaths; });
        // Player and gun refer to each other, so this link has to wait until both exist.
        gun->_player = player;
        world->StepFixed(1);
    }

    Vector3 DriftOffset() const { return drift->GetTransform().LocalPosition(); }
};

TEST(PlayerTest, EachStateSwitchesSteeringReticleAndObstacleHits) {
    struct Case {
        State state;
        bool steering;
        bool aiming;
        bool obstaclesHit;
        // Every case builds a new fixture inside the loop, so the table names the member to read
        // rather than an object. Null means that no pose is checked.
        SceneObject* PlayerFixture::*pose;
    };
    const std::vector<Case> cases = {
        {State::FreeFall, true, false, true, &PlayerFixture::fallPose},
        {State::Aiming, false, true, false, &PlayerFixture::shootPose},
        {State::LookUp, false, false, false, &PlayerFixture::shootPose},
        {State::LookDown, false, false, false, &PlayerFixture::fallPose},
        {State::Parachute, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        PlayerFixture f;
        EXPECT_TRUE(f.hitboxes->IsEnabled());
        EXPECT_TRUE(f.hitboxes->IgnoreObstacles()) << "obstacles count only in free fall";
        // From free fall with steering on, as a level runs.
        f.player->SetState(State::FreeFall);
        // Outlasts the 0.5 s stance move, so steering is really on and the cases that expect it
        // off prove that it was switched off.
        f.Steps(0.6);
        ASSERT_TRUE(f.move->IsEnabled());
        // Setting the current state again is ignored, so the free fall case has to leave it first
        // to make a real change.
        if (c.state == State::FreeFall) f.player->SetState(State::LookDown);
        f.player->SetState(c.state);
        EXPECT_EQ(f.player->State(), c.state);
        f.Steps(0.6);
        EXPECT_EQ(f.move->IsEnabled(), c.steering);
        EXPECT_EQ(f.aim->IsEnabled(), c.aiming);
        EXPECT_EQ(f.player->IsMoveNoising(), c.aiming);
        EXPECT_EQ(f.hitboxes->IgnoreObstacles(), !c.obstaclesHit);
        if (c.pose != nullptr) {
            const Transform& pose = (f.*c.pose)->GetTransform();
            EXPECT_NEAR(Distance(f.player->GetTransform().Position(), pose.Position()), 0.0f, 1e-4f);
            EXPECT_NEAR(Angle(f.player->GetTransform().Rotation(), pose.Rotation()), 0.0f, 0.05f);
        }
    }
}

TEST(PlayerTest, SteeringComesBackOnlyAtTheEndOfTheMoveToFreeFallAndTheSameStateIsIgnored) {
    PlayerFixture f;
    f.player->SetState(State::LookDown);
    // A full second is well past the end of the stance move, so steering is off because of the
    // state and not because the move is unfinished.
    f.Steps(1.0);
    EXPECT_FALSE(f.move->IsEnabled()) << "looking down does not steer";

    f.player->SetState(State::FreeFall);
    f.Steps(0.3);
    EXPECT_TRUE(f.player->IsChangingStance());
    f.player->SetState(State::FreeFall);  // ignored: the move is not restarted
    // Now 0.45 s after the first call, and 0.55 s after the next step. A restarted move would not
    // end before 0.8 s, so the last checks would fail.
    f.Steps(0.15);
    EXPECT_FALSE(f.move->IsEnabled());
    f.Steps(0.1);
    EXPECT_TRUE(f.move->IsEnabled()) << "0.5 s after the first call";
    EXPECT_FALSE(f.player->IsChangingStance());
}

TEST(PlayerTest, TheStanceMoveFollowsAPoseThatMoves) {
    PlayerFixture f;
    f.player->SetState(State::LookUp);
    f.Steps(0.25);
    const Vector3 halfway = f.player->GetTransform().Position();
    // Half the time has passed on the way from height 0 to 2. The wide limits only ask that the
    // move is under way, whatever its easing.
    EXPECT_GT(halfway.y, 0.1f);
    EXPECT_LT(halfway.y, 1.9f);
    // The pose jumps in mid-move and the player must still arrive on it at 0.55 s, so the goal has
    // to be read while the move runs, not copied at its start.
    f.shootPose->GetTransform().SetPosition({6.0f, 2.0f, 0.0f});
    f.Steps(0.3);
    EXPECT_NEAR(Distance(f.player->GetTransform().Position(), Vector3(6.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST(PlayerTest, DiesExactlyOnceWhateverTheHitsThatTakeItsHealth) {
    struct Case {
        const char* name;
        // With 100 health, the worn down case goes 100, 40, 0, and its last 30 strikes a player
        // who is already dead.
        std::vector<std::vector<float>> stepsOfHits;  // damages, grouped by physics step
    };
    const std::vector<Case> cases = {
        {"an obstacle plane", {{1000.0f}}},
        {"an enemy", {{100.0f}}},
        {"two hits in one step", {{100.0f, 100.0f}}},
        {"worn down, then hit again", {{60.0f}, {60.0f}, {30.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f;
        f.player->SetState(State::Aiming);
        // Shorter than the 0.5 s stance move, so death arrives while that move is still running.
        f.Steps(0.2);
        for (const std::vector<float>& step : c.stepsOfHits) {
            for (float damage : step) f.torso->Hit(HitData({0.0f, 0.0f, 0.0f}, damage, 10.0f));
            f.world->StepFixed(1);
        }
        EXPECT_EQ(f.deaths, 1);
        EXPECT_TRUE(f.player->IsDead());
        // Health stops at zero: 1000 damage does not leave -900.
        EXPECT_EQ(f.player->Health(), 0.0f);
        EXPECT_EQ(f.player->State(), State::Dead);
        EXPECT_FALSE(f.hitboxes->IsEnabled());
        EXPECT_FALSE(f.aim->IsEnabled());
        EXPECT_FALSE(f.player->GetComponent<Rigidbody>()->IsKinematic()) << "the body falls";
        // A second witness to a single death, independent of the event counter.
        EXPECT_EQ(f.haptics->Count(HapticPattern::Failure), 1u);
    }
}

TEST(PlayerTest, AnImmunePlayerTakesNoDamage) {
    PlayerFixture f;
    f.player->SetImmune(true);
    f.torso->Hit(HitData({0.0f, 0.0f, 0.0f}, 1000.0f, 100.0f));
    EXPECT_EQ(f.player->Health(), 100.0f);
    EXPECT_FALSE(f.player->IsDead());
    // The same zone now takes 40 off 100, which shows that immunity stopped the first hit and not
    // a broken path from zone to health.
    f.player->SetImmune(false);
    f.torso->Hit(HitData({0.0f, 0.0f, 0.0f}, 40.0f, 1.0f));
    EXPECT_EQ(f.player->Health(), 60.0f);
    EXPECT_EQ(f.deaths, 0);
}

TEST(PlayerTest, TheDriftStaysInsideItsFactorAndReturnsToRestOverTheLowerBound) {
    // Each axis has its own limit and z has none to use, so mixed-up axes would show. The lower
    // bound of 0.2 s sets the return time checked at the end.
    PlayerFixture f({0.2f, 0.4f}, {0.5f, 0.3f, 0.0f});
    f.player->SetState(State::Aiming);
    float largest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        f.world->StepFixed(1);
        const Vector3 offset = f.DriftOffset();
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.3f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, Magnitude(offset));
    }
    EXPECT_GT(largest, 0.05f) << "the body drifts while aiming";
    // Started by hand, so leaving the aim surely has a running gun to stop.
    f.gun->StartShooting();

    f.player->SetState(State::LookDown);
    EXPECT_FALSE(f.gun->IsShooting()) << "leaving the aim stops the gun";
    EXPECT_TRUE(f.player->IsMoveNoising()) << "still on its way back";
    f.Steps(0.1);
    EXPECT_TRUE(f.player->IsMoveNoising());
    // The checks fall at 0.1 s and 0.22 s, on either side of the 0.2 s return.
    f.Steps(0.12);
    EXPECT_FALSE(f.player->IsMoveNoising());
    EXPECT_EQ(f.DriftOffset(), Vector3(0.0f));
}

TEST(PlayerTest, DriftBoundsOfZeroStepOnceASegmentInsteadOfHanging) {
    // With both bounds at zero a segment is over as soon as it begins. The drift must still wait
    // for a physics step between segments, or it would loop without returning.
    PlayerFixture f({0.0f, 0.0f}, Vector3(0.5f));
    f.player->SetState(State::Aiming);
    Vector3 previous = f.DriftOffset();
    int moves = 0;
    for (int frame = 0; frame < 30; ++frame) {
        f.world->StepFixed(1);  // returns: no segment ends without a physics step
        if (f.DriftOffset() != previous) ++moves;
        previous = f.DriftOffset();
    }
    EXPECT_GT(moves, 10) << "a new target every physics step";
    f.player->SetState(State::LookUp);
    // The return lasts as long as the lower bound, here zero, so a single step brings the body to
    // rest.
    f.world->StepFixed(1);
    EXPECT_FALSE(f.player->IsMoveNoising());
    EXPECT_EQ(f.DriftOffset(), Vector3(0.0f));
}

TEST(PlayerTest, AimingAgainDuringTheDriftEndingKeepsTheNewDrift) {
    // Equal bounds take the chance out of the timing: the return to rest lasts exactly 0.5 s.
    PlayerFixture f({0.5f, 0.5f}, Vector3(0.5f));
    f.player->SetState(State::Aiming);
    f.Steps(1.0);
    f.player->SetState(State::LookUp);
    f.Steps(0.2);  // the ending has 0.3 s to go
    f.player->SetState(State::Aiming);
    // The old ending was due 0.3 s after aiming again. Had it survived, it would by now have
    // cleared the flag and put the body back at rest.
    f.Steps(0.6);
    EXPECT_TRUE(f.player->IsMoveNoising());
    const Vector3 at = f.DriftOffset();
    f.Steps(0.3);
    EXPECT_TRUE(f.player->IsMoveNoising());
    EXPECT_NE(f.DriftOffset(), at) << "still drifting after the old ending would have ended";
}

TEST(PlayerTest, AZeroDriftFactorKeepsTheDriftRunningWithoutMovingTheBody) {
    PlayerFixture f({0.1f, 0.2f}, Vector3(0.0f));
    f.player->SetState(State::Aiming);
    f.Steps(1.0);
    EXPECT_TRUE(f.player->IsMoveNoising());
    // Running and moving are separate: the flag stays set although every offset is scaled to zero.
    EXPECT_EQ(f.DriftOffset(), Vector3(0.0f));
}

TEST(PlayerTest, TargetsFromTheReticleMoveTheTargetAndStartTheGun) {
    PlayerFixture f;
    EXPECT_EQ(f.player->MidPosition(), f.player->GetTransform().Position() + Vector3(0.0f, 1.0f, 0.0f));
    f.player->SetState(State::Aiming);
    f.world->StepFixed(2);
    ASSERT_TRUE(f.aim->HasTarget());
    EXPECT_TRUE(f.gun->IsShooting());
    EXPECT_EQ(f.player->TargetTransform().Name(), "TargetTransform");
    EXPECT_EQ(f.player->TargetTransform().Parent(), &f.player->Owner());
    // The target hangs under the player and moves with the stance; each shot refreshes it.
    f.player->RefreshTarget();
    EXPECT_NEAR(Distance(f.player->TargetPoint(), f.aim->TargetPoint()), 0.0f, 1e-5f);
    // This matches the reticle exactly, while the point above passes through a transform under the
    // player and so needs room for rounding.
    EXPECT_EQ(f.player->AimTargetPosition(), f.aim->TargetPoint());

    // Drags the sight off the zone, so the reticle loses its target while the player is still in
    // the aiming state.
    f.Drag({1.8f, 0.0f, 0.0f});
    f.world->StepFixed(2);
    EXPECT_FALSE(f.gun->IsShooting()) << "a lost target stops the gun";
}

}  // namespace
