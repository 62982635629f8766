/*
 * Checks how the service registry hands out backends, and what the desktop analytics and consent
 * backends do with what they are given. Setters swap a backend, and a reset or a null brings the
 * desktop one back. Desktop analytics sends each event three ways: to the log, to an in-memory
 * list and to a file with one JSON line per event. The registry is shared by all tests, so the
 * fixture resets it after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TestDataDir.h"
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
    // Runs before the members are destroyed, so the data folder still exists while the backends
    // are let go.
    void TearDown() override { Services::Reset(); }
    // The desktop analytics service writes its file here, never into the player's folder.
    TestDataDir dataDir;
};

TEST_F(ServicesTest, DesktopBackendsAreTheDefaults) {
    // Clears whatever an earlier test in the same process may have installed.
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
    // The null entry is dropped and the order kept, so the second service moves from index 2 to
    // index 1.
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
    // Compares the whole event, so the empty secondary name must equal the default one.
    EXPECT_EQ(analytics.Events()[0], (AnalyticsEvent{.kind = AnalyticsEvent::Kind::Progression,
                                                     .status = ProgressionStatus::Complete,
                                                     .id = "Level_0001",
                                                     .value = 0.0}));
    // An event without a value stays distinct from one with the value 0.0.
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
    // Exactly one query: installing the source does not ask it anything.
    EXPECT_EQ(recording->Queries(), 1);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty list. A raw line break inside an event would show up
// as an extra line.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TEST_F(ServicesTest, DesktopAnalyticsAppendsOneJsonLinePerEventToTheDataFolder) {
    const std::string path = dataDir.File(engine::DesktopAnalyticsService::FILE_NAME);
    {
        // The scope ends the first session before the second opens the same file. Its three events
        // plus one later make the four lines expected below.
        engine::DesktopAnalyticsService analytics;
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0001");
        analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_0001", "Part_0002", 0.0);
        analytics.DesignEvent("Time:Level_0001", 12.5);
        EXPECT_EQ(analytics.FilePath(), path);
    }
    // A later session appends; a name with a quote, a line break and broken UTF-8 stays one line.
    engine::DesktopAnalyticsService later;
    later.DesignEvent("Say \"hi\"\nnow \xC3");

    const std::vector<std::string> lines = FileLines(path);
    ASSERT_EQ(lines.size(), 4u);
    // Absent fields are left out, while a score of zero is still written as 0.0. The lone \xC3
    // starts a two-byte UTF-8 sequence that never finishes, so it becomes U+FFFD, the bytes EF BF
    // BD. Those bytes sit in an ordinary literal because raw strings do not process escapes.
    const std::vector<std::string> expected = {
        R"("kind":"progression","status":"Start","id":"Level_0001"})",
        R"("kind":"progression","status":"Complete","id":"Level_0001","secondary":"Part_0002","score":0.0})",
        R"("kind":"design","id":"Time:Level_0001","value":12.5})",
        R"("kind":"design","id":"Say \"hi\"\nnow )"
        "\xEF\xBF\xBD"
        R"("})",  // replacement character
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // {"utc":"2026-12-24T01:40:00Z", then the event.
        EXPECT_TRUE(lines[i].starts_with(R"({"utc":")")) << lines[i];
        // Cuts off the time stamp, which differs on each run. In the example above the Z is at
        // index 27, so the comparison starts at index 30, with "kind".
        EXPECT_EQ(lines[i].substr(lines[i].find("Z\",") + 3), expected[i]) << lines[i];
    }
    // Only the owner may read or write the file; the mask limits the check to the ordinary
    // permission bits.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ServicesTest, DesktopAnalyticsThatCannotWriteLogsOnceAndKeepsGoing) {
    LogCapture log;
    // The parent folder does not exist, so the file cannot be opened.
    engine::DesktopAnalyticsService analytics(dataDir.File("missing-folder/analytics.jsonl"));
    analytics.DesignEvent("A");
    analytics.DesignEvent("B");
    EXPECT_EQ(analytics.Events().size(), 2u);
    // Two events failed to reach the file but only the first failure is logged, which keeps a
    // broken disk from flooding the log. Both events remain in memory.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("missing-folder/analytics.jsonl"), std::string::npos);
}

}  // namespace
