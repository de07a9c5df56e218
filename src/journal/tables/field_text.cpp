/*
 * Converts between a database column's stored values and the text shown or typed in a table
 * editor. displayText formats stored values by column type, valueFromInput turns typed text back
 * into a storable value or refuses it, and fieldSize gives a text column's length in characters.
 * Both conversions take the column's metadata (type, decimals, not-null, length) as well as the
 * value.
 */
#include "journal/tables/field_text.h"

#include <charconv>

#include "data/db/dataset.h"
#include "util/amount_check.h"
#include "util/amount_text.h"
#include "util/dates.h"
#include "util/strings.h"

namespace tarvo::tables {
namespace {

// The connection reads utf8mb4, so the server reports four bytes for every character of a text column.
constexpr unsigned kBytesPerCharacter = 4;

std::optional<Date> sqlDate(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // Reads only "YYYY-MM-DD" at the start of the text; anything after the first ten characters,
    // such as a time part, is ignored.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t length, int& out) {
        // The whole slice must be digits: from_chars must end exactly at the slice's end, so a
        // sign or letter inside it fails.
        auto [end, error] = std::from_chars(text.data() + from, text.data() + from + length, out);
        return error == std::errc() && end == text.data() + from + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
    Date date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
              std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses a month above 12 or a day the month does not have, such as day 31 of a 30-day
    // month.
    if (!date.ok()) return std::nullopt;
    return date;
}

// A double column without fixed decimals reports 31; its values are shown with the decimals they have.
constexpr unsigned kNotFixedDecimals = 31;

int shownDecimals(const db::Column& column, const std::string& stored) {
    // A fixed count wins; otherwise the stored text decides, so "12.5" shows one decimal and "12"
    // none.
    if (column.decimals < kNotFixedDecimals) return static_cast<int>(column.decimals);
    const size_t point = stored.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(stored.size() - point - 1);
}

}  // namespace

std::string displayText(const db::Column& column, const db::Value& value) {
    if (value.isNull()) return {};
    switch (column.type) {
        case db::TypeClass::Float: return formatAmount(value.asDouble(), shownDecimals(column, value.asString()));
        case db::TypeClass::Date:
            if (auto date = sqlDate(value.asString())) return formatDate(*date);
            // A stored date that does not read as a valid date shows as empty rather than as its
            // raw text.
            return {};
        case db::TypeClass::Integer:
        case db::TypeClass::DateTime:
        case db::TypeClass::Text: break;
    }
    return value.asString();
}

std::optional<db::Value> valueFromInput(const db::Column& column, std::string_view typed) {
    // Text columns keep leading and trailing spaces as typed; every other type is trimmed first.
    const std::string text = column.type == db::TypeClass::Text ? std::string(typed) : trimmed(typed);
    if (text.empty()) {
        // Empty input on a nullable column clears it; on a not-null column numbers become "0",
        // text becomes "", and dates are refused.
        if (!column.notNull) return db::Value::null();
        switch (column.type) {
            case db::TypeClass::Integer:
            case db::TypeClass::Float: return db::Value("0");
            case db::TypeClass::Text: return db::Value("");
            case db::TypeClass::Date:
            case db::TypeClass::DateTime: return std::nullopt;
        }
    }
    switch (column.type) {
        case db::TypeClass::Integer: {
            long long number = 0;
            // A leading '+' is skipped because from_chars does not accept it: "+12" stores "12",
            // while "+" alone leaves an empty range and is refused.
            const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
            auto [end, error] = std::from_chars(begin, text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return db::Value(std::to_string(number));
        }
        case db::TypeClass::Float: {
            // A figure the column would store altered (a third decimal) or clamped is no value for it.
            const std::optional<AmountColumn> range = db::amountColumnOf(column);
            const TypedAmount amount = range ? readAmountFor(column.name, text, *range) : readTypedAmount(text);
            if (!amount.value) return std::nullopt;
            char digits[32];
            // to_chars writes the shortest text that reads back to the same double, which is what
            // gets stored.
            const auto written = std::to_chars(digits, digits + sizeof digits, *amount.value);
            return db::Value(std::string(digits, written.ptr));
        }
        case db::TypeClass::Date: {
            auto date = parseDate(text);
            if (!date) return std::nullopt;
            // Dates are typed in the display format and stored in ISO form.
            return db::Value(formatIsoDate(*date));
        }
        case db::TypeClass::DateTime:
        case db::TypeClass::Text: break;
    }
    return db::Value(text);
}

unsigned fieldSize(const db::Column& column) {
    if (column.type != db::TypeClass::Text) return 0;
    // The server's length is in bytes, so a text column reported as 200 bytes holds 50 characters.
    return static_cast<unsigned>(column.length / kBytesPerCharacter);
}

}  // namespace tarvo::tables
