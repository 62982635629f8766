/*
 * Drives a Scaler through looping and one-shot passes in a stepped world and watches the local
 * scale of its object. Activate must come first: it hands over the infos, sets a unit scale and
 * runs one frame, so that every later departure from one means a pass is under way. The tests then
 * start something by index or name, step time forward and compare the scale, the playing and
 * waiting state, the task count and the logged errors. Times are chosen to fall clearly inside or
 * outside a delay or pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AmbientFixture.h"
#include "LogCapture.h"
#include "ambient/Scaler.h"
#include "engine/AnimationCurve.h"

namespace {

using freefall::ScaleInfo;
using freefall::Scaler;

// The curve is flat at a size other than one, so the object differs from its original scale for
// the whole pass and not just at a peak. The mode is left at its default, and tests give two infos
// different sizes to tell which one is playing.
std::shared_ptr<ScaleInfo> Info(const std::string& name, float delay, float duration, float loopCycle,
                                float size = 2.0f) {
    auto info = std::make_shared<ScaleInfo>();
    info->SetName(name);
    info->_curveA = engine::AnimationCurve::Constant(0.0f, 1.0f, size);
    info->Delay = delay;
    info->Duration = duration;
    info->LoopCycle = loopCycle;
    return info;
}

class ScalerTest : public ambient_test::AmbientFixture {
protected:
    // The object starts inactive so that a test can fill the scaler's list before activation. It
    // is declared ahead of scaler because that member's initializer uses it.
    engine::SceneObject& object = MakeInactive("Pulse");
    Scaler& scaler = object.AddComponent<Scaler>();

    // The infos and the unit scale have to be in place before SetActive: the first frame records
    // the original scale, and repeated names are reported during this call.
    void Activate(std::vector<std::shared_ptr<ScaleInfo>> infos) {
        for (auto& info : infos) scaler._scaleInfos.push_back(info);
        object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        object.SetActive(true);
        world.StepFixed(1);  // the first frame notes the original scale
    }
    bool Scaled() const { return object.GetTransform().LocalScale() != engine::Vec3::One; }

    struct Pass {
        double start, end;
    };
    // Steps `seconds` and lists the stretches during which the object was scaled.
    std::vector<Pass> Passes(double seconds) {
        // An end of -1 marks a pass that is still open. A pass still running when the time is up
        // keeps that value, which tells the caller that it never returned to the original scale.
        std::vector<Pass> passes;
        // Adding 0.5 rounds to the nearest whole frame instead of cutting a frame off when the
        // division lands just below an integer.
        const int frames = static_cast<int>(seconds / FRAME + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The time before the step is kept because a pass is seen to be over one frame late:
            // the end recorded is that of the last frame still scaled.
            const double before = Now();
            world.StepFixed(1);
            if (Scaled() && (passes.empty() || passes.back().end >= 0.0)) passes.push_back({Now(), -1.0});
            if (!Scaled() && !passes.empty() && passes.back().end < 0.0) passes.back().end = before;
        }
        return passes;
    }
};

TEST_F(ScalerTest, CycleStartsAPassEveryLoopCycleAfterTheDelay) {
    Activate({Info("beat", 0.5f, 1.0f, 3.0f)});
    const double start = Now();
    scaler.PlayLoop(0);
    // With a delay of 0.5 and a cycle of 3, passes start at 0.5, 3.5 and 6.5 seconds. The third
    // ends at 7.5, so 7.8 seconds sees it close, and a fourth would not start before 9.5.
    const std::vector<Pass> passes = Passes(7.8);
    ASSERT_EQ(passes.size(), 3u);
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(passes[i].start - start, 0.5 + 3.0 * static_cast<double>(i), 1.5 * FRAME);
        EXPECT_NEAR(passes[i].end - passes[i].start, 1.0, 1.5 * FRAME);
    }
    EXPECT_TRUE(scaler.IsLooping());
    EXPECT_FALSE(Scaled());  // each pass ended at the original scale
}

TEST_F(ScalerTest, CycleShorterThanDelayAndPassRunsPassesBackToBack) {
    // The cycle of 0.5 is shorter than the pass of 1.0, so the next pass is already due when one
    // ends. The whole 3.5 seconds therefore reads as a single open stretch.
    Activate({Info("rush", 0.0f, 1.0f, 0.5f)});
    scaler.PlayLoop("rush");
    const std::vector<Pass> passes = Passes(3.5);
    ASSERT_EQ(passes.size(), 1u);  // never back at the original scale for a frame
    EXPECT_LT(passes[0].end, 0.0);
}

TEST_F(ScalerTest, OneShotEndsAtTheOriginalScaleAndThenCallsBack) {
    Activate({Info("pop", 0.25f, 0.5f, 0.0f)});
    int ended = 0;
    // Starts as true so that the check below fails if the callback does not run or runs while the
    // scaler still counts as playing.
    bool playingInCallback = true;
    engine::Vector3 scaleInCallback;
    scaler.Play(0, [&] {
        ++ended;
        playingInCallback = scaler.IsPlaying();
        scaleInCallback = object.GetTransform().LocalScale();
    });
    // The pass runs from 0.25 to 0.75 seconds. The three steps land at 0.1 in the delay, at 0.4
    // inside the pass and at 0.9 after its end.
    StepSeconds(0.1);
    EXPECT_FALSE(scaler.IsPlaying());  // still in the delay
    StepSeconds(0.3);
    EXPECT_TRUE(scaler.IsPlaying());
    EXPECT_EQ(object.GetTransform().LocalScale(), (engine::Vector3{2.0f, 2.0f, 2.0f}));
    StepSeconds(0.5);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(playingInCallback);
    EXPECT_EQ(scaleInCallback, engine::Vec3::One);
}

TEST_F(ScalerTest, EndCallbackMayStartTheNextOneShot) {
    Activate({Info("first", 0.0f, 0.25f, 0.0f), Info("second", 0.0f, 0.25f, 0.0f, 3.0f)});
    int secondEnded = 0;
    // The scaler must have finished its own bookkeeping before it calls back, or the nested Play
    // would be refused or wiped out. The first pass ends at 0.25, so at 0.4 the size 3 of the
    // second shows, and by 0.7 that one is over too.
    scaler.Play(0, [&] { scaler.Play(1, [&] { ++secondEnded; }); });
    StepSeconds(0.4);
    EXPECT_EQ(object.GetTransform().LocalScale(), (engine::Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_TRUE(scaler.IsPlaying());
    StepSeconds(0.3);
    EXPECT_EQ(secondEnded, 1);
    EXPECT_FALSE(scaler.IsPlaying());
}

TEST_F(ScalerTest, OneShotByIndexIsRefusedWhilePlayingUnlessInterrupting) {
    Activate({Info("long", 0.0f, 1.0f, 0.0f), Info("short", 0.0f, 0.25f, 0.0f, 3.0f)});
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt);
        scaler._interrupt = interrupt;
        scaler.Play(0, {});
        StepSeconds(0.2);
        scaler.Play(1, {});
        StepSeconds(0.1);
        EXPECT_EQ(object.GetTransform().LocalScale().x, interrupt ? 3.0f : 2.0f);
        // Brings the clock to about 1.3 seconds after the first Play, past the end of either
        // one-shot, so the next round of the loop starts with nothing playing.
        StepSeconds(1.0);
        EXPECT_FALSE(scaler.IsPlaying());
    }
}

TEST_F(ScalerTest, LookupsThatFindNothingLogTheExactLineAndStartNothing) {
    Activate({Info("a", 0.0f, 1.0f, 1.0f), Info("b", 0.0f, 1.0f, 1.0f), Info("c", 0.0f, 1.0f, 1.0f)});
    LogCapture log;
    scaler.Play(7, {});
    scaler.Play(-1, {});
    scaler.Play("missing", {});
    scaler.PlayLoop(3);
    scaler.PlayLoop("nope");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "Unable to find ScaleInfo with index 7", "Unable to find ScaleInfo with index -1",
                  "Unable to find ScaleInfo named missing", "Unable to find ScaleInfo with index 3",
                  "Unable to find ScaleInfo named nope"}));
    // A failed lookup must not leave a task behind, neither for a one-shot nor for a loop.
    EXPECT_EQ(scaler.RunningTaskCount(), 0u);
    EXPECT_EQ(scaler.GetScaleInfoByName("b"), scaler.GetScaleInfoByIndex(1));
}

TEST_F(ScalerTest, FailedLookupAfterACutOneShotLeavesNothingPlaying) {
    Activate({Info("a", 0.0f, 1.0f, 0.0f), Info("b", 0.0f, 0.25f, 0.0f, 3.0f)});
    scaler.Play(0, {});
    StepSeconds(0.2);
    ASSERT_TRUE(scaler.IsPlaying());
    LogCapture log;
    // Play by name cuts the running one-shot before it looks the name up, so even a failed lookup
    // has to clear the playing state.
    scaler.Play("missing", {});  // cuts the one-shot, then finds nothing
    EXPECT_FALSE(scaler.IsPlaying());
    scaler.Play(1, {});  // so a one-shot by index is not refused afterwards
    StepSeconds(0.1);
    EXPECT_EQ(object.GetTransform().LocalScale().x, 3.0f);
}

TEST_F(ScalerTest, StopCancelsAWaitAtOnceButLetsAPassFinish) {
    Activate({Info("beat", 0.5f, 1.0f, 2.0f)});
    scaler.PlayLoop(0);
    StepSeconds(0.2);
    ASSERT_TRUE(scaler.IsWaiting());
    // At 0.2 seconds the loop is still in its 0.5 second delay, so there is no pass to finish and
    // the task count drops to zero within this call.
    scaler.Stop(true);
    EXPECT_EQ(scaler.RunningTaskCount(), 0u);
    EXPECT_FALSE(scaler.IsLooping());

    scaler.PlayLoop(0);
    // The restarted pass runs from 0.5 to 1.5 seconds. Stop comes at 0.8, the check at 1.0 still
    // finds it scaled and the one at 1.6 finds it done. The final two seconds reach 3.6, beyond
    // 2.5 where the next pass would have begun.
    StepSeconds(0.8);  // mid-pass
    ASSERT_TRUE(Scaled());
    scaler.Stop(true);
    StepSeconds(0.2);
    EXPECT_TRUE(Scaled());  // the pass goes on
    StepSeconds(0.6);
    EXPECT_FALSE(Scaled());
    EXPECT_EQ(scaler.RunningTaskCount(), 0u);
    StepSeconds(2.0);
    EXPECT_FALSE(Scaled());  // and no later pass
}

TEST_F(ScalerTest, RepeatedNamesKeepTheFirstAndSaySo) {
    // The capture has to exist before Activate, since that is when the repeated name is logged.
    LogCapture log;
    Activate({Info("same", 0.0f, 1.0f, 1.0f), Info("same", 0.0f, 1.0f, 1.0f)});
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("same"), std::string::npos);
    EXPECT_EQ(scaler.GetScaleInfoByName("same"), scaler.GetScaleInfoByIndex(0));
}

TEST_F(ScalerTest, PlayWithoutArgumentsPlaysTheFirstEntryWhenThereIsOne) {
    Activate({});
    LogCapture log;
    scaler.Play();
    EXPECT_TRUE(log.Errors().empty());
    // Added after activation, so this also shows that Play without arguments looks at the list as
    // it is at the time of the call.
    scaler._scaleInfos.push_back(Info("only", 0.0f, 0.5f, 0.0f));
    scaler.Play();
    StepSeconds(0.1);
    EXPECT_TRUE(scaler.IsPlaying());
}

}  // namespace
