/*
 * Runs animators inside a real world and checks what reaches the scene. Each test builds a
 * controller from states and clips, hands it to the animator, steps the world, then reads bones,
 * blend shapes, materials or received events. Nothing is written until the world steps, so every
 * check follows a step. StepFixed advances 1/60 s a frame, which is where the expected numbers
 * come from: 30 frames of a 90° per second turn give 45°.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimationTestRig.h"
#include "LogCapture.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/BlendShapes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::AnimatorController;
using engine::HumanoidBone;
using engine::HumanoidSkeleton;

const std::string& PathOf(HumanoidBone bone) {
    return HumanoidSkeleton::Path(bone);
}

// Every bone of a clip turned the same way, so any bone shows which layer won.
std::shared_ptr<engine::AnimationClip> WholeBodyHold(float degrees) {
    // A lone key at 0 s gives the clip no duration of its own, so the length is set by hand below.
    auto clip = std::make_shared<engine::AnimationClip>("body");
    for (const engine::HumanoidBoneInfo& info : HumanoidSkeleton::Bones())
        clip->AddEulerKey(HumanoidSkeleton::Path(info.bone), 0.0f, {0.0f, degrees, 0.0f});
    clip->SetLength(1.0f);
    return clip;
}

TEST(AnimationSystemTest, OverrideLayerTakesTheMaskedBonesAndTheOthersKeepTheBase) {
    AnimationTestRig rig;
    auto controller = std::make_shared<AnimatorController>("layers");
    controller->BaseLayer().AddState("Fall", WholeBodyHold(10.0f));
    // Masks are built from bone paths. Chest brings in the head and arms below it, while Spine is
    // added without its children, so the hips and legs stay with the base layer.
    engine::BoneMask upperBody;
    upperBody.Add(PathOf(HumanoidBone::Chest));         // and everything under it
    upperBody.Add(PathOf(HumanoidBone::Spine), false);  // the spine alone
    // This becomes layer 1; the base layer is 0. SetLayerWeight below uses these indices.
    auto& aim = controller->AddLayer("Aim", upperBody, 1.0f);
    aim.AddState("Aim", WholeBodyHold(70.0f));
    rig.animator.SetController(controller);
    rig.world.StepFixed();

    struct Case {
        HumanoidBone bone;
        float yaw;
    };
    // YawOf reads local rotations, so the 10° of the hips does not add to the 70° of the bones
    // above them.
    const Case full[] = {{HumanoidBone::Hips, 10.0f},     {HumanoidBone::Spine, 70.0f},
                         {HumanoidBone::Chest, 70.0f},    {HumanoidBone::Head, 70.0f},
                         {HumanoidBone::LeftHand, 70.0f}, {HumanoidBone::LeftUpperLeg, 10.0f},
                         {HumanoidBone::RightFoot, 10.0f}};
    for (const Case& c : full) {
        SCOPED_TRACE(HumanoidSkeleton::Name(c.bone));
        EXPECT_NEAR(YawOf(rig.BoneTransform(c.bone)), c.yaw, 0.05f);
    }
    // At half weight the masked bones sit half way; the rest are untouched.
    rig.animator.SetLayerWeight(1, 0.5f);
    rig.world.StepFixed();
    // Half way from the base's 10° to the layer's 70° is 40°.
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Chest)), 40.0f, 0.05f);
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Hips)), 10.0f, 0.05f);
    rig.animator.SetLayerWeight(1, 0.0f);
    rig.world.StepFixed();
    // At zero weight the base pose has to come back in full; a bone left at its last blended value
    // would still read 40°.
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Chest)), 10.0f, 0.05f);
    // The base layer stays at full weight whatever it is told.
    rig.animator.SetLayerWeight(0, 0.2f);
    EXPECT_EQ(rig.animator.LayerWeight(0), 1.0f);
}

// The log sits on the same object as the animator, which is where the events are delivered. It is
// declared after the rig because it is added to the rig's root.
class EventClipTest : public ::testing::Test {
protected:
    AnimationTestRig rig;
    EventLog& log = rig.root.AddComponent<EventLog>();

    // A looping clip of `length` seconds with events at `times`.
    void PlayLoop(float length, std::initializer_list<float> times) {
        auto clip = std::make_shared<engine::AnimationClip>("events");
        clip->AddEulerKey(PathOf(HumanoidBone::Hips), 0.0f, {0.0f, 0.0f, 0.0f});
        clip->SetLength(length);
        int n = 0;
        // Events are named by their place in the list, so e0 is the first time given, e1 the
        // second, and so on.
        for (float time : times) clip->AddEvent(time, fmt::format("e{0}", n++));
        auto controller = std::make_shared<AnimatorController>("events");
        controller->BaseLayer().AddState("Loop", clip);
        rig.animator.SetController(controller);
    }
};

TEST_F(EventClipTest, EventFiresOncePerLoopPassIncludingTheSeam) {
    // Events at the start, in the middle and at the very end of a 0.5 s loop: the end
    // of one pass and the start of the next are the same moment, each event heard once.
    PlayLoop(0.5f, {0.0f, 0.25f, 0.5f});
    struct Case {
        int frames;  // stepped in all, from the start
        int starts, middles, ends;
    };
    int stepped = 0;
    // Frames are totals, and 30 frames make one pass. After 31 frames (0.517 s) the first pass has
    // given e0, e1 and e2 and the second has given e0 again. After 117 (1.95 s) the starts at 0,
    // 0.5, 1 and 1.5 s make four, the middles four and the ends three. The totals stay clear of
    // the seam itself, where rounding could put an event on either side.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{29, 1, 1, 0}, Case{31, 2, 1, 1}, Case{57, 2, 2, 1},
                          Case{63, 3, 2, 2}, Case{117, 4, 4, 3}}) {
        // Steps only the difference, so the log keeps growing over one continuous run.
        rig.world.StepFixed(c.frames - stepped);
        stepped = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "e0"), c.starts);
        EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "e1"), c.middles);
        EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "e2"), c.ends);
    }
}

// The event comes due at 0.02, 0.07, 0.12 and 0.17 s in the first long frame. Comparing only the
// clip time before and after would miss them, since 0.2 s wraps back to the start of the loop.
TEST_F(EventClipTest, LongFrameFiresEveryPassItSkipped) {
    PlayLoop(0.05f, {0.02f});
    rig.world.GetTime().SetTimeScale(2.0);
    rig.world.Step(0.1);  // 0.2 s of game time in one frame: four passes
    EXPECT_EQ(log.names.size(), 4u);
    // Back to normal speed, so the step lengths below are game time as they stand.
    rig.world.GetTime().SetTimeScale(1.0);
    rig.world.Step(0.01);  // 0.2..0.21 holds no event
    EXPECT_EQ(log.names.size(), 4u);
    rig.world.Step(0.02);  // 0.21..0.23 holds 0.22
    EXPECT_EQ(log.names.size(), 5u);
}

// The second event sits exactly on the clip's end, and the run of 60 frames goes on far past it.
// The end event must fire when the clip stops and must not repeat while the clip holds there.
TEST_F(EventClipTest, OnceClipFiresItsEventsOnceAndDisabledReceiversHearNothing) {
    auto clip = std::make_shared<engine::AnimationClip>("shot");
    clip->AddEvent(0.0f, "start").AddEvent(0.1f, "end");
    clip->SetLength(0.1f);
    clip->SetWrapMode(engine::WrapMode::Once);
    auto controller = std::make_shared<AnimatorController>("once");
    controller->BaseLayer().AddState("Shot", clip);
    // A second receiver on the same object as the fixture's log, so the only difference between
    // them is that this one is disabled.
    EventLog& muted = rig.root.AddComponent<EventLog>();
    muted.SetEnabled(false);
    rig.animator.SetController(controller);
    rig.world.StepFixed(60);
    EXPECT_EQ(log.names, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(muted.names.empty());
}

TEST(AnimationSystemTest, DisabledOrInactiveAnimatorLeavesThePoseAlone) {
    AnimationTestRig rig;
    auto controller = std::make_shared<AnimatorController>("turn");
    controller->BaseLayer().AddState("Turn", TurnClip(PathOf(HumanoidBone::Hips), 90.0f));
    rig.animator.SetController(controller);
    rig.world.StepFixed(30);
    // Held as a reference, so later reads see the bone as it is at that moment.
    engine::Transform& hips = rig.BoneTransform(HumanoidBone::Hips);
    EXPECT_NEAR(YawOf(hips), 45.0f, 0.1f);

    rig.animator.SetEnabled(false);
    // What a ragdoll would do meanwhile: it owns the bone.
    hips.SetLocalRotation(engine::Euler(0.0f, -30.0f, 0.0f));
    hips.SetLocalPosition({0.0f, 5.0f, 0.0f});
    rig.world.StepFixed(10);
    EXPECT_NEAR(YawOf(hips), -30.0f, 0.01f);
    EXPECT_EQ(hips.LocalPosition().y, 5.0f);
    // A disabled animator is not counted by the system at all.
    EXPECT_EQ(engine::AnimationSystem::Of(rig.world).AnimatorCount(), 0u);

    rig.animator.SetEnabled(true);
    // The animator is enabled again, but its object is inactive, which must stop it just the same.
    rig.root.SetActive(false);
    rig.world.StepFixed(10);
    EXPECT_NEAR(YawOf(hips), -30.0f, 0.01f);

    // Back on, it carries on from where it stopped.
    rig.root.SetActive(true);
    rig.world.StepFixed();
    // The clock stood still through both pauses: 31 played frames at 1.5° each are 46.5°. Had the
    // 20 paused frames counted, this would be 76.5°.
    EXPECT_NEAR(YawOf(hips), 46.5f, 0.1f);
}

TEST(AnimationSystemTest, FloatTracksDriveBlendShapesAndMaterialFloats) {
    AnimationTestRig rig;
    engine::SceneObject& body = rig.world.CreateObject("Body", &rig.root);
    auto& shapes = body.AddComponent<engine::BlendShapes>();
    shapes.AddShape("Beard");
    auto shared = std::make_shared<engine::Material>("Lit");
    // The renderer is given a material that other renderers could share, so animating it must not
    // write through to that one.
    auto& renderer = body.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), shared);
    auto clip = std::make_shared<engine::AnimationClip>("look");
    clip->AddBlendShapeKey("Body", "Beard", 0.0f, 0.0f).AddBlendShapeKey("Body", "Beard", 1.0f, 100.0f);
    clip->AddMaterialFloatKey("Body", "_Dissolve", 0.0f, 0.0f)
        .AddMaterialFloatKey("Body", "_Dissolve", 1.0f, 1.0f);
    auto controller = std::make_shared<AnimatorController>("look");
    controller->BaseLayer().AddState("Look", clip);
    rig.animator.SetController(controller);
    rig.world.StepFixed(30);
    EXPECT_NEAR(shapes.Weight("Beard"), 50.0f, 0.01f);
    EXPECT_NEAR(renderer.GetMaterial().GetFloat("_Dissolve"), 0.5f, 1e-4f);
    // The second argument is returned when the property is absent, so -1 shows that _Dissolve was
    // never set on the shared material.
    EXPECT_EQ(shared->GetFloat("_Dissolve", -1.0f), -1.0f);  // the shared material is untouched
}

TEST(AnimationSystemTest, MissingTargetsWarnOnceAtBindingAndTheRestPlays) {
    AnimationTestRig rig;
    auto clip = TurnClip(PathOf(HumanoidBone::Hips), 90.0f);
    // Two targets the rig lacks: a bone below the hips and an object called Nobody. The hips track
    // in the same clip is valid and has to go on playing.
    clip->AddEulerKey("Hips/Tail", 0.0f, {0, 0, 0});
    clip->AddBlendShapeKey("Nobody", "Smile", 0.0f, 1.0f);
    auto controller = std::make_shared<AnimatorController>("partial");
    controller->BaseLayer().AddState("Turn", clip);
    rig.animator.SetController(controller);
    // The capture starts after SetController, so the warnings it counts arise while the world
    // steps. Two after 30 frames means one per missing target, not one per frame.
    LogCapture log;
    rig.world.StepFixed(30);
    EXPECT_EQ(log.Warnings().size(), 2u);
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Hips)), 45.0f, 0.1f);
}

// Copies share one controller, but each needs its own clock and its own bones. The first plays 45
// frames, 0.75 s or 67.5°; the second plays the last 15, 0.25 s or 22.5°. The template is stepped
// along with them and must not move.
TEST(AnimationSystemTest, CopiesOfATemplatePlayTheirOwnBones) {
    engine::World world;
    engine::SceneObject& enemy = world.CreateTemplate("Enemy");
    HumanoidSkeleton::Build(world, enemy);
    auto controller = std::make_shared<AnimatorController>("turn");
    controller->AddFloat("Unused");
    controller->BaseLayer().AddState("Turn", TurnClip(PathOf(HumanoidBone::Hips), 90.0f));
    enemy.AddComponent<engine::Animator>().SetController(controller);
    engine::SceneObject* first = world.Instantiate(enemy);
    world.StepFixed(30);
    engine::SceneObject* second = world.Instantiate(enemy);
    world.StepFixed(15);
    auto yaw = [](engine::SceneObject* root) {
        return YawOf(HumanoidSkeleton::Find(*root).Bone(HumanoidBone::Hips)->GetTransform());
    };
    EXPECT_NEAR(yaw(first), 67.5f, 0.2f);
    EXPECT_NEAR(yaw(second), 22.5f, 0.2f);
    EXPECT_NEAR(YawOf(HumanoidSkeleton::Find(enemy).Bone(HumanoidBone::Hips)->GetTransform()), 0.0f, 1e-4f);
    // Parameters have to come across with the copy, even one that no state uses.
    EXPECT_TRUE(second->GetComponent<engine::Animator>()->HasParameter("Unused"));
}

}  // namespace

namespace {

// Swaps its animator's controller from inside an event, as a game relay might.
class SwapOnEvent : public engine::AnimationEventReceiver {
public:
    std::shared_ptr<const AnimatorController> next;
    int heard = 0;
    void OnAnimationEvent(std::string_view) override {
        ++heard;
        GetComponent<engine::Animator>()->SetController(next);
    }
};

// The event at 0 s fires in the first frame. That frame still shows the first controller's 10°,
// although Controller() already returns the second.
TEST(AnimationSystemTest, EventHandlerMaySwapTheControllerAndItTakesOverNextFrame) {
    AnimationTestRig rig;
    auto first = std::make_shared<AnimatorController>("first");
    auto clip = HoldClip(PathOf(HumanoidBone::Hips), 10.0f);
    clip->AddEvent(0.0f, "Swap");
    first->BaseLayer().AddState("A", clip);
    auto second = std::make_shared<AnimatorController>("second");
    second->AddFloat("Rate", 2.0f);
    auto& fast = second->BaseLayer();
    fast.AddState("B", TurnClip(PathOf(HumanoidBone::Hips), 90.0f, 2.0f));
    // The state's speed now follows the Rate parameter, which starts at 2.
    fast.states[0].speedParameter = "Rate";
    auto& swap = rig.root.AddComponent<SwapOnEvent>();
    swap.next = second;
    rig.animator.SetController(first);
    rig.world.StepFixed();
    EXPECT_EQ(swap.heard, 1);
    EXPECT_EQ(rig.animator.Controller(), second);
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Hips)), 10.0f, 0.01f);  // the first wrote this frame
    // The second plays at its clip speed times the parameter: 0.5 s is half of 2 s.
    rig.world.StepFixed(30);
    EXPECT_EQ(rig.animator.CurrentStateName(), "B");
    EXPECT_NEAR(rig.animator.NormalizedTime(), 0.5f, 1e-3f);
    // A rate of zero freezes the state: time and pose stay where they are instead of starting
    // again.
    rig.animator.SetFloat("Rate", 0.0f);
    rig.world.StepFixed(30);
    EXPECT_NEAR(rig.animator.NormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(YawOf(rig.BoneTransform(HumanoidBone::Hips)), 45.0f, 0.1f);
}

}  // namespace
