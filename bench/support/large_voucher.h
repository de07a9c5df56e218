#pragma once
#include "util/dates.h"

namespace tarvo {
class TDMlokalni;
class VoucherEntry;
}  // namespace tarvo

namespace tarvo::bench {

// Opens a voucher of type 11 whose `lines` balanced lines are loaded straight into the working copy,
// then reopens the working tables so the entry sees them.
void openLargeVoucher(VoucherEntry& entry, TDMlokalni& working, const Date& date, long long lines);

}  // namespace tarvo::bench
