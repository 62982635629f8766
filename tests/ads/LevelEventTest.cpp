/*
 * Plays levels and steps against a recording analytics service and compares the names, order and
 * values that come out. The fixture supplies its own clock and moves it half a second per world
 * step, so playtimes are exact numbers. Ending a level or step sends its progression event first
 * and then a time event measured from its start. The last test swaps in a service that has not
 * been initialised and shows that events sent to it are dropped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AdsTestServices.h"
#include "ads/Analytics.h"
#include "ads/AnalyticsTime.h"
#include "ads/LevelEvent.h"
#include "engine/World.h"

namespace {

using VelmoraTools::DulmoManager::Analytics;
using VelmoraTools::DulmoManager::AnalyticsTime;
using VelmoraTools::DulmoManager::LevelEvent;
using Names = std::vector<std::string>;
using namespace std::chrono_literals;

class LevelEventTest : public ::testing::Test {
protected:
    LevelEventTest() {
        services.analytics->Initialize();
        // Set before the component exists, so that its readings come from now and not from the
        // system clock.
        AnalyticsTime::SetClock([this] { return now; });
        world.CreateObject("AnalyticsTime").AddComponent<AnalyticsTime>();
        // The clock stands still during this step, so session time later consists only of what
        // Play adds.
        world.StepFixed();
    }
    // Frames of half a second of wall clock each.
    void Play(int halfSeconds) {
        for (int i = 0; i < halfSeconds; ++i) {
            // The clock moves before the step, so the world runs each frame with the new time.
            now += 500ms;
            world.StepFixed();
        }
    }

    AdsTestServices services;
    std::chrono::system_clock::time_point now{std::chrono::hours(1000)};
    // Declared last and so destroyed first, while the clock value and the services still exist.
    engine::World world;
};

TEST_F(LevelEventTest, LevelWithIdAndWorld) {
    LevelEvent& level = Analytics::GetLevel(3, "abc");
    EXPECT_EQ(&Analytics::GetLevel(3, "other"), &level);  // the id counts only at creation
    EXPECT_EQ(Analytics::bLevelEvent, &level);
    level.SetWorld(2);

    level.ProgressionStart();
    // 8 x 0.5 s = 4 s, the value expected of the final Time event; nothing later in the test moves
    // the clock.
    Play(8);
    level.Score(10.0f);
    // One call sends two events, the claimable amount and then the total, which is why 95 is found
    // at index 4.
    level.Money(5.0f, 95.0f);
    level.Progression(0.5f);
    level.IncrementalUpgrade("Speed", 4);
    level.IncrementalOfflineReward(30.0f);
    level.PlayerPerformance("Rings", 12);
    level.PlayerPerformance("Accuracy", 0.875f);
    level.PlayerPerformance("Suit", std::string("Red"));
    level.CustomEvent("Boost");
    level.Reset();
    level.Skip();
    level.ProgressionComplete();

    // With an id, start and completion are each reported twice, by number and by LvlId, but the
    // time only once. The world appears in the score, money, progression, upgrade, reward and
    // performance names, and not in custom, reset, skip, start, complete or time ones.
    EXPECT_EQ(services.Names(), (Names{
                                    "Start Level_0003",
                                    "Start LvlId_abc",
                                    "Score:Level_0003:World_0002",
                                    "ClaimableMoney:Level_0003:World_0002",
                                    "TotalMoney:Level_0003:World_0002",
                                    "Progression:Level_0003:World_0002",
                                    "SpeedLvl:Level_0003:World_0002:4",
                                    "OfflineReward:Level_0003:World_0002",
                                    "PlayerPerformance:Level_0003:World_0002:Rings:12",
                                    "PlayerPerformance:Level_0003:World_0002:Accuracy:0.875",
                                    "PlayerPerformance:Level_0003:World_0002:Suit:Red",
                                    "Level_0003:Boost",
                                    "Reset:Level_0003",
                                    "Skip:Level_0003",
                                    "Complete Level_0003",
                                    "Complete LvlId_abc",
                                    "Time:Level_0003",
                                }));
    const auto& events = services.analytics->Events();
    EXPECT_EQ(events[2].value, 10.0);
    EXPECT_EQ(events[4].value, 95.0);
    // The upgrade level 4 is already the last part of the name, so the event carries no value.
    EXPECT_EQ(events[6].value, std::nullopt);
    EXPECT_EQ(events.back().value, 4.0);  // playtime since the start
}

TEST_F(LevelEventTest, LevelWithoutIdOrWorldAndItsSteps) {
    LevelEvent& level = Analytics::GetLevel(12);
    level.Score(1.0f);
    auto& step = level.GetStep(2);
    // Asking again for the same number gives the same step, so its start time survives between
    // calls.
    EXPECT_EQ(&level.GetStep(2), &step);
    EXPECT_EQ(level.bStepEvent, &step);
    step.ProgressionStart();
    Play(3);
    step.CustomEvent("Gate", 2.0f);
    step.Reset();
    step.Skip();
    // Failing the step reports only the step; the level stays open until its own call below.
    step.ProgressionFailed();
    level.ProgressionFailed();

    EXPECT_EQ(services.Names(),
              (Names{"Score:Level_0012", "Start Level_0012 Part_0002", "Level_0012:Part_0002:Gate",
                     "Reset:Level_0012:Part_0002", "Skip:Level_0012:Part_0002", "Fail Level_0012 Part_0002",
                     "Time:Level_0012:Part_0002", "Fail Level_0012", "Time:Level_0012"}));
    const auto& events = services.analytics->Events();
    // Three half seconds since the step's start.
    EXPECT_EQ(events[6].value, 1.5);
    EXPECT_EQ(events[8].value, 1.5);  // never started: the whole session so far
}

TEST_F(LevelEventTest, NothingReachesAServiceThatHasNotStarted) {
    auto unstarted = std::make_shared<engine::RecordingAnalyticsService>();
    engine::Services::SetAnalytics(unstarted);
    Analytics::CustomEvent("Launch");
    Analytics::GetLevel(1).ProgressionStart();
    EXPECT_TRUE(unstarted->Events().empty());
    unstarted->Initialize();
    Analytics::CustomEvent("Launch", 2.0f);
    // The two calls made before Initialize were dropped, not queued: had they been kept, at least
    // three events would be here.
    ASSERT_EQ(unstarted->Events().size(), 1u);
    EXPECT_EQ(unstarted->Events()[0].value, 2.0);
}

}  // namespace
