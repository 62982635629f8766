// Cinematic timelines on the game clock: events at their times, the end after the full
// duration, the sorting message, the camera, listeners and the agent's own end.
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "foundation/Liveness.h"
#include "game/CinematicAgent.h"

using namespace freefall;
using EParameter = CinematicAgent::EParameter;

namespace {

// These tests play cinematic agents on a stepped world and record when events, listeners and end
// callbacks run. Playing switches the camera on and fires each event once its time has come. The
// end follows at the full duration or after the last event, whichever is later; it notifies the
// listeners, switches the camera off and by default destroys the agent's object. Tests that use
// the agent after its end must therefore turn that destruction off first, and those that expect it
// watch the object through a reference that turns false.
class CinematicAgentTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{.seed = 1}};
    engine::SceneObject& object = world.CreateObject("Intro");
    CinematicAgent& agent = object.AddComponent<CinematicAgent>();
    std::vector<double> fired;  // game time of each event, in firing order
    double endedAt = -1.0;

    double Now() const { return world.GetTime().GameTime(); }

    // Replaces the agent's whole event list. Each event carries just a time and a listener that
    // notes the clock at the moment it fires, with no animator set.
    void SetTimes(std::initializer_list<float> times) {
        std::vector<CinematicAgent::CinematicEvent> events;
        for (float time : times) {
            CinematicAgent::CinematicEvent event;
            event.Time = time;
            event.AdditionalEvent.Add([this] { fired.push_back(Now()); });
            events.push_back(std::move(event));
        }
        agent.SetCinematicEvents(std::move(events));
    }

    // Adding 0.5 before the cast rounds to the nearest step; plain truncation would lose a frame
    // whenever the product lands just under a whole number. This and FRAME both count on a world
    // step of 1/60 s, so they must change together.
    void StepSeconds(double seconds) { world.StepFixed(static_cast<int>(seconds * 60.0 + 0.5)); }
};

// Used as the tolerance for times, since an event can fire only on a frame and so up to one frame
// late.
constexpr double FRAME = 1.0 / 60.0;

}  // namespace

TEST_F(CinematicAgentTest, EventsFireAtTheirTimesAndTheEndComesAfterTheFullDuration) {
    SetTimes({0.5f, 2.0f});
    // The agent is still queried after its end, so it must not be destroyed there.
    agent.SetDestroyAtEnd(false);
    const double start = Now();
    agent.Play([this] { endedAt = Now(); });
    StepSeconds(6.0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0] - start, 0.5, FRAME + 1e-9);
    EXPECT_NEAR(fired[1] - start, 2.0, FRAME + 1e-9);
    // The default full duration is 5 s, so the end waits 3 s after the last event.
    EXPECT_NEAR(endedAt - start, 5.0, FRAME + 1e-9);
    EXPECT_FALSE(agent.IsPlaying());
}

TEST_F(CinematicAgentTest, EventsPastTheFullDurationEndItRightAfterTheLast) {
    // The second event lies beyond the default 5 s, so the sequence stretches to 7 s and ends on
    // the very frame of that event.
    SetTimes({1.0f, 7.0f});
    const double start = Now();
    agent.Play([this] { endedAt = Now(); });
    StepSeconds(8.0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(endedAt - start, 7.0, FRAME + 1e-9);
    EXPECT_DOUBLE_EQ(endedAt, fired[1]);
}

TEST_F(CinematicAgentTest, UnsortedEventsLogOnceAndPlayInArrayOrder) {
    // Capturing starts before the events are set, so a message logged while setting them would be
    // counted as well.
    LogCapture log;
    SetTimes({1.0f, 0.5f});
    EXPECT_TRUE(agent.NeedsSorting());
    const double start = Now();
    agent.Play({});
    StepSeconds(2.0);
    int sortingLines = 0;
    for (const std::string& line : log.Warnings())
        sortingLines += line == "Intro Cinematic events needs sorting!";
    EXPECT_EQ(sortingLines, 1);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0] - start, 1.0, FRAME + 1e-9);
    EXPECT_DOUBLE_EQ(fired[1], fired[0]) << "the late event fires at once after the earlier one";

    // Only 2 of the 5 seconds have been played, so the agent still exists and can be given new
    // lists.
    SetTimes({-0.5f});
    EXPECT_TRUE(agent.NeedsSorting()) << "the first event is compared against 0";
    // Equal times are in order; only an event earlier than the one before it asks for sorting.
    SetTimes({0.0f, 0.0f, 3.0f});
    EXPECT_FALSE(agent.NeedsSorting());
}

TEST_F(CinematicAgentTest, EventsSetTheirAnimatorParameters) {
    engine::Animator& animator = world.CreateObject("Actor").AddComponent<engine::Animator>();
    animator.AddTrigger("Jump");
    animator.AddBool("Open");
    animator.AddInteger("Pose");
    std::vector<CinematicAgent::CinematicEvent> events(3);
    // This event keeps the default time of 0 and the default type, which acts as a trigger.
    events[0].Animator = &animator;
    events[0].Parameter = "Jump";
    events[1].Time = 0.1f;
    events[1].Animator = &animator;
    events[1].Parameter = "Open";
    events[1].Type = EParameter::Bool;
    events[1].SetBoolTo = true;
    events[2].Time = 0.2f;
    events[2].Animator = &animator;
    events[2].Parameter = "Pose";
    events[2].Type = EParameter::Int;
    events[2].SetIntTo = 3;
    int additional = 0;
    events[2].AdditionalEvent.Add([&additional] { ++additional; });
    agent.SetCinematicEvents(std::move(events));
    EXPECT_EQ(agent.CinematicEvents()[0].Parameter, "Jump");
    EXPECT_EQ(CinematicAgent::CinematicEvent().Parameter, CinematicAgent::DEFAULT_PARAMETER);

    agent.Play({});
    EXPECT_TRUE(animator.IsTriggerSet("Jump")) << "an event at 0 fires as the sequence starts";
    EXPECT_FALSE(animator.GetBool("Open"));
    StepSeconds(0.3);
    EXPECT_TRUE(animator.GetBool("Open"));
    EXPECT_EQ(animator.GetInteger("Pose"), 3);
    // An event runs its own listeners in addition to setting its animator parameter.
    EXPECT_EQ(additional, 1);
}

TEST_F(CinematicAgentTest, TheCameraIsOnWhilePlayingAndTheAgentIsGoneAtTheEnd) {
    LogCapture log;
    engine::Camera& camera = world.CreateObject("CinematicCamera").AddComponent<engine::Camera>();
    // Switched off first, so that finding it on after Play shows that the agent did it.
    camera.SetEnabled(false);
    agent.SetCamera(&camera);
    agent.SetFullDuration(1.0f);
    std::vector<std::string> order;
    agent.OnStart.Add([&order] { order.push_back("OnStart"); });
    agent.OnStartEvent().Add([&order] { order.push_back("_onStartEvent"); });
    agent.OnEndEvent().Add([&order] { order.push_back("_onEndEvent"); });
    agent.OnEnd.Add([&order] { order.push_back("OnEnd"); });
    // Once the object is destroyed, the fixture's plain references to it and to the agent must not
    // be used; this one can still be tested.
    engine::Ref<engine::SceneObject> agentObject(object);

    agent.Play([&order] { order.push_back("onEnd"); });
    EXPECT_TRUE(camera.Enabled());
    StepSeconds(0.5);
    EXPECT_TRUE(camera.Enabled());
    // 0.5 + 0.6 = 1.1 s, just past the full duration of 1 s.
    StepSeconds(0.6);
    EXPECT_FALSE(camera.Enabled());
    // The public list comes first at the start but second at the end, and the callback passed to
    // Play runs last of all.
    EXPECT_EQ(order, (std::vector<std::string>{"OnStart", "_onStartEvent", "_onEndEvent", "OnEnd", "onEnd"}));
    int endLines = 0;
    for (const auto& line : log.Lines()) endLines += line.text == "Intro end!";
    EXPECT_EQ(endLines, 1);
    world.StepFixed(1);
    EXPECT_FALSE(agentObject) << "destroyed at its end by default";
}

TEST_F(CinematicAgentTest, AnEndCallbackRunsOnceForThePlayItCameWith) {
    agent.SetDestroyAtEnd(false);
    agent.SetFullDuration(0.5f);
    int firstEnds = 0;
    int secondEnds = 0;
    int everyEnd = 0;
    agent.OnEnd.Add([&everyEnd] { ++everyEnd; });
    agent.Play([&firstEnds] { ++firstEnds; });
    StepSeconds(1.0);
    agent.Play([&secondEnds] { ++secondEnds; });
    StepSeconds(1.0);
    // Plays without a callback: if the finished play's callback were still held, secondEnds would
    // reach 2 here.
    agent.Play();
    StepSeconds(1.0);
    EXPECT_EQ(firstEnds, 1) << "an earlier play's callback must not run again";
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(everyEnd, 3);
}

TEST_F(CinematicAgentTest, PlayingAgainRestartsTheTimeline) {
    SetTimes({1.0f});
    agent.SetDestroyAtEnd(false);
    int ends = 0;
    agent.Play([&ends] { ++ends; });
    StepSeconds(0.75);
    const double restart = Now();
    // Given no argument, Play keeps the callback still waiting from the interrupted run.
    agent.Play();
    // Now 1.25 s after the first Play but only 0.5 s after the restart, so an event still on the
    // old timeline would have fired.
    StepSeconds(0.5);
    EXPECT_TRUE(fired.empty()) << "the restart moved the event to 1 s after it";
    StepSeconds(0.6);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0] - restart, 1.0, FRAME + 1e-9);
    StepSeconds(5.0);
    EXPECT_EQ(ends, 1) << "the interrupted play's callback runs at the end of the one that replaced it";
}

TEST_F(CinematicAgentTest, AnEndListenerThatPlaysAgainKeepsTheAgentAndItsCamera) {
    engine::Camera& camera = world.CreateObject("CinematicCamera").AddComponent<engine::Camera>();
    agent.SetCamera(&camera);
    agent.SetFullDuration(0.5f);
    engine::Ref<engine::SceneObject> agentObject(object);
    int ends = 0;
    agent.OnEnd.Add([this, &ends] {
        // Only the first end replays; without the condition each end would start another run and
        // the agent would never finish.
        if (++ends == 1) agent.Play();
    });
    agent.Play({});
    // 40 steps are about 0.67 s: the first run has ended at 0.5 s and the replay started by its
    // listener is still under way.
    world.StepFixed(40);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(agent.IsPlaying());
    EXPECT_TRUE(camera.Enabled()) << "the ended run must not switch off the replay's camera";
    // Destruction shows one step after an end, so a wrongly requested one would appear here.
    world.StepFixed(1);
    ASSERT_TRUE(agentObject) << "nor destroy the agent under it";
    // Brings the total to 81 steps, or 1.35 s, past the replay's end at about 1 s.
    world.StepFixed(40);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(camera.Enabled());
    world.StepFixed(1);
    EXPECT_FALSE(agentObject);
}
