#pragma once
// The posting lines of one bank statement, worked out before anything is written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/dates.h"

namespace tarvo::bank {

// The fixed view number that marks a bank-statement line (`fpogidokid`).
inline constexpr long long kBankStatementView = 99;

// A transaction as the posting reads it: its amounts and the account and partner mapping (empty, 0 when
// the dictionaries give none).
struct MappedTransaction {
    Date datum;
    double duguje = 0;     // money in
    double potrazuje = 0;  // money out
    std::string konto;     // K
    std::string e1konto;   // E: a split when not empty
    double procenat1 = 0;
    double procenat2 = 0;
    long long partner = 0;
};

struct PlannedLine {
    Date datum;
    std::string kontoid;
    long long partnerid = 0;
    double duguje = 0;
    double potrazuje = 0;
};

// "AOP:izvod " + the bank in upper case.
std::string opisIzvoda(std::string_view banka, std::string_view vlasnik);
// The first word of `vlasnik` (words separated by blanks, "#" and ","); empty when it has none.
std::string brojIzvoda(std::string_view banka, std::string_view vlasnik);

// The group (1, 2 or 3) of an account whose transactions also get a reversing line and a closing line on
// "5201", "5202" or "5203"; nothing for any other account.
std::optional<int> kontoGroup(std::string_view konto);

// The lines of a statement dated `datum`: the bank account "2000" once per side of the statement's total,
// then each transaction's counter line (an unmapped one on "2100" for money in, "4320" for money out), a
// reversing line on a group account, a split shared by the two percentages, and at the end one closing
// line per group. Every amount is rounded to cents before it is summed, so the lines balance to the cent.
// A group's closing line stands on the side that balances it: debit for money out, credit for money in.
std::vector<PlannedLine> statementLines(Date datum, const std::vector<MappedTransaction>& transactions);

}  // namespace tarvo::bank
