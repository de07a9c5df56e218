/*
 * Checks fixed-point formatting and parsing. formatFixed(decimals, width, useDot, value) rounds
 * half away from zero, pads on the left to width, and never cuts a number wider than width.
 * zeroPadded and spacePadded pad integers. parseAmount throws and tryParseAmount returns an empty
 * optional on text that is not one number with a comma or a dot as decimal mark.
 */
#include "util/numbers.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct FixedCase {
    int decimals;
    int width;
    bool useDot;
    double value;
    const char* expected;
};

TEST(FormatFixed, RoundsHalfAwayAndNeverCuts) {
    // A width of 5 is too narrow for 123456,79, and the full text comes back uncut. -0.0004 rounds
    // to 0,000 with no minus sign, and 999.995 carries over to 1000,00.
    const FixedCase cases[] = {
        {2, 0, false, 0.125, "0,13"},
        {2, 0, false, -0.125, "-0,13"},
        {2, 0, true, 2.675, "2.68"},
        {2, 0, false, 1.005, "1,01"},
        {2, 14, false, 1234.5, "       1234,50"},
        {2, 5, false, 123456.789, "123456,79"},
        {2, 0, false, 12345678901.5, "12345678901,50"},
        {2, 20, true, 1e15, " 1000000000000000.00"},
        {0, 6, false, 2.5, "     3"},
        {3, 0, false, -0.0004, "0,000"},
        {2, 8, false, 999.995, " 1000,00"},
        {2, 3, false, 0.0, "0,00"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width);
        EXPECT_EQ(formatFixed(c.decimals, c.width, c.useDot, c.value), c.expected);
    }
}

TEST(FormatFixed, Variants) {
    // The Trimmed variant drops the padding that width 14 would add.
    EXPECT_EQ(formatFixedTrimmed(2, 14, false, 1234.5), "1234,50");
    // formatFixedWD takes the width first and the decimals second, so (14, 2) matches
    // formatFixed(2, 14). (0, 3) gives 7.250.
    EXPECT_EQ(formatFixedWD(14, 2, false, 1234.5), "       1234,50");
    EXPECT_EQ(formatFixedWD(0, 3, true, 7.25), "7.250");
}

TEST(IntegerPadding, ZerosAndBlanks) {
    EXPECT_EQ(zeroPadded(42, 5), "00042");
    EXPECT_EQ(zeroPadded(123456, 3), "123456");
    // The minus sign counts within the width: -005 is four characters.
    EXPECT_EQ(zeroPadded(-5, 4), "-005");
    EXPECT_EQ(spacePadded(42, 5), "   42");
    EXPECT_EQ(spacePadded(-42, 2), "-42");
}

struct ParseCase {
    const char* text;
    bool complete;
    double expected;
};

TEST(ParseAmount, EitherSeparator) {
    // Either separator works as the decimal mark, and an exponent is accepted. With complete set,
    // an empty text reads as 0.
    const ParseCase cases[] = {
        {"12,50", false, 12.5}, {"12.50", false, 12.5}, {"  -3,5 ", false, -3.5}, {"+7", false, 7},
        {",5", false, 0.5},     {"5,", false, 5},       {"1e3", false, 1000},     {"12", true, 12},
        {"", true, 0},          {"-0,01", true, -0.01},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseAmount(c.text, c.complete), c.expected);
    }
}

TEST(ParseAmount, JunkFails) {
    // Both separators together, inner spaces, hex, inf and nan, doubled signs and an empty text
    // without complete all fail.
    for (const char* text : {"", "1.234,56", "1,234.56", "12a", "1 234", "abc", "inf", "nan", "--5", "+-5", ".", "0x10"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(tryParseAmount(text, false).has_value());
        EXPECT_THROW(parseAmount(text, false), std::invalid_argument);
    }
    // Even with complete set, a sign or separator alone does not make a number.
    for (const char* text : {"-", ".", "+,"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(tryParseAmount(text, true).has_value()) << "completed to no number";
    }
}

}  // namespace
}  // namespace tarvo
