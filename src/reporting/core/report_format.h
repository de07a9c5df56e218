#pragma once

// Formats stored in report definitions ("%7.2f", "%5d", "%-20s", "Ukupno: %s") applied to one value.
// Only one conversion is honoured; the value is converted to the conversion's type, and a value that
// does not fit it is printed as its raw text. Numbers use the decimal comma.

#include <string>
#include <string_view>

namespace tarvo {

std::string formatReportValue(std::string_view format, std::string_view value);

// A number the way report totals are kept as text: up to 15 significant digits, decimal comma.
std::string reportNumberText(double value);

// Reads a number with either decimal separator; false when the text is not one.
bool parseReportNumber(std::string_view text, double& value);

}  // namespace tarvo
