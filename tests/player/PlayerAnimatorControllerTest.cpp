// The player's front to its looks on a standard humanoid: the animator parameters it
// sets, the aim and look rigs it points and releases, and death handing the body from
// the animators to the ragdoll.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ik/AimIK.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/IkAimAt.h"
#include "player/IkLookAt.h"
#include "player/PlayerAnimatorController.h"
#include "tests/player/IkHelperFixture.h"
#include "world/RagdollControl.h"

using namespace engine;
using freefall::PlayerAnimatorController;

namespace {

// Drives the controller through its public calls and reads the outcome back from the components
// wired to it: parameters on three animators, the state of the two IK helpers and the kinematic
// flag of the hips. Each test builds its own rig, whose constructor adds solvers and ragdoll ahead
// of the controller, hands over the references and then steps the world so everything has run
// before the first call. Effects that need time are read only after further steps.
struct LooksRig : player_test::IkHelperRig {
    Animator& body = character.AddComponent<Animator>();
    Animator& pistol = world.CreateObject("Pistol", &Bone(HumanoidBone::RightHand)).AddComponent<Animator>();
    Animator& parachute = world.CreateObject("Parachute", &character).AddComponent<Animator>();
    Rigidbody* hips = nullptr;
    freefall::IkAimAt* aim = nullptr;
    freefall::IkLookAt* look = nullptr;
    PlayerAnimatorController* looks = nullptr;

    LooksRig() {
        // One Shoot() call sets the trigger on body and pistol alike, so both must declare it.
        body.AddBool(PlayerAnimatorController::AIMING);
        body.AddTrigger(PlayerAnimatorController::SHOOT);
        pistol.AddTrigger(PlayerAnimatorController::SHOOT);
        parachute.AddTrigger(PlayerAnimatorController::PARACHUTE_ON);

        AimIK& solver = character.AddComponent<AimIK>();
        solver.bones = {{&Bone(HumanoidBone::RightUpperArm), 1.0f}};
        solver.aimTransform = &Bone(HumanoidBone::RightHand);
        solver.axis = Vec3::Right;
        aim = &character.AddComponent<freefall::IkAimAt>();
        aim->_aimIK = &solver;
        character.AddComponent<LookAtIK>().SetUpHumanoid(skeleton);
        look = &character.AddComponent<freefall::IkLookAt>();

        SceneObject& hipsBone = Bone(HumanoidBone::Hips);
        hips = &hipsBone.AddComponent<Rigidbody>();
        hipsBone.AddComponent<SphereCollider>(0.15f);
        auto& ragdoll = character.AddComponent<freefall::RagdollControl>();
        // The hips are the ragdoll's one body, so the death test can judge the handover by them
        // alone.
        ragdoll._rigidbodies = {Ref<Rigidbody>(*hips)};

        looks = &character.AddComponent<PlayerAnimatorController>();
        looks->_pistolAnimator = pistol;
        looks->_parachuteAnimator = parachute;
        looks->_ragdollControl = ragdoll;
        // Nothing above makes the hips kinematic, yet the death test requires it by the time this
        // constructor returns.
        StepFrames(2);
    }
};

TEST(PlayerAnimatorControllerTest, SetsTheAnimatorParametersOfAimingShotsAndParachute) {
    LooksRig rig;
    EXPECT_EQ(rig.looks->BodyAnimator(), &rig.body);
    rig.looks->SetAiming(true);
    // The literal names here and below pin the text behind the constants: changing a constant's
    // value fails the test although the rig declares its parameters through it.
    EXPECT_TRUE(rig.body.GetBool("Aiming"));
    rig.looks->SetAiming(false);
    EXPECT_FALSE(rig.body.GetBool("Aiming"));

    rig.looks->Shoot();
    // Each animator holds its own trigger, so consuming the body's leaves the pistol's set for the
    // next check.
    EXPECT_TRUE(rig.body.ConsumeTrigger("Shoot"));
    EXPECT_TRUE(rig.pistol.ConsumeTrigger("Shoot"));
    EXPECT_FALSE(rig.parachute.IsTriggerSet("On"));
    rig.looks->OpenParachute();
    EXPECT_TRUE(rig.parachute.IsTriggerSet("On"));
}

TEST(PlayerAnimatorControllerTest, AimsTheArmAndHeadAtATargetAndLetsThemGo) {
    LooksRig rig;
    SceneObject& reticle = rig.Target("Reticle", {0.5f, 1.6f, 4.0f});
    rig.looks->AimAt(&reticle);
    EXPECT_TRUE(rig.aim->IsAiming());
    EXPECT_TRUE(rig.look->IsEnabled());
    EXPECT_FALSE(rig.look->Refresh) << "the head keeps to the reticle";
    rig.StepSeconds(1.5);
    EXPECT_EQ(rig.look->Solver()->target.Get(), &reticle);

    rig.looks->StopAimAt();
    // The look helper is off and its watch list empty at once, while the solver's target and the
    // arm are checked only after 1.5 s.
    EXPECT_FALSE(rig.look->IsEnabled());
    EXPECT_TRUE(rig.look->WatchTargets().empty());
    rig.StepSeconds(1.5);
    EXPECT_NE(rig.look->Solver()->target.Get(), &reticle);
    EXPECT_FALSE(rig.aim->IsAiming()) << "the arm has let go after its fade-out";
}

TEST(PlayerAnimatorControllerTest, DeathHandsTheBodyFromTheAnimatorsToTheRagdoll) {
    LooksRig rig;
    // Without this the later check for a non-kinematic body could pass with no handover at all.
    ASSERT_TRUE(rig.hips->IsKinematic()) << "frozen while alive";
    rig.looks->Death(freefall::HitData({0.0f, 1.0f, 0.5f}, 100.0f, 50.0f));
    EXPECT_FALSE(rig.body.Enabled());
    EXPECT_FALSE(rig.pistol.Enabled());
    EXPECT_TRUE(rig.parachute.Enabled());
    EXPECT_FALSE(rig.hips->IsKinematic());
    rig.StepFrames(3);
    EXPECT_GT(Magnitude(rig.hips->Velocity()), 0.0f) << "pushed by the killing hit";
}

}  // namespace
