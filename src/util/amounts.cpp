/*
 * Rounds doubles half-up on their decimal digits instead of in binary: roundedDecimalText takes
 * the value's 15-significant-digit scientific form, rounds that digit string to the asked decimals
 * and rebuilds a plain text such as "-123.45". roundTo parses that text back, and toCents,
 * sameAmount, amountSign and isZeroAmount all work on cents obtained through roundTo at 2
 * decimals.
 */
#include "util/amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvo {
namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string roundedDecimalText(double value, int decimals) {
    decimals = std::max(decimals, 0);
    // value != value holds only for NaN.
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");

    // Scientific form with 15 significant digits: d.dddddddddddddde[+-]x
    char buffer[64];
    // The sign is dropped here and added back at the end; precision 14 after the point gives 15
    // significant digits.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t ePos = scientific.find('e');
    std::string digits = "0";  // a leading zero absorbs a carry out of the first digit
    for (char c : scientific.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(ePos + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // For 1234.5 the form is "1.23450000000000e+03", so exponent 3, digits "0123450000000000" and
    // integerDigits 5, the leading zero plus four.
    int integerDigits = exponent + 2;  // digits before the point, counting the leading zero

    const int keep = integerDigits + decimals;
    // Nothing is left to keep, e.g. 0.0004 at 2 decimals has exponent -4, integerDigits -2 and
    // keep 0, giving 0.00.
    if (keep <= 0) {
        digits = "0";
        integerDigits = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        // Half-up on the first dropped digit; the carry runs left through nines into the leading
        // zero, so 999.996 at 2 decimals becomes "0999996" cut to "099999", then "100000", read as
        // 1000.00.
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        for (int i = keep - 1; up && i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
    }
    if (integerDigits < 1) {
        // Zeros go in front so the point can be placed: 0.006 at 2 decimals rounds to "1" with
        // integerDigits -1, padded to "001", giving 0.01.
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    const auto total = static_cast<std::size_t>(integerDigits + decimals);
    if (digits.size() < total) digits.append(total - digits.size(), '0');

    std::string integerPart = digits.substr(0, static_cast<std::size_t>(integerDigits));
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    // Leading zeros go, but one digit always stays.
    integerPart.erase(0, std::min(firstNonZero, integerPart.size() - 1));
    const std::string fraction = digits.substr(static_cast<std::size_t>(integerDigits), static_cast<std::size_t>(decimals));

    std::string result;
    // The minus sign is left out when every kept digit is zero, so -0.001 at 2 decimals reads
    // "0.00".
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) result = "-";
    result += integerPart;
    if (decimals > 0) result += "." + fraction;
    return result;
}

double roundTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const std::string text = roundedDecimalText(value, decimals);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// llround absorbs the binary error left by multiplying the rounded value by 100.
long long toCents(double amount) { return std::llround(roundTo(amount, 2) * 100.0); }

bool sameAmount(double a, double b) { return toCents(a) == toCents(b); }

int amountSign(double amount) {
    // A figure this large is nowhere near zero: its sign is its own, and its cents may overflow a long long.
    constexpr double kWholeCentsLimit = 1e15;
    // !(x < limit) also takes NaN, for which both comparisons are false and the sign is 0;
    // infinities give ±1.
    if (!(std::fabs(amount) < kWholeCentsLimit)) return (amount > 0) - (amount < 0);
    const long long cents = toCents(amount);
    return cents > 0 ? 1 : (cents < 0 ? -1 : 0);
}

bool isZeroAmount(double amount) { return amountSign(amount) == 0; }

}  // namespace tarvo
