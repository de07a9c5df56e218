#pragma once

// Amounts as a user types and reads them: comma for decimals, dot for thousands. Every amount field
// of the program reads through readTypedAmount and shows through formatAmount, so that a figure
// lands as typed or is refused, never altered.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

struct TypedAmount {
    std::optional<double> value;  // set when the text is read; an empty text has no value and no error
    std::string error;            // a Bosnian message when the text is refused
    bool empty() const { return !value && error.empty(); }
};

// "1.234,56", "1234,56", "-1.234", ",5" and "1.234.567" are read; a text that could mean two figures
// ("1.234" alone: a thousand or one and a fraction; "12.50": a decimal dot) or that is no number at
// all is refused with a message. Blanks around the text are ignored.
TypedAmount readTypedAmount(std::string_view text);

// `value` with `decimals` decimals, comma decimals and dot thousands ("-1.234,56").
std::string formatAmount(double value, int decimals = 2);

}  // namespace tarvo
