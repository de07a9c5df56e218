#pragma once

// What the accountant types into the card-closing window, checked and normalised before any SQL is built.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::closing {

// The balance threshold ("AKO JE SALDO <") as the field shows it: two decimals with a decimal comma,
// right-aligned in 15 characters ("           0,10").
std::string thresholdText(double threshold);
// The typed threshold: "." is read as the decimal comma; nothing for any other text.
std::optional<double> parseThreshold(std::string_view text);

// Edit3Exit: the field rewritten from its value; a text that is not a number says "Pogrešan unos!" and
// becomes 0,10.
struct NormalisedThreshold {
    std::string text;
    bool valid;
};
NormalisedThreshold normaliseThreshold(std::string_view text);
inline constexpr double kDefaultThreshold = 0.10;
inline constexpr std::string_view kPogresanUnos = "Pogrešan unos!";

// The partner ids of "PARTNERI:" separated by ";" or ",": "12;15;" gives "12,15". Nothing when an item is
// not a whole number; an empty text gives an empty list.
std::optional<std::string> partnerIdList(std::string_view text);

// The revenue and expense expressions joined into one pattern ("^6|^5"), leaving out an empty expression.
// Nothing when both are empty or when either offers an empty alternative ("^6|", "(^7|)"), which would
// match every account; `problem` then says why.
struct AccountPattern {
    std::optional<std::string> pattern;
    std::string problem;
};
AccountPattern revenueExpensePattern(std::string_view prihodi, std::string_view rashodi);

}  // namespace tarvo::closing
