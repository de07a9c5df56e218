#pragma once
// The balance of the cash account carried into a cash document, and its date.
#include <string>
#include <string_view>

#include "util/dates.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::cash {

struct PreviousBalance {
    double saldo = 0;
    Date datum;
};

// Before a voucher's day: the posted balance of the cash account up to and including `day`, the voucher
// `nalogid` itself left out (it may be posted already and copied back for correction). No posted line
// gives 0 on 1 January of `businessYear`.
PreviousBalance balanceBeforeVoucher(db::Connection& connection, const std::string& fin, std::string_view cashAccount,
                                     Date day, long long nalogid, int businessYear);

// Before month `fromMonth` of `businessYear`: from January, the cash account on the opening vouchers of
// January; later, every posted line before the month's first day. A missing date is 1 January.
PreviousBalance balanceBeforeMonth(db::Connection& connection, const std::string& fin, std::string_view cashAccount,
                                   int businessYear, int fromMonth);

// Edit2's text: two decimals with a comma, right-aligned in 10 characters.
std::string balanceText(double saldo);

}  // namespace tarvo::cash
