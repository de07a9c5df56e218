/*
 * Checks amountRefusal, which decides whether a double still fits a column of given digits and
 * decimals after rounding, and readAmountFor, which reads typed text and refuses what the column
 * cannot hold. A refusal is an optional message that quotes the field name and shows the amount
 * with dot thousands and comma decimals. Non-finite values appear as quoted nan or inf.
 */
#include "util/amount_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct AmountCase {
    double value;
    AmountColumn column;
    // A fragment that must appear in the refusal text.
    const char* shownInRefusal;  // nullptr: the amount can be written
};

TEST(AmountCheck, FiniteAndWithinTheColumnAfterRounding) {
    // In {15, 2}, 13 whole digits are left, so the limit is 9.999.999.999.999,99, and 1e13 is one
    // past it. In {2, 2}, no whole digit is left: 0.75 fits, but 0.995 rounds to 1,00 and does
    // not.
    const AmountCase cases[] = {
        {9999999999999.99, {15, 2}, nullptr},
        {-9999999999999.99, {15, 2}, nullptr},
        {1e13, {15, 2}, "10.000.000.000.000,00"},
        {-1e13, {15, 2}, "-10.000.000.000.000,00"},
        {1e20, {15, 2}, "100.000.000.000.000.000.000,00"},
        {kNaN, {15, 2}, "\"nan\""},
        {kInf, {15, 2}, "\"inf\""},
        {-kInf, {15, 2}, "\"-inf\""},
        {0.005, {15, 2}, nullptr},
        {0.1 + 0.2, {15, 2}, nullptr},
        {0.0, {15, 2}, nullptr},
        // At the edge of a double(12,2) column: what rounds to the limit passes, what rounds past it does not.
        {9999999999.994, {12, 2}, nullptr},
        {9999999999.995, {12, 2}, "10.000.000.000,00"},
        {-9999999999.995, {12, 2}, "-10.000.000.000,00"},
        {0.75, {2, 2}, nullptr},
        {0.995, {2, 2}, "1,00"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in double(" << c.column.digits << "," << c.column.decimals << ")");
        // Every refusal must name the field, here "duguje", in double quotes.
        const std::optional<std::string> refusal = amountRefusal("duguje", c.value, c.column);
        if (!c.shownInRefusal) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        // ASSERT ends the whole test on failure, so the dereferences below never meet an empty
        // optional.
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find("\"duguje\""), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find(c.shownInRefusal), std::string::npos) << *refusal;
    }
}

TEST(AmountCheck, RefusalNamesTheColumnsRange) {
    // The full message: the column's symmetric range followed by the rounded amount.
    EXPECT_EQ(amountRefusal("iznos", 1e13, {15, 2}),
              "Polje \"iznos\" prima iznose od -9.999.999.999.999,99 do 9.999.999.999.999,99, a iznos je "
              "10.000.000.000.000,00.");
}

struct TypedCase {
    const char* text;
    std::optional<double> value;  // nothing: refused
};

TEST(AmountCheck, TypedTextOnlyWhatTheColumnHolds) {
    // With {15, 2}, 1,005 and 0,005 are refused because their third decimal is non-zero. 1,050
    // passes because its third decimal is zero. 12.50, nan and inf are refused.
    const TypedCase cases[] = {
        {"9.999.999.999.999,99", 9999999999999.99},
        {"-9.999.999.999.999,99", -9999999999999.99},
        {"10.000.000.000.000,00", std::nullopt},
        {"10.000.000.000.000", std::nullopt},
        {"10000000000000", std::nullopt},
        {"-10.000.000.000.000", std::nullopt},
        {"1,005", std::nullopt},
        {"0,005", std::nullopt},
        {"1,050", 1.05},
        {"1.234,56", 1234.56},
        {"12.50", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedAmount amount = readAmountFor("potrazuje", c.text, {15, 2});
        EXPECT_EQ(amount.value, c.value);
        if (!c.value) {
            // A refused text must also carry a message.
            EXPECT_FALSE(amount.error.empty());
        }
    }
    EXPECT_NE(readAmountFor("potrazuje", "10.000.000.000.000", {15, 2}).error.find("\"potrazuje\""), std::string::npos);
    // Blank text gives neither a value nor an error, so empty() is true.
    EXPECT_TRUE(readAmountFor("potrazuje", "  ", {15, 2}).empty());
}

}  // namespace
}  // namespace tarvo
