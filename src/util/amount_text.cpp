/*
 * Reads and writes amounts with comma decimals and dot thousands. readTypedAmount trims blanks,
 * splits off the sign and the first comma, checks that the fraction is only digits and the whole
 * part plain or grouped by threes, refuses ambiguous forms and more than 15 digits, then rebuilds
 * a plain "digits.fraction" text for from_chars. formatAmount goes the other way, regrouping the
 * point-decimal text from roundedDecimalText.
 */
#include "util/amount_text.h"

#include <cctype>
#include <charconv>

#include "util/amounts.h"

namespace tarvo {
namespace {

// A double holds 15 significant digits; more would be changed silently.
constexpr std::size_t kMaxDigits = 15;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

TypedAmount refused(std::string_view text, const char* why) {
    return {std::nullopt, "Iznos \"" + std::string(text) + "\" " + why};
}

}  // namespace

TypedAmount readTypedAmount(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // A blank text gives a TypedAmount with neither a value nor an error.
    if (text.empty()) return {};

    std::string_view rest = text;
    const bool negative = rest.front() == '-';
    if (rest.front() == '-' || rest.front() == '+') rest.remove_prefix(1);

    // Only the first comma splits; a second comma ends up in the fraction and fails its digit
    // check.
    const std::size_t comma = rest.find(',');
    const std::string_view whole = rest.substr(0, comma);
    const std::string_view fraction = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // A lone sign or comma, such as "-" or ",", gets here.
    if (whole.empty() && fraction.empty()) return refused(text, "nije broj.");
    for (char c : fraction)
        if (!isDigit(c)) return refused(text, "nije ispravan: iza decimalnog zareza smiju biti samo cifre.");

    // The whole part: digits, or groups of three digits separated by dots.
    std::string digits;
    std::size_t dots = 0;
    std::size_t group = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (isDigit(c)) {
            digits += c;
            ++group;
            continue;
        }
        if (c != '.') return refused(text, "nije broj.");
        // A dot may not open the text or follow another dot, and every group after a dot must have
        // three digits; the group before the first dot needs just one.
        if (group == 0 || (dots > 0 && group != 3)) return refused(text, "nije ispravan: tačka odvaja hiljade (1.234,56).");
        ++dots;
        group = 0;
    }
    // For example "12.50" ends on a two-digit group.
    if (dots > 0 && group != 3)
        return refused(text, "nije jednoznačan: decimale se odvajaju zarezom, a tačka odvaja hiljade (1.234,56).");
    // A single dot with no comma is refused, while "1.234.567", with two dots, is read as grouped.
    if (dots == 1 && comma == std::string_view::npos)
        return refused(text, "nije jednoznačan: upišite 1.234,00 za hiljade ili 1,234 za decimale.");
    // "1.234,56" counts 4 whole and 2 decimal digits, 6 in all.
    if (digits.size() + fraction.size() > kMaxDigits) return refused(text, "ima previše cifara.");

    // ",5" has no whole digits and becomes "0.5".
    std::string plain = digits.empty() ? "0" : digits;
    if (!fraction.empty()) plain += "." + std::string(fraction);
    double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return {negative ? -value : value, {}};
}

std::string formatAmount(double value, int decimals) {
    const std::string plain = roundedDecimalText(value, decimals);
    std::string_view rest = plain;
    std::string result;
    if (!rest.empty() && rest.front() == '-') {
        result = "-";
        rest.remove_prefix(1);
    }
    const std::size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A dot goes before every digit that has a multiple of three digits after it: "1234567"
        // becomes "1.234.567".
        if (i > 0 && (whole.size() - i) % 3 == 0) result += '.';
        result += whole[i];
    }
    if (point != std::string_view::npos) result += "," + std::string(rest.substr(point + 1));
    return result;
}

}  // namespace tarvo
