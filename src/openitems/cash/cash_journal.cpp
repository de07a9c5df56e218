/*
 * Draws a cash journal onto a CashPage whose y cursor moves down as lines are written: a head, one
 * row per movement with its document number and amount in the receipt or payment column, then a
 * summary block and signature boxes. The daily layout and the monthly one differ in that the
 * monthly also shows each row's date and the running balance. The journal returns its closing
 * balance so the caller can carry it into the next journal.
 */
#include "openitems/cash/cash_journal.h"

#include "openitems/cash/cash_page.h"

namespace tarvo::cash {
namespace {

constexpr double kNewPageBefore = 9.1;
constexpr double kDateGap = 0.1;

void drawHead(CashPage& page, const JournalLayout& layout, const std::string& companyName) {
    const double x0 = page.x0;
    page.text(x0, page.y, companyName);
    page.y += 0.2;
    // The frame starts 0.05 above the title's baseline and is 0.3 high, around the title.
    page.rect(kCrna, false, x0, page.y - 0.05, layout.width, 0.3);
    page.text(x0, page.y, layout.title, 12);
    page.y += 0.1;
    page.text(x0, page.y, "(Blagajnički izvještaj)", 8);
    for (size_t i = 0; i < layout.headLines.size(); ++i) {
        page.y += i == 0 ? 0.3 : 0.15;
        page.text(x0, page.y, layout.headLines[i]);
    }
    page.y += 0.1;
    page.line(kSiva, x0, page.y + 0.1, x0 + layout.width, page.y + 0.1);
    page.y += 0.2;
}

}  // namespace

std::string journalDate(Date date) { return formatDate(date) + "."; }

JournalLayout dailyJournalLayout(const std::string& journalNumber, Date day, bool stediPapir) {
    JournalLayout layout;
    layout.title = "DNEVNIK BLAGAJNE broj:" + alignedRight(journalNumber, 10) + " od " +
                   alignedRight(journalDate(day), 10) + " godine";
    layout.headLines = {"R.br.   Temeljnica                      O P I S                             U L A Z     "
                        "I Z L A Z    Br.računa"};
    // Without stediPapir the rows stop at 8 instead of 9.1, so the page breaks earlier.
    layout.rowLimit = stediPapir ? 9.1 : 8;
    layout.stediPapir = stediPapir;
    return layout;
}

JournalLayout monthlyJournalLayout(int month, int year, bool stediPapir) {
    JournalLayout layout;
    layout.monthly = true;
    layout.width = 8;
    layout.title = "DNEVNIK BLAGAJNE broj:" + alignedRight(std::to_string(month), 2) + " / " +
                   alignedRight(std::to_string(year), 4);
    layout.headLines = {
        "R. Datum                                                                                           Br.",
        "br. promj. Temeljnica                   O P I S                                     ULAZ     IZLAZ    "
        "računa    SALDO"};
    layout.rowStep = 0.18;
    layout.receiptDocX = 0.7;
    layout.paymentDocX = 1.05;
    layout.textX = 1.35;
    layout.receiptAmountX = 5.25;
    layout.paymentAmountX = 5.9;
    layout.dateX = 0.3;
    layout.balanceX = 7.18;
    layout.prilogX = 6.2;
    layout.prilogWidth = 1.25;
    layout.prilogLabelX = 6.25;
    layout.stediPapir = stediPapir;
    return layout;
}

PreviousBalance drawCashJournal(CashPage& page, const JournalLayout& layout, const std::vector<const CashMovement*>& rows,
                                const PreviousBalance& previous, const std::string& openingLabel,
                                const std::string& companyName, bool saNazivomPartnera) {
    // A journal starts a new page unless stediPapir is on and the cursor is still at or above 9.1.
    if (!layout.stediPapir || page.y > kNewPageBefore) page.newPage();
    drawHead(page, layout, companyName);

    double receipts = 0;
    double payments = 0;
    int i = 0;
    const CashMovement* last = nullptr;
    for (const CashMovement* row : rows) {
        // In the monthly journal a change of date adds a 0.1 gap before the row.
        if (layout.monthly && last && last->datum != row->datum) page.y += kDateGap;
        // The check comes after the gap, so an overflowing row goes on a fresh page under a
        // repeated head.
        if (page.y > layout.rowLimit) {
            page.newPage();
            drawHead(page, layout, companyName);
        }
        const double x0 = page.x0;
        page.text(x0, page.y, alignedRight(std::to_string(++i), 3));
        // The first five characters of the formatted date give dd.mm.
        if (layout.monthly) page.text(x0 + layout.dateX, page.y, formatDate(row->datum).substr(0, 5));
        const std::string number = izdvojiTemeljnicu(row->dokument);
        page.text(x0 + (row->isPayment() ? layout.paymentDocX : layout.receiptDocX), page.y, number);
        page.text(x0 + layout.textX, page.y, movementText(*row, saNazivomPartnera));
        page.text(x0 + (row->isPayment() ? layout.paymentAmountX : layout.receiptAmountX), page.y,
                  amountText(row->amount()));
        (row->isPayment() ? payments : receipts) += row->amount();
        // This is the running balance after the row: with a previous balance of 100, a receipt of
        // 50 shows 150, and a payment of 30 then shows 120.
        if (layout.monthly) page.text(x0 + layout.balanceX, page.y, amountText(previous.saldo + receipts - payments));
        page.y += layout.rowStep;
        last = row;
    }

    // With no rows the closing balance equals the opening one and keeps its date.
    PreviousBalance closing{previous.saldo + receipts - payments, last ? last->datum : previous.datum};
    const double x0 = page.x0;
    const double labelX = x0 + 2.3;
    const double amountX = x0 + layout.receiptAmountX;
    page.y -= 0.1;
    page.line(kSiva, x0, page.y + 0.1, x0 + layout.width, page.y + 0.1);
    const auto summaryRow = [&](const std::string& label, double amount) {
        page.y += layout.rowStep;
        page.text(labelX, page.y, label);
        page.text(amountX, page.y, amountText(amount));
    };
    summaryRow("Promet blagajne", receipts);
    // Payments go on the same line as receipts, in the payment column, because summaryRow has
    // already advanced y.
    page.text(x0 + layout.paymentAmountX, page.y, amountText(payments));
    summaryRow(openingLabel, previous.saldo);
    // The total is the opening balance plus receipts; the last row then subtracts payments, so 100
    // + 50 = 150, minus 30, gives 120.
    summaryRow("Ukupni promet", previous.saldo + receipts);
    summaryRow("Odbija se izdatak", payments);
    summaryRow("Saldo od " + journalDate(closing.datum), closing.saldo);

    page.rect(kSiva, true, x0 + layout.prilogX, page.y - 0.2, layout.prilogWidth, 0.3);
    page.text(x0 + layout.prilogLabelX, page.y - 0.05, "Broj priloga:", 9);
    page.y += 0.4;
    page.rect(kSiva, true, x0 + 2.25, page.y - 0.2, 2.4, 0.3);
    page.rect(kSiva, true, x0 + 5.05, page.y - 0.2, 2.4, 0.3);
    page.text(x0 + 2.3, page.y - 0.05, "Kontrolisao:", 9);
    page.text(x0 + 5.1, page.y - 0.05, "Blagajnik:", 9);
    page.y += 0.4;
    return closing;
}

}  // namespace tarvo::cash
