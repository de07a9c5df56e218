#pragma once
#include <string_view>
#include <vector>

#include "autopost/bank/bank_statement.h"

namespace tarvo::bank {

// The statements of an ISO 20022 bank-to-customer statement (camt.053, any version): booked entries only,
// a batch entry split into its transactions when their amounts add up to it. Money in (CRDT) is `duguje`,
// money out (DBIT) `potrazuje`; the counterparty is the debtor of money in and the creditor of money out.
// Throws StatementFormatError naming the line and element of the first fault; balances that do not add up
// are a fault too.
std::vector<BankStatement> readCamt053(std::string_view content);

// True when the text looks like XML rather than CSV.
bool looksLikeXml(std::string_view content);

}  // namespace tarvo::bank
