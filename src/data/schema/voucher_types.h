#pragma once
// Voucher types with a meaning of their own in a finance database.
#include <string>

namespace tarvo {

namespace db {
class Connection;
}

// The voucher type of opening balances: the first type by id whose description begins with "početno" in
// any letter case; 1 when there is none.
long long openingVoucherType(db::Connection& connection, const std::string& finDatabase);

// Whether a description names the opening balance, as the rule above reads it.
bool namesOpeningBalance(const std::string& description);

}  // namespace tarvo
