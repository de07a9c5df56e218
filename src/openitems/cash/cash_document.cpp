/*
 * Splits the sorted cash movements into consecutive runs, by day or by month, and draws each run's
 * cash orders followed by its journal on one shared page. The closing balance returned by each
 * journal becomes the opening balance of the next run, so the runs must arrive in date order.
 */
#include "openitems/cash/cash_document.h"

#include "openitems/cash/cash_journal.h"
#include "openitems/cash/cash_orders.h"
#include "openitems/cash/cash_page.h"

namespace tarvo::cash {
namespace {

constexpr double kNewPageBefore = 9.1;

// Consecutive rows for which `key` gives the same value.
template <typename Key>
std::vector<std::vector<const CashMovement*>> runsOf(const std::vector<CashMovement>& rows, Key key) {
    // Runs are consecutive only: dates 1, 1, 2, 1 give three runs. The pointers refer into rows,
    // which must outlive the result.
    std::vector<std::vector<const CashMovement*>> runs;
    for (const CashMovement& row : rows) {
        if (runs.empty() || key(*runs.back().front()) != key(row)) runs.emplace_back();
        runs.back().push_back(&row);
    }
    return runs;
}

std::vector<const CashMovement*> ofDirection(const std::vector<const CashMovement*>& rows, bool payment) {
    std::vector<const CashMovement*> selected;
    for (const CashMovement* row : rows)
        if (row->isPayment() == payment) selected.push_back(row);
    return selected;
}

}  // namespace

void drawDayDocuments(TMyPDF& pdf, const std::vector<CashMovement>& rows, const PreviousBalance& previous,
                      const CashDocumentOptions& options) {
    CashPage page(pdf);
    PreviousBalance balance = previous;
    const auto days = runsOf(rows, [](const CashMovement& row) { return row.datum; });
    for (size_t d = 0; d < days.size(); ++d) {
        const std::vector<const CashMovement*>& day = days[d];
        for (const CashOrder& order : documentOrders(day))
            drawCashOrder(page, order, documentOrderLayout(), options.companyName, options.saNazivomPartnera);
        const CashMovement& first = *day.front();
        const JournalLayout layout =
            dailyJournalLayout(izdvojiBrNalBlag(first.dokument, first.oznaka), first.datum, options.stediPapir);
        balance = drawCashJournal(page, layout, day, balance, "Saldo od " + journalDate(balance.datum),
                                  options.companyName, options.saNazivomPartnera);
        // After the last day no page is added. Between days a new page always starts without
        // stediPapir; with it, a new page starts only once the cursor is past 9.1.
        if (d + 1 < days.size() && (!options.stediPapir || page.y > kNewPageBefore)) page.newPage();
    }
}

void drawPeriodDocuments(TMyPDF& pdf, const std::vector<CashMovement>& rows, const PreviousBalance& previous,
                         int businessYear, const CashDocumentOptions& options) {
    CashPage page(pdf);
    PreviousBalance balance = previous;
    const auto months = runsOf(rows, [](const CashMovement& row) { return row.datum.month(); });
    for (const std::vector<const CashMovement*>& month : months) {
        const Date first = month.front()->datum;
        const unsigned monthNumber = static_cast<unsigned>(first.month());
        // Receipts (false) are drawn before payments, and a direction with no rows in the month
        // draws no order.
        for (bool payment : {false, true}) {
            CashOrder order{payment, std::to_string(static_cast<int>(first.year())), std::to_string(monthNumber),
                            ofDirection(month, payment)};
            if (order.rows.empty()) continue;
            drawCashOrder(page, order, collectiveOrderLayout(page.x0, payment), options.companyName,
                          options.saNazivomPartnera);
        }
        // Only a carried date before the business year reads as the previous year's balance. After
        // the first month the date is that of the previous month's last row, so the label shows
        // that day.
        const std::string openingLabel = static_cast<int>(balance.datum.year()) < businessYear
                                             ? "Saldo prethodne god."
                                             : "Saldo od " + journalDate(balance.datum);
        balance = drawCashJournal(page, monthlyJournalLayout(static_cast<int>(monthNumber), businessYear, options.stediPapir),
                                  month, balance, openingLabel, options.companyName, options.saNazivomPartnera);
    }
}

}  // namespace tarvo::cash
