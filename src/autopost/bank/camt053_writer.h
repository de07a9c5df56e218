#pragma once
#include <string>

#include "autopost/bank/bank_statement.h"

namespace tarvo::bank {

// The statement as a bank writes it in camt.053.001.02: the account, the opening and closing balances when
// known, one booked entry per transaction with its counterparty, purpose and reference.
std::string camt053Xml(const BankStatement& statement);

}  // namespace tarvo::bank
