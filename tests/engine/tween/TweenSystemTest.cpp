#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "engine/AnimationCurve.h"
#include "engine/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WidgetGroup.h"

using namespace engine;

namespace {

class TweenSystemTest : public ::testing::Test {
protected:
    // Frames of the fixed 1/60 s step.
    static constexpr int SECOND = 60;

    World world;
    SceneObject& owner = world.CreateObject("owner");
    float value = -1.0f;
    int completions = 0;

    TweenHandle Track(float from, float to, float duration) {
        return Tweens::Float(world, owner, from, to, duration, [this](float v) { value = v; })
            .OnComplete([this] { ++completions; });
    }
};

TEST_F(TweenSystemTest, IncrementalLoopsAddTheChangeAgainEachLoop) {
    TweenHandle endless = Track(0.0f, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    world.StepFixed(SECOND);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    world.StepFixed(SECOND * 3 / 2);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
    world.StepFixed(SECOND / 2);
    EXPECT_NEAR(value, 3.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    endless.Kill();

    // A counted run stops on its last loop's end value and completes once.
    TweenHandle counted = Track(10.0f, 12.0f, 0.5f).SetLoops(3, LoopType::Incremental);
    world.StepFixed(SECOND * 2);
    EXPECT_FALSE(counted.IsActive());
    EXPECT_FLOAT_EQ(value, 16.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, LoopTypesDifferOnceTheFirstLoopIsOver) {
    struct Case {
        const char* label;
        LoopType type;
        float afterOneAndAQuarter;
        float atTheEndOfTwo;
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, 0.25f, 1.0f},
        {"yoyo", LoopType::Yoyo, 0.75f, 0.0f},
        {"incremental", LoopType::Incremental, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Track(0.0f, 1.0f, 1.0f).SetLoops(2, c.type);
        world.StepFixed(SECOND * 5 / 4);
        EXPECT_NEAR(value, c.afterOneAndAQuarter, 1e-3f);
        world.StepFixed(SECOND);
        EXPECT_FLOAT_EQ(value, c.atTheEndOfTwo);
    }
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenSystemTest, EasingShapesTheValueBetweenItsEnds) {
    Track(0.0f, 10.0f, 1.0f).SetEase(Ease::InQuad);
    world.StepFixed(SECOND / 2);
    EXPECT_NEAR(value, 2.5f, 1e-2f);
    world.StepFixed(SECOND / 2);
    EXPECT_FLOAT_EQ(value, 10.0f);

    // A curve may leave 0..1: it scales the change, it is not clamped.
    Track(0.0f, 10.0f, 1.0f).SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    world.StepFixed(SECOND / 2);
    EXPECT_NEAR(value, 10.0f, 1e-2f);
    world.StepFixed(SECOND / 2);
    EXPECT_FLOAT_EQ(value, 20.0f);
}

TEST_F(TweenSystemTest, ADelayedCallOnRealTimeFiresWhileTheGameIsStopped) {
    world.GetTime().SetTimeScale(0.0);
    int realCalls = 0;
    int gameCalls = 0;
    Tweens::DelayedCall(world, owner, 1.5f, [&] { ++realCalls; });
    TweenHandle game = Tweens::DelayedCall(
        world, owner, 1.5f, [&] { ++gameCalls; }, /*realTime=*/false);
    world.StepFixed(SECOND * 3 / 2 - 2);
    EXPECT_EQ(realCalls, 0);
    world.StepFixed(2);
    EXPECT_EQ(realCalls, 1);
    world.StepFixed(SECOND * 5);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_TRUE(game.IsActive());

    // Game-time tweens follow the time scale: twice as fast at 2.
    world.GetTime().SetTimeScale(2.0);
    world.StepFixed(SECOND * 3 / 4 + 1);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenSystemTest, KillStopsSilentlyAndCompleteJumpsToTheEnd) {
    TweenHandle killed = Track(0.0f, 4.0f, 1.0f);
    world.StepFixed(SECOND / 4);
    killed.Kill();
    world.StepFixed(SECOND);
    EXPECT_NEAR(value, 1.0f, 1e-2f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());

    TweenHandle completed = Track(0.0f, 4.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
    world.StepFixed(SECOND / 4);
    completed.Complete();
    EXPECT_FLOAT_EQ(value, 4.0f);  // three yoyo loops end at the far end
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(completed.IsActive());
    completed.Complete();
    completed.Kill();
    EXPECT_EQ(completions, 1);

    // An endless tween completes at the end of the loop it is in.
    TweenHandle endless = Track(0.0f, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    world.StepFixed(SECOND * 3 / 2);
    endless.Complete();
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(completions, 2);

    // Completing a delayed call makes the call now.
    int calls = 0;
    TweenHandle call = Tweens::DelayedCall(world, owner, 5.0f, [&] { ++calls; });
    call.Complete();
    EXPECT_EQ(calls, 1);
    world.StepFixed(SECOND * 6);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenSystemTest, PauseHoldsTheTweenWherePlayPicksItUp) {
    TweenHandle tween = Track(0.0f, 1.0f, 1.0f);
    world.StepFixed(SECOND / 4);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    world.StepFixed(SECOND);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    tween.Play();
    world.StepFixed(SECOND / 4);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST_F(TweenSystemTest, AnOwnerDestroyedEndsItsTweensWithoutCallingThem) {
    SceneObject& doomed = world.CreateObject("doomed");
    int setterCalls = 0;
    int calls = 0;
    TweenHandle tween = Tweens::Float(world, doomed, 0.0f, 1.0f, 1.0f, [&](float) {
                            ++setterCalls;
                        }).OnComplete([&] { ++calls; });
    TweenHandle call = Tweens::DelayedCall(world, doomed, 0.5f, [&] { ++calls; });
    world.StepFixed(5);
    ASSERT_EQ(setterCalls, 5);

    // Asked to go during the frame: nothing runs for it from then on.
    world.Destroy(doomed);
    world.StepFixed(SECOND * 2);
    EXPECT_EQ(setterCalls, 5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(call.IsActive());
    tween.Complete();
    EXPECT_EQ(calls, 0);

    // A component owner ends its tweens the same way; its object lives on.
    float field = 0.0f;
    auto& group = owner.AddComponent<WidgetGroup>();
    TweenHandle fade = Tweens::Fade(group, 0.0f, 1.0f);
    TweenHandle written = Tweens::Float(world, group, &field, 0.0f, 1.0f, 1.0f);
    world.Destroy(group);
    world.StepFixed(SECOND);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(written.IsActive());
    EXPECT_EQ(field, 0.0f);
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, AFadeTakesTheGroupFromItsCurrentAlphaToTheTarget) {
    auto& group = owner.AddComponent<WidgetGroup>();
    group.SetAlpha(0.5f);
    TweenHandle fade = Tweens::Fade(group, 1.0f, 0.3f);
    world.StepFixed(9);  // 0.15 s
    EXPECT_NEAR(group.Alpha(), 0.75f, 1e-3f);
    world.StepFixed(9);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_FALSE(fade.IsActive());

    // Game time by default: a stopped game holds the fade unless it runs on real time.
    world.GetTime().SetTimeScale(0.0);
    TweenHandle held = Tweens::Fade(group, 0.0f, 0.25f);
    world.StepFixed(SECOND);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    held.SetRealTime(true);
    world.StepFixed(SECOND / 4);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    // A target beyond the alpha range is clamped to it.
    world.GetTime().SetTimeScale(1.0);
    Tweens::Fade(group, 3.0f, 0.1f);
    world.StepFixed(SECOND / 2);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
}

TEST_F(TweenSystemTest, RunningFramesReuseThePoolAndStaleHandlesStayDead) {
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<float> fields(8, 0.0f);
    std::vector<TweenHandle> first;
    for (float& field : fields) first.push_back(Tweens::Float(world, owner, &field, 0.0f, 1.0f, 0.5f));
    const size_t capacity = tweens.Capacity();
    world.StepFixed(SECOND);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    for (float& field : fields) {
        Tweens::Float(world, owner, &field, 0.0f, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
    }
    world.StepFixed(SECOND * 10);
    EXPECT_EQ(tweens.Capacity(), capacity);
    EXPECT_EQ(tweens.ActiveCount(), fields.size());
    EXPECT_NEAR(fields[0], 10.0f, 1e-2f);
    // Two rounds of eight, never more than eight at once.
    EXPECT_EQ(tweens.HighWater(), fields.size());

    // The first handles name slots now used by the endless tweens; they touch nothing.
    for (TweenHandle& old : first) {
        EXPECT_FALSE(old.IsActive());
        old.Kill();
    }
    EXPECT_EQ(tweens.ActiveCount(), fields.size());
    EXPECT_EQ(Tweens::KillAll(world, owner), static_cast<int>(fields.size()));
    EXPECT_EQ(tweens.HighWater(), fields.size());
}

TEST_F(TweenSystemTest, CallbacksMayEndTheirOwnTweenAndStartNewOnes) {
    TweenHandle self;
    int chained = 0;
    self = Tweens::Float(world, owner, 0.0f, 1.0f, 1.0f, [&](float v) {
        value = v;
        if (v > 0.5f) {
            self.Kill();
            // Started from inside the pass: it begins counting on the next frame.
            Tweens::DelayedCall(world, owner, 0.0f, [&] { ++chained; });
        }
    });
    world.StepFixed(SECOND / 2 + 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(chained, 0);
    world.StepFixed(1);
    EXPECT_EQ(chained, 1);

    // A completion callback restarting its own kind of tween keeps a loop of one-shots going.
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 3) Tweens::DelayedCall(world, owner, 0.1f, again);
    };
    Tweens::DelayedCall(world, owner, 0.1f, again);
    world.StepFixed(SECOND);
    EXPECT_EQ(rounds, 3);
}

TEST_F(TweenSystemTest, UnusableRequestsAreLoggedAndStartNothing) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Tweens::Float(world, owner, 0.0f, 1.0f, nan, [](float) {}).IsActive());
    EXPECT_FALSE(Tweens::Float(world, owner, 0.0f, 1.0f, -1.0f, [](float) {}).IsActive());
    EXPECT_FALSE(Tweens::Float(world, owner, 0.0f, 1.0f, 1.0f, nullptr).IsActive());
    EXPECT_FALSE(Tweens::Float(world, owner, nullptr, 0.0f, 1.0f, 1.0f).IsActive());
    EXPECT_FALSE(Tweens::DelayedCall(world, owner, 1.0f, nullptr).IsActive());
    EXPECT_EQ(log.Errors().size(), 5u);
    for (const std::string& line : log.Errors()) EXPECT_NE(line.find("'owner'"), std::string::npos) << line;

    // A zero-length tween cannot loop forever; it plays once and lands on its end.
    log.Clear();
    Track(0.0f, 3.0f, 0.0f).SetLoops(-1, LoopType::Incremental);
    world.StepFixed(1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
