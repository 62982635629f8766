/*
 * Plays a LevelInfo through whole attempts in stepped time and checks its state, its log lines and
 * the screens it shows, from the opening cover to victory or defeat. Each test builds a level from
 * a list of phase durations in seconds, gets it running by a tap, by StartRunning or by a start
 * phase given to Build, and then moves the clock with StepSeconds. The steps are chosen to land
 * just before or after a deadline, so changing a delay in the level usually means recomputing
 * them. The fog and tutorial tests also go through the shared render settings and settings store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "LevelRunFixture.h"
#include "LogCapture.h"
#include "engine/EncryptedSettingsStore.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/FogPhase.h"
#include "game/LevelInfo.h"
#include "menus/States.h"

using freefall::LevelInfo;
using game_test::Design;
using VelmoraTools::Menus::States;

namespace {

class LevelInfoTest : public game_test::LevelRunFixture {
protected:
    // The whole text must match, not just a part of it, so an expected line has to be spelled out
    // exactly.
    bool Logged(const LogCapture& log, const std::string& text) const {
        return std::any_of(log.Lines().begin(), log.Lines().end(),
                           [&](const LogCapture::Line& line) { return line.text == text; });
    }
};

}  // namespace

TEST_F(LevelInfoTest, StartSequenceHidesTheCoverThenShowsTheStartScreenAndWaitsForTheTap) {
    LevelInfo& level = Build(Design({10.0f}));
    world.StepFixed();
    EXPECT_EQ(black->State(), States::Shown);
    StepSeconds(0.3);
    // The cover goes first and the start screen follows: at 0.3 s the cover is gone but the start
    // screen is not up yet, and by 0.6 s it is fully shown.
    EXPECT_TRUE(black->IsHiddenOrAlmost());
    EXPECT_FALSE(start->IsDisplayed());
    StepSeconds(0.3);
    EXPECT_EQ(start->State(), States::Shown);
    StepSeconds(5.0);
    EXPECT_FALSE(level.HasStarted()) << "nothing runs before the tap";

    Tap();
    world.StepFixed();
    EXPECT_TRUE(level.HasStarted());
    EXPECT_TRUE(start->IsHiddenOrAlmost());
    // The local variable hides the fixture's member of the same name, which is a screen, so this->
    // is needed to reach it.
    EXPECT_TRUE(this->level->IsDisplayed());
}

TEST_F(LevelInfoTest, PercentLevelTimeFollowsTheDesignsFullDuration) {
    LevelInfo& level = Build(Design({10.0f, 5.0f, 8.0f}));
    StartRunning();
    EXPECT_FLOAT_EQ(level.FullDuration(), 23.0f);
    const double started = level.StartedAt();
    // Starting may already have used up some level time, so that part is subtracted to land on
    // 11.5 s, half of 23 s.
    StepSeconds(11.5 - (Now() - started));
    EXPECT_NEAR(level.PercentLevelTime(), 0.5f, 0.01f);
    // This goes to about 26.5 s, past the 23 s total, so the ratio must be held at 1.
    StepSeconds(15.0);
    EXPECT_FLOAT_EQ(level.PercentLevelTime(), 1.0f);
}

TEST_F(LevelInfoTest, ADesignOfZeroSecondsIsCompleteAtOnce) {
    LevelInfo& level = Build(Design({0.0f}));
    StartRunning();
    EXPECT_FLOAT_EQ(level.FullDuration(), 0.0f);
    // Dividing elapsed time by a zero duration would give no usable ratio, so this case has to
    // count as complete.
    EXPECT_FLOAT_EQ(level.PercentLevelTime(), 1.0f);
}

TEST_F(LevelInfoTest, PhasesRunInOrderThenTheEndingLogsAndShowsVictory) {
    LogCapture log;
    LevelInfo& level = Build(Design({1.0f, 2.0f}));
    StartRunning();
    EXPECT_EQ(level.PhaseIndex(), 0);
    // Measured from the start, phase 0 ends at 1 s and phase 1 at 3 s, so the checks fall at about
    // 1.1 s and 3.1 s. Victory is due 6.75 s after the ending begins, at about 9.75 s: it is
    // absent at 6.1 s and up at 9.9 s.
    StepSeconds(1.1);
    EXPECT_EQ(level.PhaseIndex(), 1);
    StepSeconds(2.0);
    EXPECT_TRUE(level.IsEnding());
    EXPECT_TRUE(Logged(log, "Level time is 3 seconds."));
    EXPECT_TRUE(player->IsImmune()) << "the won attempt takes no more damage";
    EXPECT_FALSE(Logged(log, "[LevelInfo] NO MORE PHASE IN STOCK"));
    StepSeconds(3.0);
    EXPECT_TRUE(Logged(log, "[LevelInfo] NO MORE PHASE IN STOCK"));
    EXPECT_FALSE(victory->IsDisplayed());
    StepSeconds(3.8);  // 1 s + 0.75 s + 5 s after the ending began
    EXPECT_TRUE(victory->IsDisplayed());
    EXPECT_FALSE(this->level->IsDisplayed());
}

TEST_F(LevelInfoTest, ForcedSwitchEndsThePhaseOneSecondLaterAndIsIgnoredWhilePending) {
    LevelInfo& level = Build(Design({30.0f, 30.0f}));
    StartRunning();
    level.SwitchNextPhase();
    EXPECT_TRUE(level.IsSwitchPending());
    StepSeconds(0.5);
    // The second request comes halfway through the one-second wait. If it restarted the wait, the
    // switch would come at 1.5 s and the index would still be 0 at the 1.1 s check.
    level.SwitchNextPhase();
    StepSeconds(0.6);
    EXPECT_EQ(level.PhaseIndex(), 1) << "one switch for two requests";
    EXPECT_FALSE(level.IsSwitchPending());

    // In the last phase it leads to the ending, not back to the first phase.
    level.SwitchNextPhase();
    StepSeconds(1.1);
    EXPECT_TRUE(level.IsEnding());
    // Once the ending runs, the index stands one past the last phase, equal to the phase count.
    EXPECT_EQ(level.PhaseIndex(), 2);
}

TEST_F(LevelInfoTest, DeathCancelsAPendingSwitchAndShowsDefeat) {
    LevelInfo& level = Build(Design({30.0f, 30.0f}));
    StartRunning();
    level.SwitchNextPhase();
    StepSeconds(0.5);
    player->OnDeath.Invoke();
    EXPECT_TRUE(level.IsPlayerDead());
    EXPECT_FALSE(level.IsSwitchPending());
    level.SwitchNextPhase();
    EXPECT_FALSE(level.IsSwitchPending()) << "no switch once the player is dead";
    // Defeat is due about 1.5 s after the death, so it is checked at 1.4 s and 1.6 s. The
    // cancelled switch had only 0.5 s left, so an index still at 0 shows that it never fired.
    StepSeconds(1.4);
    EXPECT_FALSE(defeat->IsDisplayed());
    StepSeconds(0.2);
    EXPECT_TRUE(defeat->IsDisplayed());
    EXPECT_EQ(level.PhaseIndex(), 0);
    // 40 s is longer than the 30 s phase, so a loop that was still running would have moved on by
    // now.
    StepSeconds(40.0);
    EXPECT_FALSE(level.IsEnding()) << "the stopped loop never reaches the ending";
}

TEST_F(LevelInfoTest, ADeathDuringTheEndingIsIgnored) {
    LevelInfo& level = Build(Design({1.0f}));
    StartRunning();
    StepSeconds(1.5);
    ASSERT_TRUE(level.IsEnding());
    player->OnDeath.Invoke();
    EXPECT_FALSE(level.IsPlayerDead());
    StepSeconds(8.0);
    EXPECT_TRUE(victory->IsDisplayed());
    EXPECT_FALSE(defeat->IsDisplayed());
}

TEST_F(LevelInfoTest, FogEffectEndsWithEverythingExactlyCleared) {
    auto sky = std::make_shared<engine::Material>();
    engine::RenderSettings::Current().skybox = sky;
    LevelInfo& level = Build(Design({60.0f}));
    level._groundIslandMaterial = std::make_shared<engine::Material>();
    StartRunning();
    // This phase is not part of the design; it is handed straight to the level. Its timeline is
    // 0.3 s of delay, 0.7 s to appear, 1 s held and 0.9 s to fade, 2.9 s in all. The check at 1.3
    // s falls in the held part, and the one at 3.3 s comes after the end.
    auto fog = std::make_shared<freefall::FogPhase>();
    fog->SetDelayBeforeFog(0.3f);
    fog->SetFogApparitionTime(0.7f);
    fog->SetFogDurationTime(1.0f);
    fog->SetFogDisapparitionTime(0.9f);
    fog->SetFogDensity(0.05f);
    fog->SetFogSkyboxGreyOpacity(0.6f);
    level.ForceFogPhase(fog);
    EXPECT_TRUE(level.IsInFog());
    EXPECT_EQ(level.FogPhase(), fog);
    StepSeconds(1.3);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogDensity, 0.05f);
    EXPECT_FLOAT_EQ(sky->GetFloat(LevelInfo::FOG_FILL), 0.6f);
    EXPECT_FLOAT_EQ(level._groundIslandMaterial->GetColor(LevelInfo::GROUND_COLOR).a,
                    LevelInfo::GROUND_FOG_ALPHA);
    auto other = std::make_shared<freefall::FogPhase>();
    level.ForceFogPhase(other);
    EXPECT_EQ(level.FogPhase(), fog) << "ignored while a fog effect runs";

    StepSeconds(2.0);
    EXPECT_FALSE(level.IsFogEffectRunning());
    EXPECT_FALSE(level.IsInFog());
    EXPECT_EQ(level.FogPhase(), nullptr);
    // These values must land exactly on 0 and 1, so the fade has to finish by setting its end
    // values; stopping at the last blended step could leave a trace of fog behind.
    EXPECT_EQ(engine::RenderSettings::Current().fogDensity, 0.0f);
    EXPECT_EQ(sky->GetFloat(LevelInfo::FOG_FILL), 0.0f);
    EXPECT_EQ(sky->GetFloat(LevelInfo::FOG_HEIGHT), 0.0f);
    EXPECT_EQ(level._groundIslandMaterial->GetColor(LevelInfo::GROUND_COLOR).a, 1.0f);

    level.ForceFogPhase(other);
    EXPECT_TRUE(level.IsFogEffectRunning()) << "a later fog cloud starts a new effect";
}

TEST_F(LevelInfoTest, FrozenTimeHoldsTheLevelWhileTheRampCompletesInRealTime) {
    LevelInfo& level = Build(Design({10.0f}));
    StartRunning();
    StepSeconds(2.0);
    level.ModifyTimeScale(0.0f);
    // The ramp must run on real time. On scaled time it would slow itself down on the way to 0,
    // and could never climb back from 0 to 1 afterwards.
    StepSeconds(0.55);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0);
    const float frozen = level.PercentLevelTime();
    // 20 s of steps is far more than the 8 s left in the design, so any leak of real time into the
    // level clock would show.
    StepSeconds(20.0);
    EXPECT_FLOAT_EQ(level.PercentLevelTime(), frozen);
    EXPECT_FALSE(level.IsEnding());
    level.ModifyTimeScale(1.0f);
    StepSeconds(0.55);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0);
}

TEST_F(LevelInfoTest, TutorialsCountAsSeenFromTheSettingsUnlessForced) {
    LevelInfo& level = Build(Design({10.0f}));
    EXPECT_FALSE(level.HasSeenMoveTutorial());
    // The setting is written after the level was built and still counts, so it is read when asked
    // for and not cached at the start.
    engine::EncryptedSettingsStore::Shared().SetInt(LevelInfo::PREF_TUTO_MOVE, 1);
    EXPECT_TRUE(level.HasSeenMoveTutorial());
    EXPECT_FALSE(level.HasSeenAimTutorial());
    level._forceTutorials = true;
    EXPECT_FALSE(level.HasSeenMoveTutorial());
}

TEST_F(LevelInfoTest, AStartPhaseBeginsThereAtOnceWithTheEarlierPhasesCountedAsPlayed) {
    LogCapture log;
    LevelInfo& level = Build(Design({10.0f, 5.0f, 8.0f}), 2);
    StepSeconds(0.3);
    EXPECT_TRUE(black->IsHiddenOrAlmost());
    EXPECT_TRUE(level.HasStarted()) << "no tap needed";
    EXPECT_EQ(level.PhaseIndex(), 2);
    EXPECT_TRUE(this->level->IsDisplayed());
    // The clock counts the 15 s passed over: 23 s in all, so 8 s from here to the end.
    EXPECT_NEAR(level.PercentLevelTime(), 15.0f / 23.0f, 0.01f);
    StepSeconds(2.0);
    EXPECT_FALSE(start->IsDisplayed()) << "the start screen is passed over";
    // About 8.8 s have passed since the build, more than the 8 s of the last phase but far less
    // than the 23 s of the full design.
    StepSeconds(6.5);
    EXPECT_TRUE(level.IsEnding()) << "only the last phase was played";
    // Index 2 is the last valid one of three phases, so the warning must not appear at this
    // boundary.
    EXPECT_FALSE(
        Logged(log, "[LevelInfo] Start phase 2 is past the design's 3 phases; starting at the last"));
}

TEST_F(LevelInfoTest, AStartPhasePastTheDesignStartsAtItsLastPhase) {
    LogCapture log;
    LevelInfo& level = Build(Design({10.0f, 5.0f}), 9);
    StepSeconds(0.3);
    EXPECT_EQ(level.PhaseIndex(), 1);
    // The index alone would not prove the clamp, since 9 wrapped around 2 phases is also 1; the
    // log line shows that the start was moved to the last phase.
    EXPECT_TRUE(Logged(log, "[LevelInfo] Start phase 9 is past the design's 2 phases; starting at the last"));
}
