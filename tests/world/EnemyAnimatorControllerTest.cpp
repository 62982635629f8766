// The enemy's look: a living look reset on every activation (fall speed within its
// bounds, animator on, beard variant, living materials) and at death the dead look with
// the body handed to its ragdoll.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/RagdollFixture.h"
#include "world/EnemyAnimatorController.h"

using namespace engine;
using freefall::EnemyAnimatorController;

namespace {

// Members initialise in declaration order, and look comes last because Make() reads the animators,
// renderers and materials above it. Moving it up would hand the controller references to members
// that are not built yet.
class EnemyAnimatorControllerTest : public world_test::RagdollFixture {
protected:
    // Four separate materials, all default-made. The checks compare shared pointers, so they tell
    // the four apart by identity even though the contents are alike.
    std::shared_ptr<Material> living = std::make_shared<Material>();
    std::shared_ptr<Material> dead = std::make_shared<Material>();
    std::shared_ptr<Material> livingPack = std::make_shared<Material>();
    std::shared_ptr<Material> deadPack = std::make_shared<Material>();

    SceneObject& enemy = MakeCharacter("Enemy");
    Animator& body = enemy.AddComponent<Animator>();
    SceneObject& face = world.CreateObject("Face", &enemy);
    Animator& shapes = face.AddComponent<Animator>();
    MeshRenderer& skin = world.CreateObject("Skin", &enemy).AddComponent<MeshRenderer>();
    MeshRenderer& backpack = world.CreateObject("Backpack", &enemy).AddComponent<MeshRenderer>();
    EnemyAnimatorController& look = Make();

    // Registers the animator parameters before the controller is added, then fills in the fields
    // the scene would normally supply. The beard flag and the dead flag live on the face's
    // animator, while the fall speed lives on the body's.
    EnemyAnimatorController& Make() {
        body.AddFloat(EnemyAnimatorController::FALL_SPEED);
        shapes.AddBool(EnemyAnimatorController::HAS_BEARD);
        shapes.AddBool(EnemyAnimatorController::BS_DEAD);
        EnemyAnimatorController& controller = enemy.AddComponent<EnemyAnimatorController>();
        controller._animator = &body;
        controller._blendShapesAnimator = &shapes;
        controller._ragdollControl = &Control(enemy);
        controller._renderers = {&skin};
        controller._backpackRenderer = &backpack;
        controller._originalMat = living;
        controller._deadMat = dead;
        controller._originalBackpackMat = livingPack;
        controller._deadBackpackMat = deadPack;
        controller._fallSpeedBounds = {0.8f, 1.2f};
        controller._beard = true;
        return controller;
    }

    // The whole living look in one place, checked after the first activation and again after
    // reuse, so a second life is held to the same standard as the first. The fall speed is tested
    // as a range because it is drawn between the bounds set in Make(), 0.8 and 1.2.
    void ExpectLiving() {
        EXPECT_TRUE(body.Enabled());
        EXPECT_GE(body.GetFloat(EnemyAnimatorController::FALL_SPEED), 0.8f);
        EXPECT_LE(body.GetFloat(EnemyAnimatorController::FALL_SPEED), 1.2f);
        EXPECT_TRUE(shapes.GetBool(EnemyAnimatorController::HAS_BEARD));
        EXPECT_FALSE(shapes.GetBool(EnemyAnimatorController::BS_DEAD));
        EXPECT_EQ(skin.SharedMaterial(), living);
        EXPECT_EQ(backpack.SharedMaterial(), livingPack);
    }
};

TEST_F(EnemyAnimatorControllerTest, DeathSwapsToTheDeadLookAndLetsTheRagdollGoAndReuseRestoresTheLivingLook) {
    enemy.SetActive(true);
    world.StepFixed(1);
    ExpectLiving();
    // While the enemy lives its bones are kinematic, so physics does not move them. The same loop
    // after Death() expects the opposite, which is how the handover to the ragdoll is seen.
    for (const Ref<Rigidbody>& bone : Control(enemy)._rigidbodies) EXPECT_TRUE(bone->IsKinematic());

    look.Death(freefall::HitData(Hips(enemy).GetTransform().Position(), 100.0f, 2.0f));
    EXPECT_FALSE(body.Enabled());
    EXPECT_TRUE(shapes.GetBool(EnemyAnimatorController::BS_DEAD));
    EXPECT_EQ(skin.SharedMaterial(), dead);
    EXPECT_EQ(backpack.SharedMaterial(), deadPack);
    for (const Ref<Rigidbody>& bone : Control(enemy)._rigidbodies) EXPECT_FALSE(bone->IsKinematic());
    // A few fixed steps let the push reach the hips. Only a velocity above zero is asked for,
    // since its exact size depends on the joints and the solver.
    world.StepFixed(3);
    EXPECT_GT(SqrMagnitude(Hips(enemy).GetComponent<Rigidbody>()->Velocity()), 0.0f) << "pushed by the hit";

    // Handed back and out again, as the pool does with a corpse.
    enemy.SetActive(false);
    // The second activation has to undo everything Death() changed: animator off, dead flag set,
    // both materials swapped.
    enemy.SetActive(true);
    world.StepFixed(1);
    ExpectLiving();
}

TEST_F(EnemyAnimatorControllerTest, AnUnsetDeadMaterialLeavesTheRendererAsItIs) {
    // With no dead material to swap in, Death() must keep the current one. Assigning the null
    // would leave the skin without a material.
    look._deadMat = nullptr;
    look._deadBackpackMat = nullptr;
    // An empty renderer reference must be tolerated at activation and at death. The backpack then
    // receives neither of its materials, so it still has the null it was created with.
    look._backpackRenderer = Ref<Renderer>();
    enemy.SetActive(true);
    // A default hit is enough here, since what is checked is the materials and not the push.
    look.Death(freefall::HitData());
    EXPECT_EQ(skin.SharedMaterial(), living);
    EXPECT_EQ(backpack.SharedMaterial(), nullptr);
}

}  // namespace
