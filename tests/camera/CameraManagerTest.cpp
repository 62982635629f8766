// CameraManager: registration and look-ups, transitions with the default blend and
// their end-of-blend callbacks, priorities 1 and -1, speed transitions, duration updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "ManagedCameraFixture.h"
#include "engine/camera/CameraBlend.h"

namespace managedcam_test {
namespace {

using VelmoraTools::Cameras::CameraManager;
using VelmoraTools::Cameras::ManagedCamera;
using VelmoraTools::Cameras::ManagedVirtualCamera;
using VelmoraTools::Cameras::Transition;
using VelmoraTools::Cameras::UpdateDurationTypes;

// Length of one frame, used as tolerance because callbacks can only come on a step.
constexpr double FRAME = 1.0 / FRAMES_PER_SECOND;

using CameraManagerTest = ManagedCameraFixture;

TEST_F(CameraManagerTest, CamerasRegisterAtCreationAtPriorityMinusOneAndAreFoundByNameAndIndex) {
    ManagedVirtualCamera& wide = AddCamera("Wide", {0, 0, -10});
    ManagedVirtualCamera& close = AddCamera("Close", {0, 0, -2}, /*stayActivate=*/true);
    ManagedVirtualCamera& twin = AddCamera("Wide", {5, 0, 0});

    ASSERT_EQ(manager.ManagedCamera().size(), 3u);
    EXPECT_EQ(manager.ManagedCamera()[0].Get(), &wide);
    EXPECT_EQ(manager.ManagedCamera()[1].Get(), &close);
    EXPECT_EQ(CameraManager::Instance(), &manager);
    EXPECT_EQ(manager.Camera(), &camera);
    EXPECT_EQ(manager.Blender(), &blender);
    // No camera has been made current yet, so each sits at -1, the priority of a camera that is
    // not current, and stayActivate alone decides whether it is active.
    for (const auto& each : manager.ManagedCamera()) {
        EXPECT_EQ(each->virtualCamera->Priority(), -1);
        EXPECT_EQ(each->IsActivated(), each->stayActivate);
    }
    // Only the camera that stays active keeps its object active while not current.
    EXPECT_FALSE(wide.Owner().ActiveSelf());
    EXPECT_TRUE(close.Owner().ActiveSelf());

    // The last registered wins a shared name.
    EXPECT_EQ(manager.GetManagedCamera("Wide"), &twin);
    EXPECT_EQ(manager.GetManagedCamera(1), &close);

    LogCapture log;
    // With three cameras the valid indices are 0 to 2, so 3 and -1 are the nearest ones outside. A
    // failed look-up returns null and logs an error, so callers have to check the pointer.
    EXPECT_EQ(manager.GetManagedCamera("Nope"), nullptr);
    EXPECT_EQ(manager.GetManagedCamera(3), nullptr);
    EXPECT_EQ(manager.GetManagedCamera(-1), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Unable to find camera Nope!", "Unable to find camera at index 3!",
                                        "Unable to find camera at index -1!"}));

    // Destroying the owner takes the camera out of the list by the end of the next step, and the
    // shared name then finds the earlier registration again.
    world.Destroy(twin.Owner());
    world.StepFixed();
    EXPECT_EQ(manager.ManagedCamera().size(), 2u);
    EXPECT_EQ(manager.GetManagedCamera("Wide"), &wide);
}

TEST_F(CameraManagerTest, TransitionHandsPrioritiesOverSetsTheDefaultBlendAndCallsBackWhenTheBlendEnds) {
    ManagedVirtualCamera& first = AddCamera("First", {0, 0, -10});
    ManagedVirtualCamera& second = AddCamera("Second", {10, 0, 0});

    // The first camera ever made current has nothing to blend from: it ends at once, and
    // its callback already sees it current.
    std::vector<std::string> calls;
    // Recorded inside the callback, since a check after the call could not tell whether the
    // current camera was set before or after the callback ran.
    ManagedCamera* currentInFirstCallback = nullptr;
    manager.Transition(first, 0.3f, [&] {
        calls.push_back("first");
        currentInFirstCallback = manager.CurrentManagedCamera();
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(currentInFirstCallback, &first);
    EXPECT_EQ(manager.CurrentTransition()->progression, 1.0f);
    EXPECT_EQ(first.virtualCamera->Priority(), 1);
    EXPECT_TRUE(first.Owner().ActiveSelf());
    Seconds(0.5);

    // The handover takes place inside the call: priorities, active objects and the blender's
    // default blend have all changed before any step. Only the blend itself and the callback take
    // time.
    manager.Transition(second, 0.5f, engine::CameraBlendStyle::Linear, [&] { calls.push_back("second"); });
    EXPECT_EQ(manager.CurrentManagedCamera(), &second);
    EXPECT_EQ(first.virtualCamera->Priority(), -1);
    EXPECT_FALSE(first.Owner().ActiveSelf());
    EXPECT_EQ(second.virtualCamera->Priority(), 1);
    EXPECT_TRUE(second.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(blender.defaultBlend.duration, 0.5f);
    EXPECT_EQ(blender.defaultBlend.style, engine::CameraBlendStyle::Linear);

    // Half of the 0.5 s with a linear style gives a progression of 0.5.
    Seconds(0.25);
    EXPECT_TRUE(blender.IsBlending());
    EXPECT_NEAR(manager.CurrentTransition()->progression, 0.5f, 0.05f);
    world.StepFixed(12);  // two frames short of the end
    EXPECT_EQ(calls.size(), 1u);
    // Within these four steps both the transition's callback and the blender's own blend must have
    // ended.
    world.StepFixed(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(manager.CurrentTransition()->progression, 1.0f);
    EXPECT_FALSE(blender.IsBlending());
    EXPECT_EQ(blender.ActiveCamera(), second.virtualCamera.Get());

    // Asking again for the current camera does nothing and calls nothing back.
    manager.Transition(second, 0.5f, [&] { calls.push_back("again"); });
    // Twice the requested duration, so a late "again" would show up.
    Seconds(1.0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CameraManagerTest, ACameraMadeCurrentAtCreationUsesItsOwnTransitionOrTheManagers) {
    // Set before the camera is added, because a camera made current at creation takes its
    // transition from here when it has none of its own. The 0.8 s reaches the blender without any
    // call to Transition.
    manager.defaultTransition = Transition::Create(0.8f, engine::CameraBlendStyle::EaseIn);
    ManagedVirtualCamera& start = AddCamera("Start", {0, 0, -5}, false, /*setCurrentAtCreation=*/true);
    EXPECT_EQ(manager.CurrentManagedCamera(), &start);
    EXPECT_EQ(start.virtualCamera->Priority(), 1);
    EXPECT_TRUE(start.Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(blender.defaultBlend.duration, 0.8f);

    ManagedVirtualCamera& other = AddCamera("Other", {3, 0, 0});
    // The camera's own default wins over the manager's 0.8 s when Transition is called without a
    // duration.
    other.defaultTransition = std::make_shared<Transition>(Transition::Create(0.2f));
    bool ended = false;
    other.Transition([&] { ended = true; });
    EXPECT_FLOAT_EQ(manager.CurrentTransition()->Duration(), 0.2f);
    Seconds(0.3);
    EXPECT_TRUE(ended);
}

TEST_F(CameraManagerTest, ASecondTransitionCutsTheFirstShortWithoutItsCallback) {
    ManagedVirtualCamera& a = AddCamera("A", {0, 0, -10});
    ManagedVirtualCamera& b = AddCamera("B", {10, 0, 0});
    ManagedVirtualCamera& c = AddCamera("C", {-10, 0, 0});
    manager.Transition(a, 0.5f);
    Seconds(0.5);

    std::vector<std::string> calls;
    manager.Transition(b, 1.0f, [&] { calls.push_back("b"); });
    Seconds(0.1);
    const double secondStart = Now();
    // Records the time since this transition began, so that c's own end can be told from a timer
    // left over from b.
    manager.Transition(c, 1.0f, [&] { calls.push_back("c at " + std::to_string(Now() - secondStart)); });
    EXPECT_EQ(b.virtualCamera->Priority(), -1);
    // 0.95 s after c began is 1.05 s after b began: b's callback would have come by now had it not
    // been dropped, while c's is not due yet.
    Seconds(0.95);
    EXPECT_TRUE(calls.empty());
    Seconds(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("c at ", 0), 0u);
    // The number follows the five characters of "c at ".
    EXPECT_NEAR(std::stod(calls[0].substr(5)), 1.0, 2 * FRAME);
    // Long enough for a second call to show, should a timer still be running.
    Seconds(2.0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CameraManagerTest, TheEndOfBlendTimerRunsOnRealTimeAndAKillCallsBackOnlyWhenAsked) {
    ManagedVirtualCamera& a = AddCamera("A", {0, 0, -10});
    ManagedVirtualCamera& b = AddCamera("B", {10, 0, 0});
    manager.Transition(a, 0.1f);
    Seconds(0.2);

    // A paused game still ends its camera transitions.
    int ends = 0;
    world.GetTime().SetTimeScale(0.0);
    manager.Transition(b, 0.5f, [&] { ++ends; });
    // At time scale 0 scaled time stands still, so a timer that ran on it would leave ends at 0.
    Seconds(0.55);
    EXPECT_EQ(ends, 1);
    world.GetTime().SetTimeScale(1.0);

    manager.Transition(a, 1.0f, [&] { ++ends; });
    Seconds(0.2);
    // The shared pointer keeps the transition alive for the checks after the kill, whatever the
    // manager does with its own.
    const std::shared_ptr<Transition> running = manager.CurrentTransition();
    // Passing true asks for the callback, which runs inside Kill: ends goes from 1 to 2 without a
    // step.
    running->Kill(true);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(running->IsPlaying());
    running->Kill(true);  // killed once is enough
    // About 0.8 s were left when it was killed, so its normal end would fall into this wait and
    // count a third time.
    Seconds(1.5);
    EXPECT_EQ(ends, 2);
}

TEST_F(CameraManagerTest, TransitionsBySpeedTakeTheDistanceOverTheSpeedUpToTheMaximum) {
    ManagedVirtualCamera& near = AddCamera("Near", {0, 0, 1});
    ManagedVirtualCamera& far = AddCamera("Far", {0, 0, 25});
    ManagedVirtualCamera& side = AddCamera("Side", {0, 25, 0});
    manager.Transition(near, 0.1f);

    manager.TransitionBySpeed(far, 10.0f);
    // 2.5 s at speed 10 means 25 units, which is Far's distance from the origin and not the 24
    // between Near and Far. No step has run since Near became current, so the way is not measured
    // from Near's position.
    EXPECT_FLOAT_EQ(manager.CurrentTransition()->Duration(), 2.5f);
    EXPECT_FLOAT_EQ(blender.defaultBlend.duration, 2.5f);
    EXPECT_EQ(blender.defaultBlend.style, engine::CameraBlendStyle::EaseInOut);

    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Even the 25 units from the origin to Side would take 2.5 s at this speed, so the maximum of
    // 1 s decides.
    manager.TransitionBySpeed(side, 10.0f, 1.0f, curve);
    EXPECT_FLOAT_EQ(manager.CurrentTransition()->Duration(), 1.0f);
    // Passing a curve turns the blend style to Custom and hands over the curve's two keys; the
    // call without one used EaseInOut.
    EXPECT_EQ(blender.defaultBlend.style, engine::CameraBlendStyle::Custom);
    EXPECT_EQ(blender.defaultBlend.curve.Length(), 2);
}

// A speed of zero used to give an endless blend whose callback never came.
TEST_F(CameraManagerTest, ASpeedThatGivesNoTimeIsRefusedUnlessAMaximumBoundsIt) {
    ManagedVirtualCamera& a = AddCamera("A", {0, 0, 1});
    ManagedVirtualCamera& b = AddCamera("B", {0, 0, 20});
    manager.Transition(a, 0.1f);
    Seconds(0.2);

    // Distance over speed has no value at 0 and is negative at -3, so neither gives a usable
    // duration. The refusal comes before anything changes: A stays current and B keeps -1.
    for (const float speed : {0.0f, -3.0f}) {
        LogCapture log;
        manager.TransitionBySpeed(b, speed);
        ASSERT_EQ(log.Errors().size(), 1u) << speed;
        EXPECT_NE(log.Errors()[0].find("transition skipped"), std::string::npos);
        EXPECT_EQ(manager.CurrentManagedCamera(), &a);
        EXPECT_EQ(b.virtualCamera->Priority(), -1);
    }

    bool ended = false;
    // With a maximum the same speed of zero is accepted, and the maximum itself becomes the
    // duration.
    manager.TransitionBySpeed(b, 0.0f, 1.0f, [&] { ended = true; });
    EXPECT_FLOAT_EQ(manager.CurrentTransition()->Duration(), 1.0f);
    Seconds(1.1);
    EXPECT_TRUE(ended);
}

// The callback used to stay at the end the transition started with.
TEST_F(CameraManagerTest, ADurationUpdateMovesTheCallbackToTheBlendsNewEnd) {
    ManagedVirtualCamera& a = AddCamera("A", {0, 0, -10});
    ManagedVirtualCamera& b = AddCamera("B", {10, 0, 0});
    manager.Transition(a, 0.1f);
    Seconds(0.2);

    // Stays negative until the callback runs, which is how the check below sees that it has not
    // come yet.
    double endedAt = -1.0;
    const double start = Now();
    manager.Transition(b, 2.0f, engine::CameraBlendStyle::Linear, [&] { endedAt = Now() - start; });
    Seconds(0.5);  // a quarter done
    // The update keeps the share done, not the seconds: 0.5 s of 2 s is 0.25 and stays 0.25 under
    // the new 1 s, where keeping the seconds would make the view jump to 0.5.
    manager.UpdateCurrentTransitionDuration(1.0f, UpdateDurationTypes::Both);
    const engine::CameraBlend& blend = blender.ActiveBlend();
    EXPECT_FLOAT_EQ(blend.Duration(), 1.0f);
    EXPECT_NEAR(blend.Progress(), 0.25f, 0.02f);
    EXPECT_NEAR(manager.CurrentTransition()->progression, 0.25f, 0.02f);

    // 0.75 of the new second is left: the blend and the callback both end 0.75 s on.
    world.StepFixed(43);
    EXPECT_LT(endedAt, 0.0);
    EXPECT_TRUE(blender.IsBlending());
    world.StepFixed(4);
    EXPECT_FALSE(blender.IsBlending());
    // 0.5 s before the update and 0.75 s after it make 1.25 s; the end first planned was at 2 s.
    EXPECT_NEAR(endedAt, 1.25, 2 * FRAME);
}

TEST_F(CameraManagerTest, ShorterAndLongerUpdatesApplyOnlyOnTheirSideOfWhatIsLeft) {
    struct Case {
        UpdateDurationTypes type;
        float requested;
        float expected;  // the blend's duration afterwards; 1 s were left of 2
    };
    // A request is compared with the 1 s that is left, not with the whole 2 s. Shorter at 1.5 is
    // therefore refused although 1.5 is below 2, and Longer at 1.5 is applied.
    const Case cases[] = {
        {UpdateDurationTypes::Shorter, 0.5f, 0.5f}, {UpdateDurationTypes::Shorter, 1.5f, 2.0f},
        {UpdateDurationTypes::Longer, 0.5f, 2.0f},  {UpdateDurationTypes::Longer, 1.5f, 1.5f},
        {UpdateDurationTypes::Both, 3.0f, 3.0f},
    };
    ManagedVirtualCamera& a = AddCamera("A", {0, 0, -10});
    ManagedVirtualCamera& b = AddCamera("B", {10, 0, 0});
    manager.Transition(a, 0.1f);
    Seconds(0.2);
    for (const Case& each : cases) {
        // Swaps between the two cameras, because a transition to the one already current does
        // nothing and would leave no blend to update.
        ManagedVirtualCamera& from = manager.CurrentManagedCamera() == &a ? b : a;
        manager.Transition(from, 2.0f);
        Seconds(1.0);
        manager.UpdateCurrentTransitionDuration(each.requested, each.type);
        EXPECT_FLOAT_EQ(blender.ActiveBlend().Duration(), each.expected)
            << static_cast<int>(each.type) << " " << each.requested;
        EXPECT_FLOAT_EQ(manager.CurrentTransition()->Duration(), each.expected);
        // The longest remainder is half of the 3 s request, 1.5 s, so each case has ended before
        // the next one begins.
        Seconds(3.0);
    }
}

}  // namespace
}  // namespace managedcam_test
