/*
 * Pins the edge results of clamped remapping, truncating division, greatest common divisors and an
 * inclusive range check. Division returns the quotient and writes the remainder through its last
 * argument, so both are compared for each case. LogCapture collects the errors, which separates
 * results that do not fit an int from extreme ones that do.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/MathX.h"
#include "tests/LogCapture.h"

using VelmoraTools::MathX;

TEST(MathXTest, RemapNeverLeavesTheTargetRange) {
    EXPECT_FLOAT_EQ(MathX::Remap(15.0f, 0.0f, 10.0f, 0.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(MathX::Remap(-5.0f, 0.0f, 10.0f, 0.0f, 100.0f), 0.0f);
    // 2.5 lies a quarter of the way from 0 to 10, so the result is 100 + 0.25 * 100 = 125.
    EXPECT_FLOAT_EQ(MathX::Remap(2.5f, 0.0f, 10.0f, 100.0f, 200.0f), 125.0f);
}

TEST(MathXTest, DivisionTruncatesTowardZeroAndRefusesZero) {
    // The remainder takes the sign of the dividend: -7 = 2 * -3 - 1. A zero divisor gives quotient
    // 0 and the dividend as remainder.
    const struct {
        int p, d, quotient, remainder;
    } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {6, 3, 2, 0}, {5, 0, 0, 5}};
    for (const auto& c : cases) {
        // No case has the remainder -99, so a call that failed to write it would show.
        int r = -99;
        EXPECT_EQ(MathX::EuclidianDivision(c.p, c.d, r), c.quotient) << c.p << "/" << c.d;
        EXPECT_EQ(r, c.remainder) << c.p << "/" << c.d;
    }
}

TEST(MathXTest, GreatestCommonDivisor) {
    EXPECT_EQ(MathX::PGCD(12, 18), 6);
    EXPECT_EQ(MathX::PGCD(18, 12), 6);
    EXPECT_EQ(MathX::PGCD(7, 0), 7);
    EXPECT_EQ(MathX::PGCD(13, 5), 1);
    EXPECT_TRUE(MathX::Inside(1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(MathX::Inside(2.5f, 1.0f, 2.0f));
}

// The results without an int: both logged, both the wrapped bits, never a trap.
TEST(MathXTest, OverflowingResultsAreDefinedAndLogged) {
    LogCapture log;
    int r = -99;
    // The true quotient is 2147483648, one above INT_MAX, and wraps back to INT_MIN.
    EXPECT_EQ(MathX::EuclidianDivision(INT_MIN, -1, r), INT_MIN);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(MathX::PGCD(INT_MIN, 0), INT_MIN);
    EXPECT_EQ(MathX::PGCD(INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(log.Errors().size(), 3u);

    // Emptied so that the last check sees just the errors of the cases below.
    log.Clear();
    const struct {
        int p, d, quotient, remainder;
    } exact[] = {{INT_MIN, 1, INT_MIN, 0},
                 {INT_MIN, 2, INT_MIN / 2, 0},
                 {INT_MIN, 3, -715827882, -2},
                 {INT_MAX, -1, -INT_MAX, 0},
                 {INT_MIN + 1, -1, INT_MAX, 0}};
    for (const auto& c : exact) {
        EXPECT_EQ(MathX::EuclidianDivision(c.p, c.d, r), c.quotient) << c.p << "/" << c.d;
        EXPECT_EQ(r, c.remainder) << c.p << "/" << c.d;
    }
    EXPECT_EQ(MathX::PGCD(INT_MIN, 6), 2);
    EXPECT_EQ(MathX::PGCD(-12, INT_MIN), 4);
    EXPECT_EQ(MathX::PGCD(INT_MIN, INT_MAX), 1);
    EXPECT_EQ(MathX::PGCD(-18, -12), 6);
    EXPECT_TRUE(log.Errors().empty()) << "results that fit are not errors";
}
