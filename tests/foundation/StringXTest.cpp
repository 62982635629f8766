// Number texts: abbreviations with cut-off decimals, "#.##" writing, thousands separators.
#include <gtest/gtest.h>

#include <string>

#include "foundation/StringX.h"

using VelmoraTools::StringX;

// These tests check number texts against tables of inputs and exact outputs. Numbers below a
// thousand keep their decimals behind a comma, while larger ones are divided by thousands and
// written with a point and a suffix. Decimals of abbreviated numbers are cut and not rounded:
// 12345 is 12.345 thousands and gives 12.34K, and 19999 gives 19.99K and not 20K. Trailing zeros
// disappear, so 1000.5 gives 1K.
TEST(StringXTest, FormatAbbreviatesFromAThousandAndKeepsSmallNumbersWithAComma) {
    const struct {
        const char* number;
        const char* expected;
    } cases[] = {
        {"0", "0"},
        {"", "0"},
        {"999", "999"},
        {"12.5", "12,5"},
        {".5", "0,5"},
        {"1000", "1K"},
        {"1000.5", "1K"},
        {"1050", "1.05K"},
        {"12345", "12.34K"},
        {"19999", "19.99K"},
        {"1234567", "1.23M"},
        {"1000000000", "1B"},
        {"1000000000000", "1T"},
        {"1000000000000000", "1Q"},
        {"1000000000000000000", "1KQ"},
        {"-1234", "-1.23K"},
        {"-123", "-123"},
        {"-2.5", "-2,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringX::Format(c.number), c.expected) << c.number;
}

// The argument counts thousands. Five of them make one Q, and the remainder goes in front: 6 = 1 +
// 5 gives KQ, 10 = 5 + 5 gives QQ and 11 = 1 + 5 + 5 gives KQQ.
TEST(StringXTest, SuffixesAboveFiveThousandsRepeatQ) {
    EXPECT_EQ(StringX::ThousandsSuffix(6), "KQ");
    EXPECT_EQ(StringX::ThousandsSuffix(10), "QQ");
    EXPECT_EQ(StringX::ThousandsSuffix(11), "KQQ");
}

TEST(StringXTest, ToStringFormatedWritesTwoDecimalsAtMostThenAbbreviates) {
    EXPECT_EQ(StringX::ToStringFormated(0), "0");
    EXPECT_EQ(StringX::ToStringFormated(0.0f), "0");
    EXPECT_EQ(StringX::ToStringFormated(12.5f), "12,5");
    EXPECT_EQ(StringX::ToStringFormated(3.14159), "3,14");
    EXPECT_EQ(StringX::ToStringFormated(0.5), "0,5");
    EXPECT_EQ(StringX::ToStringFormated(1234567), "1.23M");
    // The value does not fit in 32 bits, so this covers the 64-bit path.
    EXPECT_EQ(StringX::ToStringFormated(int64_t{5000000000}), "5B");
}

TEST(StringXTest, SeparateThousandsGroupsByThreeFromTheRight) {
    // 123456 and -123456 have digits that fill whole groups, so they would show a separator
    // wrongly put before the first digit or after the sign.
    const struct {
        int64_t value;
        const char* separator;
        const char* expected;
    } cases[] = {
        {0, " ", "0"},
        {999, " ", "999"},
        {1000, " ", "1 000"},
        {123456, " ", "123 456"},
        {1234567, ",", "1,234,567"},
        {123456, ".", "123.456"},
        {-123456, " ", "-123 456"},
        {-1234, ",", "-1,234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringX::SeparateThousands(c.value, c.separator), c.expected) << c.value;
    // Without a separator argument a space is used.
    EXPECT_EQ(StringX::SeparateThousands(1234567), "1 234 567");
}
