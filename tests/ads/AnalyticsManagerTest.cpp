/*
 * Checks what the analytics layer sends for levels: event names, values, order and the measured
 * time of each attempt. Calls go from the manager to a level record and from there to the
 * recorders for analytics and attribution, which the tests read back. Time comes from stepping the
 * world, so durations are exact to within rounding. The SDK is set up on first use, which lets a
 * test withdraw consent before any service would start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestServices.h"
#include "ads/AnalyticsManager.h"
#include "ads/Level.h"
#include "ads/SDKSetup.h"
#include "ads/VelmoraSDK.h"
#include "engine/World.h"

namespace {

using DulmoSDK::SDKSetup;
using DulmoSDK::VelmoraSDK;
using DulmoSDK::Analytics::AnalyticsManager;
using DulmoSDK::Analytics::Level;
using Names = std::vector<std::string>;

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // Setup waits for the first call, so consent changed earlier in a test is already in force
    // when the services are created.
    AnalyticsManager& Manager() {
        if (VelmoraSDK::Analytics() == nullptr) SDKSetup::SetupSDK(world);
        return *VelmoraSDK::Analytics();
    }
    // The "Time:" values sent, in order.
    std::vector<double> Times() const {
        std::vector<double> times;
        for (const auto& event : services.analytics->Events()) {
            // A time event sent without a value is kept as -1, so it fails the comparison instead
            // of going unnoticed.
            if (event.id.starts_with("Time:")) times.push_back(event.value.value_or(-1.0));
        }
        return times;
    }

    AdsTestServices services;
    engine::World world;
};

TEST_F(AnalyticsManagerTest, WonAndLostLevelsSendTheirEventsInOrderWithOneTimeEach) {
    AnalyticsManager& manager = Manager();
    manager.GetLevel(1).ProgressionStart();
    world.StepSeconds(10.0);
    // The game controller's report of a won level.
    manager.GetLevel(1).ProgressionComplete().PostTime();
    // Starts at 10 seconds on the game clock and fails at 14, so its time is 4: the earlier
    // level's seconds are not included.
    manager.GetLevel(2).ProgressionStart();
    world.StepSeconds(4.0);
    manager.GetLevel(2).ProgressionFailed().PostTime();

    EXPECT_EQ(services.Names(), (Names{"Start Level_0001", "Complete Level_0001", "Time:Level_0001",
                                       "Start Level_0002", "Fail Level_0002", "Time:Level_0002"}));
    const auto& events = services.analytics->Events();
    // Indexes 1 and 4 are the Complete and Fail events in the list above.
    EXPECT_EQ(events[1].value, 0.0);  // the score of a result
    EXPECT_EQ(events[4].value, 0.0);
    ASSERT_EQ(Times().size(), 2u);
    EXPECT_NEAR(Times()[0], 10.0, 1e-3);
    EXPECT_NEAR(Times()[1], 4.0, 1e-3);
}

TEST_F(AnalyticsManagerTest, TimeIsMeasuredPerAttempt) {
    AnalyticsManager& manager = Manager();
    world.StepSeconds(2.0);
    // Never started: the time counts from application start.
    manager.GetLevel(1).PostTime();
    manager.GetLevel(1).ProgressionStart();
    world.StepSeconds(12.5);
    // Posting the time does not end the attempt. The failure right after it reports the same 12.5
    // seconds, because the attempt still counts from its start at 2.0.
    manager.GetLevel(1).PostTime();
    // The result closes the attempt and keeps its length, so PostTime sends 12.5 and not the zero
    // seconds since the result. It also sets the new starting point at 14.5, from which the next
    // failure at 17.5 gives 3.0.
    manager.GetLevel(1).ProgressionFailed().PostTime();
    // A retry reported without a start counts from the previous result, not from the first start.
    world.StepSeconds(3.0);
    manager.GetLevel(1).ProgressionFailed().PostTime();
    // Each attempt started again measures only itself.
    manager.GetLevel(1).ProgressionStart();
    world.StepSeconds(1.5);
    manager.GetLevel(1).ProgressionComplete().PostTime();

    const std::vector<double> times = Times();
    ASSERT_EQ(times.size(), 5u);
    EXPECT_NEAR(times[0], 2.0, 1e-3);
    EXPECT_NEAR(times[1], 12.5, 1e-3);
    EXPECT_NEAR(times[2], 12.5, 1e-3);
    EXPECT_NEAR(times[3], 3.0, 1e-3);
    EXPECT_NEAR(times[4], 1.5, 1e-3);
}

TEST_F(AnalyticsManagerTest, OneRecordPerLevelNamedWithFourDigits) {
    AnalyticsManager& manager = Manager();
    // Addresses are compared because a level must keep a single record: its start time lives
    // there. The number 1 and the text "1" lead to the same one.
    EXPECT_EQ(&manager.GetLevel(1), &manager.GetLevel(1));
    EXPECT_EQ(&manager.GetLevel(1), &manager.GetLevel("1"));
    EXPECT_NE(&manager.GetLevel(1), &manager.GetLevel(2));
    // Counts levels 1 and 2 only, so the shared list has to be empty when the test begins.
    EXPECT_EQ(AnalyticsManager::Levels().size(), 2u);

    // Plain numbers are padded to four digits and never cut: 7 becomes 0007 and 12345 stays whole.
    // Text and negative numbers get the prefix without padding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "Level_0001"},      {"7", "Level_0007"},      {"0042", "Level_0042"},
        {"12345", "Level_12345"}, {"Bonus", "Level_Bonus"}, {"-3", "Level_-3"},
    };
    for (const auto& [number, formatted] : cases) {
        EXPECT_EQ(Level::FormatLevelNumber(number), formatted) << number;
    }
}

TEST_F(AnalyticsManagerTest, RecordEventsNameTheLevel) {
    AnalyticsManager& manager = Manager();
    manager.GetLevel(3)
        .Score(120.0f)
        .Progression(50.0f)
        .EarnMoney(10.0f, 250.0f)
        .Reset()
        .Skip()
        .CustomEvent("Boost")
        .CustomEvent("Rings", 4.0f);
    manager.CustomEvent("Launch");

    // Ten calls give this list its nine names only if grouped by call: EarnMoney sends two events,
    // claimable 10 and total 250. Score and Reset share the bare level name and differ in value
    // alone, 120 against 0.
    EXPECT_EQ(services.Names(), (Names{"Level_0003", "Progression:Level_0003", "ClaimableMoney:Level_0003",
                                       "TotalMoney:Level_0003", "Level_0003", "Skip:Level_0003",
                                       "Level_0003:Boost", "Level_0003:Rings", "Launch"}));
    std::vector<std::optional<double>> values;
    for (const auto& event : services.analytics->Events()) values.push_back(event.value);
    // A custom event without a number has no value at all, which is different from the 0 that
    // Reset and Skip send.
    EXPECT_EQ(values, (std::vector<std::optional<double>>{120.0, 50.0, 10.0, 250.0, 0.0, 0.0, std::nullopt,
                                                          4.0, std::nullopt}));
}

TEST_F(AnalyticsManagerTest, AttributionServicesReceiveTheSameCalls) {
    Manager().GetLevel(1).ProgressionStart();
    Manager().GetLevel(1).ProgressionComplete().PostTime();
    std::vector<std::string> tracked;
    for (const auto& event : services.attribution->Events()) tracked.push_back(event.name);
    // Attribution gets the same steps under other names, LevelStarted and LevelPassed, while the
    // time event keeps its name.
    EXPECT_EQ(tracked, (Names{"LevelStarted:Level_0001", "LevelPassed:Level_0001", "Time:Level_0001"}));
    EXPECT_EQ(services.attribution->InitializeCalls(), 1);
    EXPECT_EQ(services.analytics->InitializeCalls(), 1);
}

TEST_F(AnalyticsManagerTest, WithoutConsentNoServiceStartsAndNothingIsSent) {
    // Has to precede the first Manager() call, since that is when the services would be
    // initialized. The level calls still work afterwards and simply send nothing.
    services.consent->SetConsent(false);
    Manager().GetLevel(1).ProgressionStart();
    Manager().GetLevel(1).ProgressionFailed().PostTime();
    EXPECT_EQ(services.analytics->InitializeCalls(), 0);
    EXPECT_EQ(services.attribution->InitializeCalls(), 0);
    EXPECT_TRUE(services.analytics->Events().empty());
    EXPECT_TRUE(services.attribution->Events().empty());
}

TEST_F(AnalyticsManagerTest, SetupCreatesTheSdkOnce) {
    EXPECT_TRUE(SDKSetup::SetupSDK(world));
    // The second setup reports false and leaves the existing SDK in place.
    EXPECT_FALSE(SDKSetup::SetupSDK(world));
    ASSERT_NE(VelmoraSDK::Instance(), nullptr);
    EXPECT_NE(VelmoraSDK::Advertisement(), nullptr);
    EXPECT_NE(VelmoraSDK::CrossPromo(), nullptr);
    EXPECT_EQ(&VelmoraSDK::Instance()->Owner(), world.Find("VelmoraSDK"));
    EXPECT_NE(world.Find("AttributionService"), nullptr);
    EXPECT_NE(world.Find("AnalyticsService"), nullptr);
}

}  // namespace

namespace {

TEST(AnalyticsFanOutTest, ServiceManagersLeaveWithTheirWorld) {
    // Lives outside the inner block so that it outlasts the world and can still be read after the
    // world is gone.
    AdsTestServices services;
    {
        engine::World world;
        DulmoSDK::SDKSetup::SetupSDK(world);
        // One manager for attribution and one for analytics. The list is shared by the process, so
        // entries left behind by a destroyed world would reach later tests.
        EXPECT_EQ(DulmoSDK::Analytics::AnalyticsFanOut::Shared().Managers().size(), 2u);
    }
    EXPECT_TRUE(DulmoSDK::Analytics::AnalyticsFanOut::Shared().Managers().empty());
    EXPECT_EQ(DulmoSDK::VelmoraSDK::Analytics(), nullptr);
    // The records outlive the world; their events find no service and go nowhere.
    DulmoSDK::Analytics::Level level("1");
    level.ProgressionComplete().PostTime();
    EXPECT_TRUE(services.analytics->Events().empty());
}

}  // namespace
