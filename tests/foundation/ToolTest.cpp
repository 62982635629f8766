// Fade, time-scale and delayed-action tasks, timed in game (or real) seconds.
#include <gtest/gtest.h>

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/World.h"
#include "engine/ui/WidgetGroup.h"
#include "foundation/Tool.h"

using namespace engine;
using WexTools::Tool;

namespace {

// These tests start the fade, time-scale and delay tasks on a host component and step the world to
// see when they finish and what they leave behind. Fades and delays advance on game time, while
// time scaling advances on real time because it changes the game clock itself. The fixture counts
// end callbacks and notes the game time of the last one. Most checks look shortly before and
// shortly after the expected end, as tasks move on only once per frame.
class Host : public Component {};

struct ToolFixture {
    World world{WorldOptions{.seed = 1, .fixedDeltaTime = 1.0 / 60}};
    SceneObject& object = world.CreateObject("Panel");
    Host& host = object.AddComponent<Host>();
    WidgetGroup& group = object.AddComponent<WidgetGroup>();
    int ended = 0;
    double endedAt = -1.0;
    // The callback keeps a pointer to the fixture, so the fixture must outlive the task it is
    // given to.
    std::function<void()> OnEnd() {
        return [this] {
            ++ended;
            endedAt = world.GetTime().GameTime();
        };
    }
};

TEST(ToolTest, FadeInOfAVisibleGroupEndsOnItsFirstStep) {
    ToolFixture f;
    f.group.SetAlpha(1.0f);
    TaskHandle handle = f.host.StartTask(Tool::FadeIn(f.group, 0.5f, std::nullopt, f.OnEnd()));
    EXPECT_EQ(f.ended, 1) << "no frame is waited";
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(f.group.Alpha(), 1.0f);
}

TEST(ToolTest, FadesAreShortenedByTheAlphaTheGroupAlreadyHas) {
    struct Case {
        const char* name;
        bool fadeIn;
        float startAlpha;
        float duration;
        double expectedEnd;
    };
    // The time needed is the duration times the alpha still to cover. Fading in from 0.5 over 0.2
    // s takes 0.2 × (1 − 0.5) = 0.1 s, and fading out from 0.25 over 0.4 s takes 0.4 × 0.25 = 0.1
    // s.
    const Case cases[] = {
        {"in from 0.5 over 0.2", true, 0.5f, 0.2f, 0.1},
        {"in from 0 over 0.3", true, 0.0f, 0.3f, 0.3},
        {"out from 0.25 over 0.4", false, 0.25f, 0.4f, 0.1},
        {"out from 1 over 0.2", false, 1.0f, 0.2f, 0.2},
    };
    for (const Case& c : cases) {
        ToolFixture f;
        f.group.SetAlpha(c.startAlpha);
        f.host.StartTask(c.fadeIn ? Tool::FadeIn(f.group, c.duration, std::nullopt, f.OnEnd())
                                  : Tool::FadeOut(f.group, c.duration, std::nullopt, f.OnEnd()));
        // Stops 0.02 s early, a little more than one frame of 1/60 s, so the fade must still be
        // running. The 0.04 s step further down then ends 0.02 s past the expected time.
        f.world.StepSeconds(c.expectedEnd - 0.02);
        EXPECT_EQ(f.ended, 0) << c.name;
        const float midway = f.group.Alpha();
        // Both bounds are strict: the alpha must have left its start value without having reached
        // the target.
        EXPECT_GT(midway, std::min(c.startAlpha, c.fadeIn ? 1.0f : 0.0f)) << c.name;
        EXPECT_LT(midway, std::max(c.startAlpha, c.fadeIn ? 1.0f : 0.0f)) << c.name;
        f.world.StepSeconds(0.04);
        EXPECT_EQ(f.ended, 1) << c.name;
        EXPECT_NEAR(f.endedAt, c.expectedEnd, 1.0 / 60 + 1e-9) << c.name;
        EXPECT_EQ(f.group.Alpha(), c.fadeIn ? 1.0f : 0.0f) << c.name;
    }
}

TEST(ToolTest, FadeProgressFollowsTheCurveClampedToTheTarget) {
    ToolFixture f;
    f.group.SetAlpha(0.0f);
    // Overshoots to 1.5 halfway: alpha stays at 1 rather than beyond.
    AnimationCurve overshoot = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.5f);
    f.host.StartTask(Tool::FadeIn(f.group, 1.0f, overshoot));
    f.world.StepSeconds(0.25);
    // A quarter of the way through, the line to 1.5 at 0.5 stands at 1.5 × 0.25 / 0.5 = 0.75.
    EXPECT_NEAR(f.group.Alpha(), 0.75f, 0.03f);
    f.world.StepSeconds(0.5);
    EXPECT_EQ(f.group.Alpha(), 1.0f);
}

TEST(ToolTest, AStoppedFadeLeavesTheAlphaWhereItWas) {
    ToolFixture f;
    f.group.SetAlpha(1.0f);
    TaskHandle fading = f.host.StartTask(Tool::FadeOut(f.group, 1.0f, std::nullopt, f.OnEnd()));
    f.world.StepSeconds(0.5);
    f.host.StopTask(fading);
    const float left = f.group.Alpha();
    f.world.StepSeconds(1.0);
    EXPECT_EQ(f.group.Alpha(), left);
    // Half of a one-second fade from 1 leaves about 0.5; the tolerance allows for nearly two
    // frames of change.
    EXPECT_NEAR(left, 0.5f, 0.03f);
    // Stopping a fade does not count as ending it, so the callback stays uncalled.
    EXPECT_EQ(f.ended, 0);
}

TEST(ToolTest, TimeScalingRunsOnRealTimeAndEndsExactlyOnTheTarget) {
    ToolFixture f;
    TaskHandle scaling = f.host.StartTask(Tool::TimeScaling(0.2f, 0.5f));
    f.world.StepSeconds(0.25);
    // Halfway from 1 to 0.2 is 1 − 0.8 × 0.5 = 0.6.
    EXPECT_NEAR(f.world.GetTime().TimeScale(), 0.6, 0.02);
    // Brings the total to 0.49 s, just short of the end; the next step passes it at 0.51 s.
    f.world.StepSeconds(0.24);
    EXPECT_TRUE(scaling.IsRunning());
    f.world.StepSeconds(0.02);
    EXPECT_FALSE(scaling.IsRunning()) << "0.5 s of real time, however slow the game runs";
    EXPECT_FLOAT_EQ(static_cast<float>(f.world.GetTime().TimeScale()), 0.2f);
}

TEST(ToolTest, TimeScalingClampsAnOvershootingCurveAndZeroTimeIsImmediate) {
    ToolFixture f;
    // With the game clock standing still, only a task that counts real time can make any progress.
    f.world.GetTime().SetTimeScale(0.0);
    AnimationCurve overshoot = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 2.0f);
    f.host.StartTask(Tool::TimeScaling(1.0f, 1.0f, overshoot));
    f.world.StepSeconds(0.75);
    EXPECT_FLOAT_EQ(static_cast<float>(f.world.GetTime().TimeScale()), 1.0f) << "never past the target";

    // With zero time the target is set inside StartTask, before any step.
    TaskHandle instant = f.host.StartTask(Tool::TimeScaling(0.3f, 0.0f));
    EXPECT_FALSE(instant.IsRunning());
    EXPECT_FLOAT_EQ(static_cast<float>(f.world.GetTime().TimeScale()), 0.3f);
}

TEST(ToolTest, ActionInWaitsScaledGameTime) {
    ToolFixture f;
    f.world.GetTime().SetTimeScale(0.5);
    int calls = 0;
    f.host.StartTask(Tool::ActionIn(1.0f, [&calls] { ++calls; }));
    f.host.StartTask(Tool::ActionIn(0.1f, {}));  // an empty action is allowed
    // At half speed 1.95 s gives 0.975 game seconds, short of the 1.0 asked for; the next 0.1 s
    // brings it to 1.025.
    f.world.StepSeconds(1.95);
    EXPECT_EQ(calls, 0);
    f.world.StepSeconds(0.1);
    EXPECT_EQ(calls, 1);
}

TEST(ToolTest, GetTimeStringRoundsUpToWholeSeconds) {
    struct Case {
        float time;
        const char* text;
    };
    // 59.01 rounds up to 60 seconds and carries over into 1:00, whole values such as 9.0 stay as
    // they are, and negative times show as 0:00. Seconds are padded to two digits, minutes are
    // not.
    const Case cases[] = {
        {0.0f, "0:00"},   {5.2f, "0:06"},  {9.0f, "0:09"},    {10.0f, "0:10"},
        {59.01f, "1:00"}, {65.0f, "1:05"}, {600.0f, "10:00"}, {-5.2f, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tool::GetTimeString(c.time), c.text) << c.time;
}

}  // namespace
