#pragma once

// Whether an amount can be written into its column. The connections run in the lenient SQL mode, in which
// the server stores 0 for NaN and the column's limit for a figure too large, with a mere warning; so every
// amount is checked here before it is written.

#include <optional>
#include <string>
#include <string_view>

#include "util/amount_text.h"

namespace tarvo {

// A column of type double(digits, decimals): `digits` in all, `decimals` of them after the point.
struct AmountColumn {
    int digits = 15;
    int decimals = 2;
    bool operator==(const AmountColumn&) const = default;
};

// Why `value` cannot be written into the field `field`: it is no finite number, or, rounded to the column's
// decimals, it has more whole digits than the column holds. A Bosnian message naming the field and the value;
// nothing when the value can be written.
std::optional<std::string> amountRefusal(std::string_view field, double value, AmountColumn column = {});

// Whether `value`, as a user reads it (15 significant digits), has more decimals than `decimals`: an amount read
// from a text with a third decimal is refused, since rounding it would alter it unseen.
bool hasMoreDecimals(double value, int decimals);

// A typed amount for the field, read as readTypedAmount reads it; also refused when it has more decimals than
// the column keeps (it would be stored altered) or does not fit the column.
TypedAmount readAmountFor(std::string_view field, std::string_view text, AmountColumn column = {});

}  // namespace tarvo
