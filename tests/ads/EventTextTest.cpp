/*
 * Checks that numbers in event names and JSON lines keep one form while the process locale uses
 * German punctuation. The test brings the services up, switches the locale, proves on a plain
 * stream that the switch took effect, and then compares the formatter, the level events and the
 * desktop JSON line with fixed strings. The locale is process-wide state, so a guard object puts
 * it back at the end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>

#include "AdsTestServices.h"
#include "ads/Analytics.h"
#include "ads/EventText.h"
#include "ads/Level.h"
#include "engine/platform/DesktopAnalyticsService.h"

namespace {

using DulmoSDK::EventText;

// German number punctuation: "1.234.567,5".
class GermanPunctuation : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, so "\3" means repeated groups of three; "3" would
    // mean groups of 51.
    std::string do_grouping() const override { return "\3"; }
};

// The device's locale set to German for the test: the C library's when the
// machine has it, and the C++ one always.
class GermanLocale {
public:
    // std::locale::global returns the locale it replaces, so the initialiser installs the new one
    // and saves the old. The facet belongs to the locale, which deletes it.
    GermanLocale()
        : m_previous(std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation))) {
        // A locale built from a facet has no name, so installing it left the C library's locale
        // alone and this still reads the old one. It is copied because later setlocale calls may
        // overwrite the buffer.
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_previousC = current != nullptr ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            // An unknown name returns null and changes nothing, so the first one present wins.
            if (std::setlocale(LC_ALL, name) != nullptr) break;
        }
    }
    ~GermanLocale() {
        std::locale::global(m_previous);
        // Comes second because installing a named C++ locale also sets the C one.
        std::setlocale(LC_ALL, m_previousC.c_str());
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    std::locale m_previous;
    std::string m_previousC;
};

TEST(EventTextTest, NumbersInEventsIgnoreTheDeviceLocale) {
    AdsTestServices services;
    services.analytics->Initialize();
    GermanLocale german;
    std::ostringstream localized;
    localized << 1234567;
    ASSERT_EQ(localized.str(), "1.234.567");  // the locale is in force
    localized.str("");
    localized << 0.875;
    ASSERT_EQ(localized.str(), "0,875");

    EXPECT_EQ(EventText::Decimal(0.875), "0.875");
    // Fits seven significant digits: 1234567.5 loses its fraction, and 0.1f, about 0.1000000015 as
    // a double, becomes 0.1.
    EXPECT_EQ(EventText::Decimal(1234567.5), "1234568");
    EXPECT_EQ(EventText::Decimal(0.1f), "0.1");
    EXPECT_EQ(EventText::Decimal(1.0e-8), "1e-08");
    EXPECT_EQ(EventText::Integer(1234567), "1234567");
    EXPECT_EQ(EventText::FourDigits(7), "0007");
    // Four is a minimum width: longer numbers are not cut.
    EXPECT_EQ(EventText::FourDigits(12345), "12345");
    EXPECT_EQ(DulmoSDK::Analytics::Level::FormatLevelNumber("1234"), "Level_1234");

    auto& level = VelmoraTools::DulmoManager::Analytics::GetLevel(1234);
    level.SetWorld(1000);
    level.PlayerPerformance("Accuracy", 2.5f);
    level.IncrementalUpgrade("Speed", 1000);
    EXPECT_EQ(services.Names(),
              (std::vector<std::string>{"PlayerPerformance:Level_1234:World_1000:Accuracy:2.5",
                                        "SpeedLvl:Level_1234:World_1000:1000"}));

    const std::string line = engine::DesktopAnalyticsService::JsonLine(
        {.kind = engine::AnalyticsEvent::Kind::Design, .id = "Time:Level_0001", .value = 12.5}, "utc");
    EXPECT_EQ(line, R"({"utc":"utc","kind":"design","id":"Time:Level_0001","value":12.5})");
}

}  // namespace
