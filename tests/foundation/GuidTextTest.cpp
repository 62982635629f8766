// Fresh GUID texts: version-4 layout, and no repeats.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "foundation/GuidText.h"

using VelmoraTools::GuidText;

TEST(GuidTextTest, TextsAreVersionFourAndDoNotRepeat) {
    // The third group must start with the version digit 4 and the fourth with 8, 9, a or b, the
    // variant bits; regex_match covers the whole text, so braces or capitals fail.
    const std::regex layout("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string guid = GuidText::New();
        ASSERT_TRUE(std::regex_match(guid, layout)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 2000u);
}
