/*
 * Converts between the text forms the database and the inputs use and the program's dates, amounts
 * and whole numbers. Dates travel as ISO "yyyy-mm-dd" text, amounts as decimal text rounded to two
 * places, and integers as their decimal digits, each wrapped in a db::Value. The parsers return
 * nothing, rather than throwing, on text that does not read fully.
 */
#include "journal/field_values.h"

#include <charconv>

#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/strings.h"

namespace tarvo {

std::optional<Date> parseSqlDate(std::string_view text) {
    // Only the first ten characters are read, so a datetime text with a time after the day yields
    // just its date part.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int year = 0;
    unsigned month = 0, day = 0;
    auto number = [&](size_t from, size_t length, auto& out) {
        const char* begin = text.data() + from;
        auto [end, error] = std::from_chars(begin, begin + length, out);
        // Each field must be read whole. For example, "2x" in the month position fails because
        // from_chars stops before the x.
        return error == std::errc() && end == begin + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return std::nullopt;
    const Date date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Well-formed but impossible values, such as month 13 or day 30 of month 2, are rejected here.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<Date> dateOf(const db::Value& value) {
    if (value.isNull()) return std::nullopt;
    return parseSqlDate(value.asString());
}

db::Value dateValue(Date date) { return db::Value(formatIsoDate(date)); }

db::Value amountValue(double amount) { return db::Value(roundedDecimalText(amount, 2)); }

db::Value integerValue(long long number) { return db::Value(std::to_string(number)); }

std::string amountDisplayText(double amount) { return formatAmount(amount); }

std::string generalNumberText(double value, int maxDecimals) {
    std::string text = roundedDecimalText(value, maxDecimals);
    if (const size_t point = text.find('.'); point != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        else text[point] = ',';
    }
    // A tiny negative value such as -0.001 rounds to "-0.00" and strips to "-0", which is shown as
    // "0".
    return text == "-0" ? "0" : text;
}

std::optional<long long> parseWholeNumber(std::string_view text) {
    const std::string clean = trimmed(text);
    if (clean.empty()) return std::nullopt;
    const char* begin = clean.data();
    const char* end = clean.data() + clean.size();
    // from_chars accepts only a minus sign, so a leading plus is skipped here. A lone "+" leaves
    // nothing to read, and from_chars then fails.
    if (*begin == '+') ++begin;
    long long number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    // Overflow (result_out_of_range) and trailing characters both yield nothing.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace tarvo
