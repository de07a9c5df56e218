/*
 * Formats numbers to fixed widths and parses amounts leniently. The formatFixed functions round
 * through roundedDecimalText, swap the point for a comma unless useDot, and left-pad with spaces;
 * formatFixedWD only takes width and decimals in the other order. tryParseAmount takes either a
 * comma or a dot as decimal separator, with no thousands grouping, and parseAmount throws
 * std::invalid_argument where it gives nothing.
 */
#include "util/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "util/amounts.h"

namespace tarvo {
namespace {

std::string leftPadded(std::string text, int width, char filler) {
    const auto size = static_cast<int>(text.size());
    // A text longer than width is returned uncut.
    if (size < width) text.insert(0, static_cast<std::size_t>(width - size), filler);
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The width is not used.
std::string formatFixedTrimmed(int decimals, int /*width*/, bool useDot, double value) {
    std::string text = roundedDecimalText(value, decimals);
    if (!useDot) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string formatFixed(int decimals, int width, bool useDot, double value) {
    return leftPadded(formatFixedTrimmed(decimals, width, useDot, value), width, ' ');
}

std::string formatFixedWD(int width, int decimals, bool useDot, double value) {
    return formatFixed(decimals, width, useDot, value);
}

std::string zeroPadded(long long value, int width) {
    const std::string digits = fmt::format("{}", value);
    // The sign stays in front of the zeros: -42 at width 5 gives "-0042".
    if (value < 0) return "-" + leftPadded(digits.substr(1), width - 1, '0');
    return leftPadded(digits, width, '0');
}

std::string spacePadded(long long value, int width) { return leftPadded(fmt::format("{}", value), width, ' '); }

std::optional<double> tryParseAmount(std::string_view text, bool complete) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // A sign or separator alone is no number, though a completed one would read as 0.
    if (!text.empty() && std::none_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;

    std::string normalised(text);
    std::replace(normalised.begin(), normalised.end(), ',', '.');
    // "12" becomes "12.00", the same value.
    if (complete && normalised.find('.') == std::string::npos) normalised += ".00";

    std::string_view number = normalised;
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan", and a second sign.
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number.front())) || number.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Anything left after the number is refused, e.g. "1.2.3" or "12a"; "1,5" reads as 1.5.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}

double parseAmount(std::string_view text, bool complete) {
    // Throws std::invalid_argument naming the text.
    if (auto value = tryParseAmount(text, complete)) return *value;
    throw std::invalid_argument(fmt::format("\"{}\" nije ispravan broj.", text));
}

}  // namespace tarvo
