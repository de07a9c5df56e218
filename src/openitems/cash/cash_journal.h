#pragma once
// The cash journal ("DNEVNIK BLAGAJNE"): the movements of a day, or of a month with a running balance,
// and the balance carried from before.
#include <string>
#include <vector>

#include "openitems/cash/cash_balance.h"
#include "openitems/cash/cash_movements.h"

namespace tarvo::cash {

class CashPage;

// The two shapes of the journal, positions relative to the left margin.
struct JournalLayout {
    bool monthly = false;  // rows show their date and the running balance
    double width = 7.5;
    std::string title;
    std::vector<std::string> headLines;
    double rowStep = 0.2;
    double rowLimit = 9.1;  // a row below this starts a new page with the head again
    double receiptDocX = 0.5, paymentDocX = 1, textX = 1.3;
    double receiptAmountX = 5, paymentAmountX = 6;
    double dateX = 0, balanceX = 0;
    double prilogX = 6.05, prilogWidth = 1.4, prilogLabelX = 6.1;
    bool stediPapir = true;
};

JournalLayout dailyJournalLayout(const std::string& journalNumber, Date day, bool stediPapir);
JournalLayout monthlyJournalLayout(int month, int year, bool stediPapir);

// "dd.mm.yyyy."
std::string journalDate(Date date);

// Draws the journal of `rows` after `previous`; the label of the opening balance is given. Returns the
// closing balance and the date of the last row.
PreviousBalance drawCashJournal(CashPage& page, const JournalLayout& layout, const std::vector<const CashMovement*>& rows,
                                const PreviousBalance& previous, const std::string& openingLabel,
                                const std::string& companyName, bool saNazivomPartnera);

}  // namespace tarvo::cash
