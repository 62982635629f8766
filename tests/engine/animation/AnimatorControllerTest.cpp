/*
 * Builds small state graphs, hands them to an animator, steps fixed frames and reads back the
 * state name, the fade and the hips yaw. Each state's clip turns only the hips, mostly holding one
 * fixed yaw, so a single angle shows which state or mix of states is on screen. Every graph is
 * complete before SetController, which also declares its parameters on the animator; values and
 * triggers are set after that and take effect on the next step. The expected numbers rest on 60
 * frames a second, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include "AnimationTestRig.h"
#include "LogCapture.h"
#include "engine/animation/AnimatorController.h"

namespace {

using engine::AnimatorController;
using engine::ConditionMode;
using engine::HumanoidBone;
using engine::HumanoidSkeleton;

const std::string& HipsPath() {
    return HumanoidSkeleton::Path(HumanoidBone::Hips);
}

// Each test gets a fresh rig and an empty controller; the test fills the base layer and then
// attaches the controller itself.
class AnimatorControllerTest : public ::testing::Test {
protected:
    AnimationTestRig rig;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("test");
    // Refers into the controller, so it must be declared after it: members are initialised in
    // declaration order.
    engine::AnimatorLayer& base = controller->BaseLayer();

    // Yaw in degrees. Half a turn may read as 180 or -180, so a test at that angle compares the
    // absolute value.
    float HipsYaw() const { return YawOf(rig.BoneTransform(HumanoidBone::Hips)); }
};

// Every row builds its own rig and graph, so a parameter or state left by one row cannot decide
// the next. The graph is Idle at yaw 0 and Moved at yaw 90, joined by one conditional transition.
TEST_F(AnimatorControllerTest, ConditionsOnEachParameterTypeGateTheTransition) {
    struct Case {
        const char* label;
        engine::AnimatorParameterType type;
        ConditionMode mode;
        // Held as a float for every type; the bool and trigger rows leave it at 0.
        float threshold;
        float value;  // set before the frame; bools: non-zero is true
        bool fires;
    };
    using Type = engine::AnimatorParameterType;
    // The pairs with equal value and threshold pin down the comparisons: 3 against 3 holds for
    // Equals but not for Greater. The last row has 1 equal to 1 and still must not fire, because a
    // float parameter does not take Equals.
    const Case cases[] = {
        {"bool true holds", Type::Bool, ConditionMode::IsTrue, 0, 1, true},
        {"bool true fails", Type::Bool, ConditionMode::IsTrue, 0, 0, false},
        {"bool false holds", Type::Bool, ConditionMode::IsFalse, 0, 0, true},
        {"int equals", Type::Integer, ConditionMode::Equals, 3, 3, true},
        {"int equals fails", Type::Integer, ConditionMode::Equals, 3, 4, false},
        {"int not equals", Type::Integer, ConditionMode::NotEquals, 3, 4, true},
        {"int greater", Type::Integer, ConditionMode::Greater, 3, 4, true},
        {"int greater is strict", Type::Integer, ConditionMode::Greater, 3, 3, false},
        {"int less", Type::Integer, ConditionMode::Less, 3, 2, true},
        {"float greater", Type::Float, ConditionMode::Greater, 0.5f, 0.75f, true},
        {"float less fails", Type::Float, ConditionMode::Less, 0.5f, 0.75f, false},
        {"trigger set", Type::Trigger, ConditionMode::Triggered, 0, 1, true},
        {"trigger unset", Type::Trigger, ConditionMode::Triggered, 0, 0, false},
        {"mode that does not fit the type never holds", Type::Float, ConditionMode::Equals, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AnimationTestRig local;
        auto graph = std::make_shared<AnimatorController>("conditions");
        switch (c.type) {
            case Type::Bool:
                graph->AddBool("p");
                break;
            case Type::Integer:
                graph->AddInteger("p");
                break;
            case Type::Float:
                graph->AddFloat("p");
                break;
            case Type::Trigger:
                graph->AddTrigger("p");
                break;
        }
        auto& layer = graph->BaseLayer();
        const int idle = layer.AddState("Idle", HoldClip(HipsPath(), 0.0f));
        const int moved = layer.AddState("Moved", HoldClip(HipsPath(), 90.0f));
        // With a fade of 0 s the change completes in the frame that fires it, so one step is
        // enough to see both the new name and the full 90 degrees.
        layer.AddTransition(idle, moved, 0.0f).When("p", c.mode, c.threshold);
        LogCapture log;  // the mismatched mode warns
        // This declares "p" on the animator, so the setters below have to come after it.
        local.animator.SetController(graph);
        switch (c.type) {
            case Type::Bool:
                local.animator.SetBool("p", c.value != 0.0f);
                break;
            case Type::Integer:
                local.animator.SetInteger("p", static_cast<int>(c.value));
                break;
            case Type::Float:
                local.animator.SetFloat("p", c.value);
                break;
            case Type::Trigger:
                // The unset case is made by not calling at all, since SetTrigger takes no value.
                if (c.value != 0.0f) local.animator.SetTrigger("p");
                break;
        }
        local.world.StepFixed();
        // The name and the pose are both checked: a state change that did not reach the bones
        // would pass the first test and fail the second.
        EXPECT_EQ(local.animator.CurrentStateName(), c.fires ? "Moved" : "Idle");
        EXPECT_NEAR(YawOf(local.BoneTransform(HumanoidBone::Hips)), c.fires ? 90.0f : 0.0f, 0.01f);
    }
}

TEST_F(AnimatorControllerTest, TriggerIsConsumedByTheTransitionItFires) {
    controller->AddTrigger("Shoot");
    controller->AddTrigger("Unused");
    const int fall = base.AddState("Fall", HoldClip(HipsPath(), 0.0f));
    auto shot = HoldClip(HipsPath(), 45.0f);
    // The shot plays once and lasts 0.1 s, which is 6 frames.
    shot->SetWrapMode(engine::WrapMode::Once);
    shot->SetLength(0.1f);
    const int shoot = base.AddState("Shoot", shot);
    base.AddTransition(fall, shoot, 0.0f).When("Shoot", ConditionMode::Triggered);
    // This transition has no condition; exit time 1.0 alone sends the state back when the clip has
    // played through.
    base.AddTransition(shoot, fall, 0.0f).WithExitTime(1.0f);
    rig.animator.SetController(controller);

    rig.animator.SetTrigger("Shoot");
    rig.animator.SetTrigger("Unused");
    rig.world.StepFixed();
    EXPECT_EQ(rig.animator.CurrentStateName(), "Shoot");
    EXPECT_FALSE(rig.animator.IsTriggerSet("Shoot"));
    // A trigger no transition tested stays set for whoever reads it.
    EXPECT_TRUE(rig.animator.IsTriggerSet("Unused"));

    rig.world.StepFixed(7);  // past the end of the shot: back to falling, and it stays there
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
    // Half a second more in Fall shows that the trigger was really spent; if it were still set,
    // Shoot would start again.
    rig.world.StepFixed(30);
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
}

TEST_F(AnimatorControllerTest, ExitTimeWaitsForTheNormalisedTimeAndComesRoundEachLoop) {
    controller->AddBool("Go");
    // The clip lasts 1 s, so normalised time equals seconds here and 60 frames make one loop.
    const int fall = base.AddState("Fall", TurnClip(HipsPath(), 90.0f, 1.0f));
    const int idle = base.AddState("Idle", HoldClip(HipsPath(), 0.0f));
    // Both parts must hold in the same frame: Go is true and the playhead passes the half-way
    // point of a loop.
    base.AddTransition(fall, idle, 0.0f).When("Go", ConditionMode::IsTrue).WithExitTime(0.5f);
    rig.animator.SetController(controller);

    rig.world.StepFixed(24);  // 0.4 s
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
    EXPECT_NEAR(rig.animator.NormalizedTime(), 0.4f, 1e-3f);
    // Frame 36, time 0.6: the exit point was passed while Go was false, so that chance is lost.
    rig.world.StepFixed(12);  // past 0.5 with the condition still false
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
    rig.animator.SetBool("Go", true);
    // Go is true from here, but frames 37 to 56 do not cross 0.5, so nothing fires. An exit time
    // treated as "at least 0.5" would leave at once.
    rig.world.StepFixed(20);  // 0.93: the loop's exit point has gone by
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
    rig.world.StepFixed(30);  // 1.43: the next loop's has not come yet
    EXPECT_EQ(rig.animator.CurrentStateName(), "Fall");
    // Normalised time keeps counting across loops instead of wrapping to 0.
    EXPECT_GT(rig.animator.NormalizedTime(), 1.0f);
    // Frame 91 is at about 1.52, so these five frames cross 1.5, the exit point of the second
    // loop.
    rig.world.StepFixed(5);  // 1.52
    EXPECT_EQ(rig.animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorControllerTest, CrossFadeBlendsFromStartToEnd) {
    controller->AddBool("Aiming");
    const int fall = base.AddState("Fall", HoldClip(HipsPath(), 0.0f));
    const int aim = base.AddState("Aim", HoldClip(HipsPath(), 90.0f));
    base.AddTransition(fall, aim, 0.5f).When("Aiming", ConditionMode::IsTrue);
    rig.animator.SetController(controller);
    // One frame in Fall first, so the fade starts from a pose already shown.
    rig.world.StepFixed();
    rig.animator.SetBool("Aiming", true);

    struct Case {
        // Counted from the previous row, not from the start of the fade.
        int frames;  // stepped before the check
        bool inTransition;
        float weight;
        float yaw;
    };
    // The frame that fires the transition shows weight 0. After 15 more the weight is 15/30 and
    // the yaw 45; after 29 it is 29/30 and the yaw 87. The thirtieth ends the fade: the weight
    // reads 0 again and Aim is the current state at 90.
    for (const Case& c : {Case{1, true, 0.0f, 0.0f}, Case{15, true, 0.5f, 45.0f},
                          Case{14, true, 29.0f / 30.0f, 87.0f}, Case{1, false, 0.0f, 90.0f}}) {
        SCOPED_TRACE(c.weight);
        rig.world.StepFixed(c.frames);
        EXPECT_EQ(rig.animator.IsInTransition(), c.inTransition);
        EXPECT_NEAR(rig.animator.TransitionWeight(), c.weight, 1e-3f);
        EXPECT_NEAR(HipsYaw(), c.yaw, 0.05f);
    }
    EXPECT_EQ(rig.animator.CurrentStateName(), "Aim");
    EXPECT_TRUE(rig.animator.NextStateName().empty());
}

TEST_F(AnimatorControllerTest, AnyStateTransitionLeavesEveryStateButNotItselfAgain) {
    controller->AddTrigger("Die");
    controller->AddInteger("Pose");
    const int fall = base.AddState("Fall", HoldClip(HipsPath(), 0.0f));
    const int aim = base.AddState("Aim", HoldClip(HipsPath(), 90.0f));
    const int dead = base.AddState("Dead", HoldClip(HipsPath(), 180.0f));
    base.AddTransition(fall, aim, 0.0f).When("Pose", ConditionMode::Equals, 1.0f);
    base.AddAnyStateTransition(dead, 0.0f).When("Die", ConditionMode::Triggered);
    rig.animator.SetController(controller);
    // Pose stays 1 to the end of the test, but its transition leaves only Fall, so it cannot pull
    // the animator out of Dead.
    rig.animator.SetInteger("Pose", 1);
    rig.world.StepFixed();
    ASSERT_EQ(rig.animator.CurrentStateName(), "Aim");
    rig.world.StepFixed(10);
    rig.animator.SetTrigger("Die");
    rig.world.StepFixed();
    EXPECT_EQ(rig.animator.CurrentStateName(), "Dead");
    EXPECT_NEAR(std::abs(HipsYaw()), 180.0f, 0.05f);
    // Dying again while dead does not restart the state (the trigger waits unspent).
    rig.world.StepFixed(6);
    // A restart would put the time back near 0, below this value; carrying on makes it grow.
    const float before = rig.animator.NormalizedTime();
    rig.animator.SetTrigger("Die");
    rig.world.StepFixed();
    EXPECT_GT(rig.animator.NormalizedTime(), before);
    EXPECT_TRUE(rig.animator.IsTriggerSet("Die"));
}

TEST_F(AnimatorControllerTest, PlayAndCrossFadeFromCodeAndUnknownNamesWarn) {
    base.AddState("Fall", HoldClip(HipsPath(), 0.0f));
    base.AddState("Aim", HoldClip(HipsPath(), 90.0f));
    rig.animator.SetController(controller);
    rig.animator.Play("Aim");
    rig.world.StepFixed();
    EXPECT_NEAR(HipsYaw(), 90.0f, 0.05f);
    // The target is known as next state at once, before any frame is stepped.
    rig.animator.CrossFade("Fall", 0.2f);
    EXPECT_EQ(rig.animator.NextStateName(), "Fall");
    // A fade started from code advances on its first step, so 6 of 12 frames give weight 0.5 and a
    // yaw midway between 90 and 0. A fade fired by a transition spends its first frame at weight
    // 0.
    rig.world.StepFixed(6);  // 0.1 s of 0.2
    EXPECT_NEAR(HipsYaw(), 45.0f, 0.5f);

    LogCapture log;
    rig.animator.Play("Nowhere");
    // The last argument is the layer index, and this controller has only the base layer. Together
    // with the read of layer 5 below there are three bad calls but two warnings.
    rig.animator.CrossFade("Aim", 0.1f, 3);
    EXPECT_EQ(rig.animator.CurrentStateName(5), "");
    EXPECT_EQ(log.Warnings().size(), 2u);  // the bad layer warns once
    // Neither disturbed the fade under way.
    EXPECT_EQ(rig.animator.NextStateName(), "Fall");
    EXPECT_NEAR(rig.animator.TransitionWeight(), 0.5f, 1e-3f);
}

// The second fade must start from the blended pose at 45 degrees. Starting from either A or B
// would make the hips jump to 0 or 90.
TEST_F(AnimatorControllerTest, FadeInterruptedByAnotherStartsFromThePoseShownWithoutAJump) {
    base.AddState("A", HoldClip(HipsPath(), 0.0f));
    base.AddState("B", HoldClip(HipsPath(), 90.0f));
    base.AddState("C", HoldClip(HipsPath(), -45.0f));
    rig.animator.SetController(controller);
    rig.world.StepFixed();
    rig.animator.CrossFade("B", 0.5f);
    rig.world.StepFixed(15);
    ASSERT_NEAR(HipsYaw(), 45.0f, 0.5f);
    const float shown = HipsYaw();
    rig.animator.CrossFade("C", 0.5f);
    rig.world.StepFixed();
    // The way from the shown yaw to -45 is covered in 30 equal frames: from 45 that is 90 degrees,
    // 3 a frame, so about 42 after the first.
    EXPECT_NEAR(HipsYaw(), shown - (shown + 45.0f) / 30.0f, 0.2f);
    rig.world.StepFixed(14);
    // Fifteen of 30 frames are done, so the yaw is the mean of the shown yaw and -45, about 0.
    EXPECT_NEAR(HipsYaw(), (shown - 45.0f) / 2.0f, 0.5f);
    rig.world.StepFixed(15);
    EXPECT_FALSE(rig.animator.IsInTransition());
    EXPECT_EQ(rig.animator.CurrentStateName(), "C");
    EXPECT_NEAR(HipsYaw(), -45.0f, 0.05f);
}

TEST_F(AnimatorControllerTest, ControllerDeclaresItsParametersAndKeepsExistingOnes) {
    rig.animator.AddFloat("Speed", 2.0f);
    // Speed already exists on the animator with 2, so the controller's default of 5 is not
    // applied. Aiming and Pose are new and take their defaults.
    controller->AddFloat("Speed", 5.0f);
    controller->AddBool("Aiming", true);
    controller->AddInteger("Pose", 3);
    LogCapture log;
    rig.animator.SetController(controller);
    // A name shared by animator and controller is normal and stays silent, unlike declaring the
    // same name twice on the animator.
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(rig.animator.GetFloat("Speed"), 2.0f);
    EXPECT_TRUE(rig.animator.GetBool("Aiming"));
    EXPECT_EQ(rig.animator.GetInteger("Pose"), 3);
}

}  // namespace
