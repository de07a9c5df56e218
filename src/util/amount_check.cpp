/*
 * Decides whether an amount fits a double(digits, decimals) column and returns a Bosnian message
 * when it does not. readAmountFor runs the checks in order: readTypedAmount parses the text,
 * hasMoreDecimals refuses decimals the column would drop, and amountRefusal refuses NaN, infinity
 * and too many whole digits.
 */
#include "util/amount_check.h"

#include <cmath>

#include "util/amounts.h"

namespace tarvo {

std::optional<std::string> amountRefusal(std::string_view field, double value, AmountColumn column) {
    const std::string named = "Polje \"" + std::string(field) + "\"";
    if (std::isnan(value)) return named + ": vrijednost \"nan\" nije broj.";
    if (std::isinf(value)) return named + ": vrijednost \"" + (value > 0 ? "inf" : "-inf") + "\" nije konačan broj.";
    // Counted on the rounded text, so that the limit itself passes and a figure that rounds past it does not.
    const std::string rounded = roundedDecimalText(value, column.decimals);
    const std::size_t sign = rounded.front() == '-' ? 1 : 0;
    const std::size_t point = rounded.find('.');
    // Whole digits are counted between the sign and the point; for digits 5, decimals 2 (allowed
    // 3), 999.994 gives "999.99" and passes, while 999.996 gives "1000.00", four whole digits, and
    // is refused.
    const std::size_t wholeDigits = (point == std::string::npos ? rounded.size() : point) - sign;
    const int allowed = column.digits - column.decimals;
    // The zero clause lets "0.45" pass even when allowed is 0, that is when digits equals
    // decimals.
    if (static_cast<int>(wholeDigits) <= allowed || (wholeDigits == 1 && rounded[sign] == '0')) return std::nullopt;
    // The largest magnitude the column holds, e.g. 10^3 − 10^-2 = 999.99 for digits 5, decimals 2.
    const double limit = std::pow(10.0, allowed) - std::pow(10.0, -column.decimals);
    return named + " prima iznose od " + formatAmount(-limit, column.decimals) + " do " +
           formatAmount(limit, column.decimals) + ", a iznos je " + formatAmount(value, column.decimals) + ".";
}

bool hasMoreDecimals(double value, int decimals) {
    constexpr int kAllDecimals = 15;
    // For example 1.234 with 2 decimals rounds to 1.23 but to 1.234 at 15, so the two differ and
    // the result is true; non-finite values give false and are left to amountRefusal.
    return std::isfinite(value) && roundTo(value, decimals) != roundTo(value, kAllDecimals);
}

TypedAmount readAmountFor(std::string_view field, std::string_view text, AmountColumn column) {
    TypedAmount amount = readTypedAmount(text);
    // An empty text, or one readTypedAmount refused, is returned as it was read.
    if (!amount.value) return amount;
    if (hasMoreDecimals(*amount.value, column.decimals))
        return {std::nullopt, "Polje \"" + std::string(field) + "\" prima iznose sa najviše " +
                                  std::to_string(column.decimals) + " decimale, a upisano je \"" + std::string(text) + "\"."};
    if (std::optional<std::string> refusal = amountRefusal(field, *amount.value, column)) return {std::nullopt, *refusal};
    return amount;
}

}  // namespace tarvo
