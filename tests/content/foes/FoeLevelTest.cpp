// The foes among the sky's and the player's parts: a wave crosses the Shoot view and
// drops its enemies where that view sees them; obstacle planes rise into the Fall view.
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "camera/CameraOperator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/FreeFallObstacle.h"
#include "game/FreeFallingPhase.h"
#include "game/ShootPhase.h"
#include "player/Player.h"
#include "tests/content/foes/FoeLevel.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

using namespace engine;

namespace {

// Each test gets a fresh headless level, turns its camera to a named view, starts a wave or an
// obstacle phase and samples positions through that camera while it steps the world. Nothing is
// drawn: being in sight here means projecting into the viewport.
class FoeLevelTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the level is already built when the portrait
    // size is set, but no frame has been stepped yet.
    FoeLevelTest() { Screen::SetSize(540, 960); }
    ~FoeLevelTest() override {
        world.reset();
        Screen::Reset();
    }

    // The name must exist in the rig, as the looked-up view is dereferenced unchecked. The two
    // steps after the switch give the camera time on the new view before a test measures through
    // it.
    void View(const char* name) {
        // After the rig's first frame, which puts it at its start view.
        world->StepFixed(2);
        parts.cameraOperator->ApplyView(*parts.cameraOperator->GetView(name));
        world->StepFixed(2);
    }
    // Checks a single point, not a body's extent or whether something hides it. The depth test
    // comes first because a point behind the camera can also project into the 0 to 1 range.
    bool InView(const Vector3& point) const {
        const Vector3 at = parts.camera->WorldToViewportPoint(point);
        return at.z > 0.0f && at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f;
    }
    // Adding 0.5 rounds to the nearest step, so a product just under a whole number does not lose
    // one: 0.25 s gives 15 steps. The 60 must match the world's fixedDeltaTime below.
    void StepSeconds(double seconds) { world->StepFixed(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Must stay declared above parts, whose initialiser dereferences it. The fixed seed makes the
    // random turns repeat from run to run.
    std::unique_ptr<World> world =
        std::make_unique<World>(WorldOptions{.seed = 21, .fixedDeltaTime = 1.0 / 60.0, .headless = true});
    freefall::LevelParts parts = foes_test::BuildFoeLevel(*world);
};

TEST_F(FoeLevelTest, EveryWaveCrossesTheShootViewAndDropsItsEnemiesInSight) {
    LogCapture log;
    ASSERT_NE(parts.jettison, nullptr);
    ASSERT_NE(parts.camera, nullptr);
    View("Shoot");
    // The wave turns its path by a random angle: several waves cover the turns.
    for (int wave = 0; wave < 6; ++wave) {
        SCOPED_TRACE(wave);
        auto phase = std::make_shared<freefall::ShootPhase>();
        phase->SetElements(std::vector<freefall::ShootPhase::ShootPhaseElement>(3));
        phase->Duration = 12.0f;
        parts.jettison->RemoveAllCorpses();
        // Index of this wave's first enemy, so the checks below skip whatever the list already
        // held.
        const size_t before = parts.jettison->CurrentEnemies().size();
        parts.jettison->Play(phase);
        StepSeconds(1.2);
        int seen = 0;
        // Twelve samples from 1.2 s to 3.95 s after Play. The enemies are looked at once the loop
        // ends, at 4.2 s.
        for (int step = 0; step < 12; ++step) {
            seen += InView(parts.jettison->_plane->GetTransform().Position()) ? 1 : 0;
            StepSeconds(0.25);
        }
        EXPECT_GE(seen, 4) << "the plane is in sight for a good part of its flight";
        const std::vector<Ref<freefall::Enemy>>& enemies = parts.jettison->CurrentEnemies();
        ASSERT_EQ(enemies.size(), before + 3);
        for (size_t i = before; i < enemies.size(); ++i) EXPECT_TRUE(InView(enemies[i]->MidPosition()));
        // They come down at the player: the first reaches it before the phase is over.
        const float start = Distance(enemies[before]->MidPosition(), parts.player->MidPosition());
        // Treats the x of the force bounds as a speed and estimates the travel time instead of
        // waiting for it: 60 units at 6 would be 10 s, inside the 12 s phase.
        EXPECT_LT(start / enemies[before]->_gravityForceBounds.x, phase->Duration);
        for (size_t i = before; i < enemies.size(); ++i) enemies[i]->ForceDestruction();
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(FoeLevelTest, ObstaclePlanesRiseIntoTheFallViewAtThePlayersHeight) {
    View("Fall");
    using Type = freefall::FreeFallingPhase::FreeFallingPhaseElement::EObstacleType;
    std::vector<freefall::FreeFallingPhase::FreeFallingPhaseElement> elements(1);
    auto obstacle = std::make_shared<freefall::FreeFallObstacle>();
    obstacle->SetType(Type::Military);
    obstacle->SetPosition({2.0f, 0.0f, 0.0f});
    elements[0]._freeFallObstacle = obstacle;
    auto phase = std::make_shared<freefall::FreeFallingPhase>();
    phase->SetElements(elements);
    parts.obstacles->SetSettings(phase);
    parts.obstacles->Play(0.5f);
    StepSeconds(0.6);
    ASSERT_EQ(parts.obstacles->CurrentPlanes().size(), 1u);
    const freefall::ObstaclePlane& plane = *parts.obstacles->CurrentPlanes()[0];
    float lowest = 1e9f, highest = -1e9f;
    // Stays false if the sampled step below never falls within the 28 rounds, so the last
    // expectation fails rather than passing unchecked.
    bool seenAtItsSpot = false;
    for (int step = 0; step < 28; ++step) {
        StepSeconds(0.1);
        const Vector3 at = plane.GetTransform().Position();
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        // Nearly grown and nearly at its spot: where the player must see it coming.
        if (step == static_cast<int>(plane._scaleInTime * 10.0f) - 2) {
            EXPECT_GT(plane._scaleTransform->GetTransform().LocalScale().x, 1.2f);
            seenAtItsSpot = InView(at);
        }
    }
    const float player = parts.player->GetTransform().Position().y;
    EXPECT_LT(lowest, player - 3.0f) << "it comes from below";
    EXPECT_GT(highest, player) << "and sweeps up past the player";
    EXPECT_TRUE(seenAtItsSpot) << "in sight of the fall view";
}

}  // namespace
