#pragma once
#include <string_view>

#include "util/amount_check.h"

namespace tarvo {

// The range of an amount column as its table is defined ("duguje double(15,2)"), for the writers that build
// their own statements. Throws std::logic_error for a table or column that is not defined so: a misspelt
// name is a fault of the program, not of the data.
AmountColumn definedAmountColumn(std::string_view table, std::string_view column);

}  // namespace tarvo
