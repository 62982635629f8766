// The IK pass: solvers start each frame from the animated pose, run body, head, then
// arms, bind their own bones in copies, and report set-up problems once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ik/IkSystem.h"
#include "engine/ik/LookAtIK.h"
#include "tests/LogCapture.h"
#include "tests/engine/ik/IkTestRig.h"

using namespace engine;

namespace {

// Stands in for an animator: writes the upper arm's local rotation every frame.
class ArmPoser : public Component {
public:
    // Must be set before the first step, as OnUpdate uses it without a check.
    Ref<SceneObject> bone;
    Quaternion rotation = Euler(0.0f, 0.0f, -30.0f);

protected:
    // Runs before the IK pass of the same step, so it overwrites the last solve and the solver
    // starts from this rotation.
    void OnUpdate() override { bone->GetTransform().SetLocalRotation(rotation); }
};

void ExpectPosesNear(const std::vector<Matrix4>& actual, const std::vector<Matrix4>& expected) {
    // Guards the indexing below. A failed ASSERT leaves only this helper; the calling test carries
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t bone = 0; bone < actual.size(); ++bone) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(actual[bone][column][row], expected[bone][column][row], 1e-4f) << "bone " << bone;
            }
        }
    }
}

TEST(IkSystemTest, UnanimatedBonesRestartFromThePoseReadBeforeTheFirstSolve) {
    iktest::Rig rig;
    const std::vector<Matrix4> animated = rig.LocalPose();
    SceneObject& target = rig.Target({0.9f, 1.9f, 0.6f});
    AimIK& aim = rig.AddArmAim(&target);
    auto& look = rig.character.AddComponent<LookAtIK>();
    look.SetUpHumanoid(rig.skeleton);
    look.target = &target;
    // Half weight makes creeping visible. At full weight the first frame already reaches the
    // target, and building on it would look the same.
    aim.SetIKPositionWeight(0.5f);
    look.SetIKPositionWeight(0.5f);

    rig.world.StepFixed();
    const std::vector<Matrix4> firstFrame = rig.LocalPose();
    // Building on last frame's result would creep on towards the target.
    rig.world.StepFixed(10);
    // If each frame halved what was left, 11 frames would leave about 1/2048 of the turn, far from
    // the first frame's half.
    ExpectPosesNear(rig.LocalPose(), firstFrame);

    // Nothing animates these bones, so only the pose saved before the first solve can bring them
    // back.
    aim.SetIKPositionWeight(0.0f);
    look.SetIKPositionWeight(0.0f);
    rig.world.StepFixed();
    ExpectPosesNear(rig.LocalPose(), animated);
}

TEST(IkSystemTest, StartsFromThePoseTheAnimationWroteThisFrame) {
    iktest::Rig rig;
    auto& poser = rig.character.AddComponent<ArmPoser>();
    poser.bone = &rig.Bone(HumanoidBone::RightUpperArm);
    SceneObject& target = rig.Target({0.9f, 1.9f, 0.6f});
    AimIK& aim = rig.AddArmAim(&target);
    aim.SetIKPositionWeight(0.5f);

    rig.world.StepFixed();
    // The result of half weight applied to the poser's -30 degrees. Three more steps with the same
    // input must give the same rotation.
    const Quaternion halfFromFirstPose = rig.BoneTransform(HumanoidBone::RightUpperArm).LocalRotation();
    rig.world.StepFixed(3);
    EXPECT_LT(Angle(rig.BoneTransform(HumanoidBone::RightUpperArm).LocalRotation(), halfFromFirstPose),
              0.01f);

    // A new animated pose is picked up at once, and weight 0 leaves it exactly as written.
    poser.rotation = Euler(0.0f, 0.0f, -60.0f);
    rig.world.StepFixed();
    // The arm has to move with the new animated pose; a solver still starting from the saved first
    // pose would stay where it was.
    EXPECT_GT(Angle(rig.BoneTransform(HumanoidBone::RightUpperArm).LocalRotation(), halfFromFirstPose), 1.0f);
    aim.SetIKPositionWeight(0.0f);
    rig.world.StepFixed();
    // Exact, because at weight 0 the solver must not write to the bone at all, or at least not
    // alter the value.
    EXPECT_EQ(rig.BoneTransform(HumanoidBone::RightUpperArm).LocalRotation(), poser.rotation);
}

// The right arm swinging forward and back over a second.
std::shared_ptr<const AnimatorController> ArmSwing() {
    auto clip = std::make_shared<AnimationClip>("swing");
    const std::string& arm = HumanoidSkeleton::Path(HumanoidBone::RightUpperArm);
    // The first and last keys are equal, so the swing ends where it began; the middle key turns
    // the arm 70 degrees about y.
    clip->AddEulerKey(arm, 0.0f, {0.0f, 0.0f, -20.0f})
        .AddEulerKey(arm, 0.5f, {0.0f, -70.0f, -20.0f})
        .AddEulerKey(arm, 1.0f, {0.0f, 0.0f, -20.0f});
    auto controller = std::make_shared<AnimatorController>("swing");
    controller->BaseLayer().AddState("Swing", clip);
    return controller;
}

TEST(IkSystemTest, BendsThePoseTheAnimatorPlaysEachFrame) {
    iktest::Rig aiming;
    // The reference: the same swing with no solver, stepped in lockstep, so its pose is what the
    // aiming rig's animation wrote in that frame.
    iktest::Rig animatedOnly;
    aiming.character.AddComponent<Animator>().SetController(ArmSwing());
    animatedOnly.character.AddComponent<Animator>().SetController(ArmSwing());
    const Vector3 goal{0.6f, 1.0f, 1.2f};
    AimIK& aim = aiming.AddArmAim(&aiming.Target(goal));
    for (int frame = 0; frame < 20; ++frame) {
        // Off in frames 4, 9, 14 and 19, and full otherwise. Each off frame follows a full solve,
        // so anything left over from that solve would show in the exact comparison.
        aim.SetIKPositionWeight(frame % 5 == 4 ? 0.0f : 1.0f);
        aiming.world.StepFixed();
        animatedOnly.world.StepFixed();
        if (aim.IKPositionWeight() == 0.0f) {
            EXPECT_EQ(aiming.LocalPose(), animatedOnly.LocalPose()) << "frame " << frame;
        } else {
            EXPECT_LT(Angle(aim.AimDirection(), goal - aim.AimPosition()), 0.5f) << "frame " << frame;
        }
    }
}

TEST(IkSystemTest, ArmsAimAfterTheLookAtBentTheSpineWhateverTheOrderOfAdding) {
    iktest::Rig rig;
    SceneObject& target = rig.Target({1.2f, 1.8f, 1.5f});
    AimIK& aim = rig.AddArmAim(&target);  // added first, still runs last
    auto& look = rig.character.AddComponent<LookAtIK>();
    look.SetUpHumanoid(rig.skeleton);
    look.target = &target;
    // A strong bend of the spine carries the shoulder and hand along. An arm solved before it
    // would be turned off the target again.
    look.SetBodyWeight(1.0f);

    rig.world.StepFixed();
    // Makes sure the spine did bend; without that, the aim check below would pass in either order.
    EXPECT_GT(Angle(rig.BoneTransform(HumanoidBone::Chest).LocalRotation(), IDENTITY_ROTATION), 1.0f);
    EXPECT_LT(Angle(aim.AimDirection(), target.GetTransform().Position() - aim.AimPosition()), 0.5f);
}

TEST(IkSystemTest, ACopiedCharacterBendsItsOwnBones) {
    iktest::Rig rig;
    SceneObject& character = rig.world.CreateTemplate("soldier");
    // Built on the template, so these bones belong to the template and not to the copy made below.
    const HumanoidSkeleton skeleton = HumanoidSkeleton::Build(rig.world, character);
    auto& aim = character.AddComponent<AimIK>();
    // Leaves out the lower arm, so a chain may skip a bone of the limb.
    aim.bones = {{skeleton.Bone(HumanoidBone::RightUpperArm), 0.5f},
                 {skeleton.Bone(HumanoidBone::RightHand), 1.0f}};
    aim.aimTransform = skeleton.Bone(HumanoidBone::RightHand);
    aim.axis = Vec3::Right;
    // The target lies outside the copied hierarchy. The copy has to keep aiming at this object
    // while its bone references move to its own skeleton.
    SceneObject& target = rig.Target({1.0f, 2.5f, 1.0f});
    aim.target = &target;

    SceneObject* copy = rig.world.Instantiate(character);
    rig.world.StepFixed();
    const auto* copiedAim = copy->GetComponent<AimIK>();
    ASSERT_NE(copiedAim, nullptr);
    EXPECT_TRUE(copiedAim->IsBound());
    EXPECT_LT(Angle(copiedAim->AimDirection(), target.GetTransform().Position() - copiedAim->AimPosition()),
              0.5f);
    // A copy still holding the template's bones would have bent this arm instead of its own.
    EXPECT_EQ(skeleton.Bone(HumanoidBone::RightUpperArm)->GetTransform().LocalRotation(), IDENTITY_ROTATION);
}

TEST(IkSystemTest, ASetUpProblemIsReportedOnceAndNothingMoves) {
    iktest::Rig rig;
    LogCapture log;
    SceneObject& target = rig.Target({0.9f, 1.9f, 0.6f});
    AimIK& aim = rig.AddArmAim(&target);
    // Cleared before the first step, so the solver never gets to bind with a complete set-up.
    aim.aimTransform = nullptr;
    const std::vector<Matrix4> animated = rig.LocalPose();
    // Three frames with the same problem may add only one warning.
    rig.world.StepFixed(3);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("no aim transform"), std::string::npos);
    EXPECT_EQ(rig.LocalPose(), animated);

    // Fixed and set up again, it works; a bone destroyed later stops it without a crash.
    aim.aimTransform = &rig.Bone(HumanoidBone::RightHand);
    // Comes after the field is filled in, so the set-up it starts afresh finds the hand.
    aim.Rebind();
    rig.world.StepFixed();
    EXPECT_TRUE(aim.IsBound());
    // Removes a bone from the middle of a chain that is already bound, so the solver has to notice
    // the loss while running.
    rig.world.Destroy(rig.Bone(HumanoidBone::RightLowerArm));
    rig.world.StepFixed(3);
    EXPECT_FALSE(aim.IsBound());
    // One warning for the absent aim transform and one for the destroyed bone, although three
    // frames ran after the loss.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST(IkSystemTest, DisabledSolversLeaveThePass) {
    iktest::Rig rig;
    AimIK& aim = rig.AddArmAim(nullptr);
    // Neither solver is ready to work: this one has no bones and the aim has no target. Both still
    // count, so the count follows being enabled and not being bound.
    rig.character.AddComponent<LookAtIK>();
    IkSystem* system = rig.world.GetSystem<IkSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->SolverCount(), 2u);
    aim.SetEnabled(false);
    EXPECT_EQ(system->SolverCount(), 1u);
    // The look solver is still enabled itself; switching off the object that carries it must take
    // it out too.
    rig.character.SetActive(false);
    EXPECT_EQ(system->SolverCount(), 0u);
}

}  // namespace
