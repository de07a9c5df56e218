/*
 * Tests the table-screen helpers that need no database. The first two helpers work out the next
 * free code for a typed prefix and escape LIKE patterns. Another builds the sort ordering from
 * column clicks. The rest convert between stored column values and the text shown in or typed into
 * a field. Each helper is a pure function checked against fixed inputs.
 */
#include <gtest/gtest.h>

#include "data/db/value.h"
#include "journal/tables/field_text.h"
#include "journal/tables/next_code.h"
#include "journal/tables/table_sort.h"

using namespace tarvo;
using namespace tarvo::tables;

namespace {

// Only the trailing digits of the highest code are incremented, and never inside the typed prefix.
// Without a prefix the result is zero-padded to the code's length ("000123" → "000124"), and any
// non-digit head is dropped ("AB12" → "0013"). After a prefix no padding is kept ("A0005" → "A6").
// Codes without digits get "1" appended, and nothing matching gives "1". The 20-nines case shows
// there is no integer overflow.
TEST(NextFreeCode, FollowsTheTrailingDigitsOfTheHighestCode) {
    struct Case {
        const char* typed;
        const char* highest;
        const char* next;
    };
    const Case cases[] = {
        {"AB", "AB099", "AB100"},
        {"AB", "AB09", "AB10"},
        {"AB", "", "1"},            // nothing starts with the typed text
        {"", "000123", "000124"},   // zero-padded to the code's length
        {"", "AB12", "0013"},       // a leading non-digit part is not kept
        {"", "999", "1000"},
        {"", "", "1"},              // empty table
        {"", "ABC", "ABC1"},        // no trailing digits
        {"K", "KX", "KX1"},
        {"AB1", "AB12", "AB13"},    // the digits never reach into the typed text
        {"AB12", "AB12", "AB121"},
        {"A", "A0005", "A6"},       // not zero-padded after a typed text
        {"Č", "Č9", "Č10"},         // the typed text counts characters, not bytes
        {"", "99999999999999999999", "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextFreeCode(c.typed, c.highest), c.next) << "typed \"" << c.typed << "\", highest \"" << c.highest << "\"";
}

// Each of %, _ and backslash gets a backslash in front, so a typed prefix matches literally. Text
// without them comes back unchanged.
TEST(NextFreeCode, EscapesLikeWildcards) {
    EXPECT_EQ(escapeLikePattern("a%b_c\\d"), "a\\%b\\_c\\\\d");
    EXPECT_EQ(escapeLikePattern("AB"), "AB");
}

// A plain click replaces the ordering with the clicked column. A shift-click appends ";column",
// and a shift-click on an empty ordering gives just the column.
TEST(TableSort, ShiftAddsTheColumnToAnExistingOrdering) {
    EXPECT_EQ(orderingAfterClick("", "naziv", false), "naziv");
    EXPECT_EQ(orderingAfterClick("naziv", "id", false), "id");
    EXPECT_EQ(orderingAfterClick("naziv", "id", true), "naziv;id");
    EXPECT_EQ(orderingAfterClick("", "id", true), "id");
    EXPECT_EQ(sortStatusText("naziv;id"), "Tabela sortirana po kolonama: \"naziv;id\"");
}

TEST(FieldText, ShowsAndReadsValuesTheWayTheScreenWritesThem) {
    db::Column text{.name = "naziv", .type = db::TypeClass::Text, .length = 240};
    db::Column amount{.name = "popust", .type = db::TypeClass::Float, .length = 6, .decimals = 2};
    db::Column required{.name = "nk1", .type = db::TypeClass::Float, .length = 9, .decimals = 3, .notNull = true};
    db::Column whole{.name = "rokpldana", .type = db::TypeClass::Integer, .length = 4};
    db::Column day{.name = "datum", .type = db::TypeClass::Date, .length = 10};

    // Numbers are shown with a decimal comma and dates as day.month.year. NULL is shown as empty
    // text.
    EXPECT_EQ(displayText(amount, db::Value("12.50")), "12,50");
    EXPECT_EQ(displayText(day, db::Value("2024-03-05")), "05.03.2024");
    EXPECT_EQ(displayText(text, db::Value::null()), "");
    EXPECT_EQ(fieldSize(text), 60u);
    EXPECT_EQ(fieldSize(whole), 0u);

    // Input reverses the display form: the comma becomes a dot and empty input becomes NULL. A NOT
    // NULL number left blank becomes "0".
    EXPECT_EQ(valueFromInput(amount, "12,5"), db::Value("12.5"));
    EXPECT_EQ(valueFromInput(amount, ""), db::Value::null());
    EXPECT_EQ(valueFromInput(required, " "), db::Value("0")) << "a NOT NULL number gets 0, never NULL";
    EXPECT_EQ(valueFromInput(whole, " 7 "), db::Value("7"));
    // Day and month need no leading zero, and the two-digit year 24 is read as 2024.
    EXPECT_EQ(valueFromInput(day, "5.3.24"), db::Value("2024-03-05"));
    EXPECT_EQ(valueFromInput(text, "  x "), db::Value("  x ")) << "text is kept as typed";
    EXPECT_FALSE(valueFromInput(whole, "7a"));
    // A dot only groups thousands, so "12.50" is refused rather than read as 1250. The column
    // limits also apply: 10000 does not fit a double(6,2), and "1,235" loses a digit there. The
    // same "1,235" fits the 3-decimal column.
    EXPECT_EQ(valueFromInput(amount, "1.234,5"), db::Value("1234.5")) << "dots group thousands";
    EXPECT_FALSE(valueFromInput(amount, "12.50")) << "a decimal dot is refused, never misread";
    EXPECT_FALSE(valueFromInput(amount, "10.000,00")) << "more than a double(6,2) holds";
    EXPECT_FALSE(valueFromInput(amount, "1,235")) << "a third decimal would be rounded away";
    EXPECT_EQ(valueFromInput(required, "1,235"), db::Value("1.235"));
    // A date that is not on the calendar is refused.
    EXPECT_FALSE(valueFromInput(day, "31.02.2024"));
}

}  // namespace
