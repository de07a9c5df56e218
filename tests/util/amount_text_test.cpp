/*
 * Checks readTypedAmount and formatAmount, which read and write amounts with a comma for decimals
 * and dots between thousands. Reading gives a TypedAmount holding a value, an error message that
 * repeats the text, or neither for blank text. The last test requires that what formatAmount
 * writes reads back as the identical double.
 */
#include "util/amount_text.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct ReadCase {
    const char* text;
    double expected;
};

TEST(ReadTypedAmount, CommaDecimalsAndDotThousandsAreRead) {
    // A dot is accepted only before a group of three digits, as in 1.234.567. The comma marks
    // decimals and may stand at either end, as in ,5 and 5,.
    const ReadCase cases[] = {
        {"1.234,56", 1234.56},   {"1234,56", 1234.56},  {"1234", 1234},          {"  -1.234,5 ", -1234.5},
        {"+7", 7},               {",5", 0.5},           {"5,", 5},               {"1.234.567", 1234567},
        {"1.234.567,89", 1234567.89}, {"0,01", 0.01},   {"-0,01", -0.01},        {"1.234,", 1234},
        {"999.999.999.999,99", 999999999999.99},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedAmount read = readTypedAmount(c.text);
        ASSERT_TRUE(read.value.has_value()) << read.error;
        EXPECT_EQ(*read.value, c.expected);
        EXPECT_TRUE(read.error.empty());
    }
}

TEST(ReadTypedAmount, TextThatCouldMeanTwoFiguresOrNoneIsRefused) {
    // Refused: a single dot group such as 1.234 or 1.23 with no comma, groups of the wrong length,
    // mixed separator orders, inner spaces, letters and exponents, a sign or comma alone, doubled
    // signs, and the sixteen-digit 1234567890123456.
    for (const char* text : {"1.234", "12.50", "1234.56", ".5", "1.23", "1.2345,00", "12.34.567", "1..234",
                             "1,234.56", "1,2,3", "1 234", "12a", "abc", "1e3", "-", ",", "--5", "+-5", "inf",
                             "1234567890123456"}) {
        SCOPED_TRACE(text);
        const TypedAmount read = readTypedAmount(text);
        EXPECT_FALSE(read.value.has_value());
        // The message must contain the refused text itself.
        EXPECT_NE(read.error.find(text), std::string::npos) << "the message names the text: " << read.error;
    }
}

TEST(ReadTypedAmount, AnEmptyTextIsNeitherReadNorRefused) {
    for (const char* text : {"", "   "}) {
        const TypedAmount read = readTypedAmount(text);
        EXPECT_TRUE(read.empty());
    }
}

struct FormatCase {
    double value;
    int decimals;
    const char* expected;
};

TEST(FormatAmount, GroupsThousandsWithDotsAndWritesACommaForDecimals) {
    // 999.995 carries through every digit to 1.000,00, and -0.004 rounds to zero, which is written
    // with no minus sign.
    const FormatCase cases[] = {
        {1234.56, 2, "1.234,56"}, {0, 2, "0,00"},          {-1234567.891, 2, "-1.234.567,89"}, {999.995, 2, "1.000,00"},
        {100, 0, "100"},          {1000, 0, "1.000"},      {-0.004, 2, "0,00"},                {123456, 2, "123.456,00"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatAmount(c.value, c.decimals), c.expected);
    }
}

TEST(FormatAmount, WhatIsShownReadsBackAsTheSameFigure) {
    for (double value : {0.01, 1234.56, -98765432.1, 1e9}) {
        // formatAmount is called with its default decimals, and the text it returns must parse
        // back without an error.
        const TypedAmount read = readTypedAmount(formatAmount(value));
        ASSERT_TRUE(read.value.has_value()) << read.error;
        EXPECT_EQ(*read.value, value);
    }
}

}  // namespace
}  // namespace tarvo
