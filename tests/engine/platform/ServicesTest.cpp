#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/platform/DesktopAnalyticsService.h"
#include "engine/platform/DesktopConsentSource.h"
#include "engine/platform/RecordingAnalyticsService.h"
#include "engine/platform/RecordingAttributionService.h"
#include "engine/platform/RecordingConsentSource.h"
#include "engine/platform/Services.h"

namespace {

using engine::AnalyticsEvent;
using engine::ProgressionStatus;
using engine::Services;

class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, DesktopBackendsAreTheDefaults) {
    Services::Reset();
    EXPECT_NE(dynamic_cast<engine::DesktopAnalyticsService*>(&Services::Analytics()), nullptr);
    EXPECT_TRUE(Services::Consent().HasConsent());
    EXPECT_EQ(Services::Attribution().size(), 1u);
}

TEST_F(ServicesTest, SettersReplaceBackendsAndNullRestoresTheDesktopOne) {
    auto analytics = std::make_shared<engine::RecordingAnalyticsService>();
    Services::SetAnalytics(analytics);
    EXPECT_EQ(&Services::Analytics(), analytics.get());
    Services::SetAnalytics(nullptr);
    EXPECT_NE(dynamic_cast<engine::DesktopAnalyticsService*>(&Services::Analytics()), nullptr);

    auto first = std::make_shared<engine::RecordingAttributionService>();
    auto second = std::make_shared<engine::RecordingAttributionService>();
    Services::SetAttribution({first, nullptr, second});
    ASSERT_EQ(Services::Attribution().size(), 2u);
    EXPECT_EQ(Services::Attribution()[1], second);
}

TEST_F(ServicesTest, DesktopAnalyticsLogsAndKeepsEvents) {
    LogCapture log;
    engine::DesktopAnalyticsService analytics;
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_0001", {}, 0.0);
    analytics.DesignEvent("Time:Level_0001", 12.5);
    analytics.DesignEvent("AdsEstimation:Banner:Show");
    ASSERT_EQ(analytics.Events().size(), 3u);
    EXPECT_EQ(analytics.Events()[0], (AnalyticsEvent{.kind = AnalyticsEvent::Kind::Progression,
                                                     .status = ProgressionStatus::Complete,
                                                     .id = "Level_0001",
                                                     .value = 0.0}));
    EXPECT_EQ(analytics.Events()[2].value, std::nullopt);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Analytics (desktop): design Time:Level_0001 = 12.5"),
              lines.end());
}

TEST_F(ServicesTest, ConsentSourcesAnswerWhatWasSet) {
    engine::DesktopConsentSource desktop;
    EXPECT_TRUE(desktop.HasConsent());
    desktop.SetConsent(false);
    EXPECT_FALSE(desktop.HasConsent());

    auto recording = std::make_shared<engine::RecordingConsentSource>(false);
    Services::SetConsent(recording);
    EXPECT_FALSE(Services::Consent().HasConsent());
    EXPECT_EQ(recording->Queries(), 1);
}

}  // namespace
