/*
 * Checks the relay from animation events to an authored list of callbacks, first by calling
 * LaunchEvent directly, then through a clip looping on an animator. On the second path the event's
 * name in the clip decides whether it reaches the list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ambient/AnimationEventRelay.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTestRig.h"
#include "engine/animation/AnimatorController.h"

namespace {

using freefall::AnimationEventRelay;

TEST(AnimationEventRelayTest, LaunchEventInvokesTheAuthoredList) {
    engine::World world;
    AnimationEventRelay& relay = world.CreateObject("Relay").AddComponent<AnimationEventRelay>();
    int first = 0;
    int second = 0;
    relay._event.Add([&] { ++first; });
    relay._event.Add([&] { ++second; });
    relay.LaunchEvent();
    relay.LaunchEvent();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

TEST(AnimationEventRelayTest, ClipEventsNamedLaunchEventReachTheListOthersDoNot) {
    AnimationTestRig rig;
    AnimationEventRelay& relay = rig.root.AddComponent<AnimationEventRelay>();
    int launched = 0;
    relay._event.Add([&] { ++launched; });

    auto clip = std::make_shared<engine::AnimationClip>("wave");
    clip->AddEulerKey(engine::HumanoidSkeleton::Path(engine::HumanoidBone::Hips), 0.0f, {0.0f, 0.0f, 0.0f});
    clip->SetLength(1.0f);
    clip->AddEvent(0.25f, "LaunchEvent").AddEvent(0.5f, "Footstep");
    auto controller = std::make_shared<engine::AnimatorController>("wave");
    controller->BaseLayer().AddState("Wave", clip);
    rig.animator.SetController(controller);

    // 190 frames are about 3.17 s, so the event at 0.25 s passes at 0.25, 1.25 and 2.25. Footstep
    // passes three times too and would make the count six if it got through.
    rig.world.StepFixed(60 * 3 + 10);  // three loops of the clip and a bit
    EXPECT_EQ(launched, 3);

    relay.SetEnabled(false);
    // This second takes in the event at 3.25 s, which the disabled relay ignores.
    rig.world.StepFixed(60);
    EXPECT_EQ(launched, 3);
}

}  // namespace
