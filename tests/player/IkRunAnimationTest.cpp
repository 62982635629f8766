// The walking gait fed from a controller's move-speed fraction to the animator and the feet.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ik/BipedIK.h"
#include "engine/physics/LayerMask.h"
#include "player/IkFeetGrounded.h"
#include "player/IkRunAnimation.h"
#include "player/MoveSpeedSource.h"
#include "tests/LogCapture.h"
#include "tests/player/IkHelperFixture.h"

using namespace engine;
using freefall::IkFeetGrounded;
using freefall::IkRunAnimation;

namespace {

// Walks at whatever fraction of its top speed the test sets.
class FixtureWalker : public freefall::MoveSpeedSource {
public:
    float fraction = 0.0f;
    float MoveSpeedFraction() const override { return fraction; }
};

class IkRunAnimationTest : public ::testing::Test, public player_test::IkHelperRig {
protected:
    IkRunAnimationTest() {
        character.GetTransform().SetPosition({0.0f, 0.1f, 0.0f});  // feet 0.08 m above the floor
        Ground("floor", 0.0f, 0.0f, 0.1f);
        animator.AddFloat(IkRunAnimation::MOVE);
        biped.SetUpHumanoid(skeleton);
        feet = &character.AddComponent<IkFeetGrounded>();
        feet->_world = LayerMask::Of({WALKABLE});
        run = &character.AddComponent<IkRunAnimation>();
        run->_controller = &walker;
        run->_ikFeetGrounded = feet;
        // Standing, the feet search too close to find the floor; walking they reach it.
        run->_feetGroundedCurve = AnimationCurve::Linear(0.0f, 0.05f, 1.0f, 1.0f);
    }

    Animator& animator = character.AddComponent<Animator>();
    BipedIK& biped = character.AddComponent<BipedIK>();
    FixtureWalker& walker = character.AddComponent<FixtureWalker>();
    IkFeetGrounded* feet = nullptr;
    IkRunAnimation* run = nullptr;
};

TEST_F(IkRunAnimationTest, EveryPhysicsStepTheGaitFollowsTheMoveSpeed) {
    EXPECT_EQ(run->GetAnimator(), &animator);
    walker.fraction = 0.5f;
    StepPhysics(1);
    EXPECT_EQ(animator.GetFloat(IkRunAnimation::MOVE), 0.5f);
    EXPECT_NEAR(feet->RadiusFactor, 0.525f, 1e-6f);
    walker.fraction = 1.0f;
    EXPECT_EQ(animator.GetFloat(IkRunAnimation::MOVE), 0.5f);  // not before the next step
    StepPhysics(1);
    EXPECT_EQ(animator.GetFloat(IkRunAnimation::MOVE), 1.0f);
    EXPECT_NEAR(feet->RadiusFactor, 1.0f, 1e-6f);
}

TEST_F(IkRunAnimationTest, TheFeetFindTheFloorOnlyWithinTheRadiusTheGaitGives) {
    // (Until the first physics step the feet search their full radius.)
    StepSeconds(1.0);
    EXPECT_LT(feet->LeftFootWeight(), 0.01f);
    walker.fraction = 1.0f;
    StepSeconds(1.0);
    EXPECT_GT(feet->LeftFootWeight(), 0.5f);
    EXPECT_GT(feet->RightFootWeight(), 0.5f);
    EXPECT_NEAR(feet->LeftFootTarget()->GetTransform().Position().y, 0.1f, 1e-3f);
    walker.fraction = 0.0f;
    StepSeconds(1.0);
    EXPECT_LT(feet->LeftFootWeight(), 0.5f);
}

TEST(IkRunAnimationAlone, WithoutAControllerItIsReportedOnce) {
    World world{WorldOptions{.fixedDeltaTime = 1.0 / 60.0, .headless = true}};
    LogCapture log;
    SceneObject& walker = world.CreateObject("Walker");
    walker.AddComponent<Animator>().AddFloat(IkRunAnimation::MOVE);
    auto& run = walker.AddComponent<IkRunAnimation>();
    world.StepFixed(30);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("'Walker'"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("controller"), std::string::npos);
    EXPECT_EQ(run.GetAnimator()->GetFloat(IkRunAnimation::MOVE), 0.0f);
}

}  // namespace
