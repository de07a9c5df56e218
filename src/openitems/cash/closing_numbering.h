#pragma once
// The cash-document and cash-journal numbers of the generated voucher's lines ("T#DB:J").
#include <optional>
#include <string>

#include "openitems/cash/closing_settings.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::cash {

// The first cash-document number and the journal number of the first day.
struct CashNumbers {
    long long temeljnica = 1;
    long long dnevnik = 1;
};

// The text "T/J" of the last document and journal gives T + 1 and J + 1; nothing for any other text.
std::optional<CashNumbers> numbersAfter(const std::string& zadnjiBrDnevnika);

// Where the numbering continues: after the typed "T/J" when the start group is ticked and the text is given.
// Otherwise the document after the highest one of the cash vouchers (type `cashType`) posted and in
// preparation, and the journal after the highest one posted (the number of posted days when there is
// none). A typed text that is not a pair of numbers starts the journal at 1. Throws db::DbError.
CashNumbers startingNumbers(db::Connection& connection, const std::string& fin, const std::string& work,
                            long long cashType, const ClosingStart& start);

// Numbers the voucher's lines in the order of date and line number: each "#novatem#" line opens the next
// cash document, each new date the next journal, and every line gets "T#DB:J" and its place as `rbr`.
// Only this voucher is touched. Throws db::DbError.
void renumberVoucher(db::Connection& connection, const std::string& work, long long generated, CashNumbers start);

}  // namespace tarvo::cash
