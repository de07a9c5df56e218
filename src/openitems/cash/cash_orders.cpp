/*
 * Draws cash orders on a CashPage and cuts a day's movements into orders. documentOrders groups
 * consecutive rows by cash-document number and direction, and drawCashOrder draws each group with
 * a layout. The layout is either the document layout or a collective one shifted by x0. Every
 * drawing step reads and advances the page's shared y, so orders stack down the page and spill
 * onto new pages.
 */
#include "openitems/cash/cash_orders.h"

#include <fmt/format.h>

#include "openitems/cash/cash_page.h"

namespace tarvo::cash {
namespace {

// An order starting below 8 inches moves to a new page, so its header never stands alone at the
// foot of a page.
constexpr double kNewPageBefore = 8;
// Rows break to a new page past 9.1 inches. The header is not repeated there.
constexpr double kNewPageInside = 9.1;
constexpr double kDateGap = 0.1;
// The rules and signature area span 8 inches from x0.
constexpr double kWidth = 8;

std::string columnHead() {
    // alignedRight counts UTF-8 characters, so "SADRŽAJ" pads to exactly 30 columns.
    return alignedRight("SADRŽAJ", 30) + " " + alignedRight("", 55) + " " + alignedRight("IZNOS", 15) + " " +
           alignedRight("RAČUN BR.", 15);
}

// The first five characters of formatDate's "dd.mm.yyyy" are the day and month.
std::string dayMonth(Date date) { return formatDate(date).substr(0, 5); }

}  // namespace

OrderLayout documentOrderLayout() { return {}; }

// Every column is offset from x0. The signature boxes are 0.7 inches high for payments and 0.8 for
// receipts.
OrderLayout collectiveOrderLayout(double x0, bool payment) {
    OrderLayout layout;
    layout.collective = true;
    layout.numberX = x0 + 0.2;
    layout.dateX = x0 + 0.5;
    layout.textX = x0 + 1;
    layout.amountX = x0 + 5.6;
    layout.rowStep = 0.18;
    layout.signatureHeight = payment ? 0.7 : 0.8;
    return layout;
}

void drawCashOrder(CashPage& page, const CashOrder& order, const OrderLayout& layout, const std::string& companyName,
                   bool saNazivomPartnera) {
    if (page.y > kNewPageBefore) page.newPage();
    const double x0 = page.x0;
    page.text(2, page.y, "NALOG BLAGAJNI");
    page.text(7, page.y, "Datum:_____________");
    page.text(7.7, page.y, order.dateText);
    page.text(0.5, page.y + 0.3, order.payment ? kIsplatite : kNaplatite, 15);
    page.text(7.2, page.y + 0.3, "Broj:____________");
    page.text(7.9, page.y + 0.3, order.numberText);
    page.text(0.5, page.y + 0.7, order.payment ? "Na teret računa:" : "U korist računa:");
    page.text(1.8, page.y + 0.7, companyName);

    // The header takes 1.2 inches, and the column head sits between two black rules.
    page.y += 1.2;
    page.line(kCrna, x0, page.y - 0.05, x0 + kWidth, page.y - 0.05);
    page.text(x0, page.y, columnHead(), 9);
    page.line(kCrna, x0, page.y + 0.1, x0 + kWidth, page.y + 0.13);
    page.y += 0.05;

    double total = 0;
    int number = 0;
    const CashMovement* previous = nullptr;
    for (const CashMovement* row : order.rows) {
        // Each row first advances y, so the page-break test sees the row's own position.
        page.y += layout.rowStep;
        if (layout.collective && previous && previous->datum != row->datum) page.y += kDateGap;
        if (page.y > kNewPageInside) page.newPage();
        // The row number keeps counting across a page break.
        page.text(layout.numberX, page.y, std::to_string(++number));
        if (layout.collective) page.text(layout.dateX, page.y, dayMonth(row->datum));
        page.text(layout.textX, page.y, movementText(*row, saNazivomPartnera));
        page.text(layout.amountX, page.y, amountText(row->amount()));
        // amount() is the line's credit for a receipt and its debit for a payment.
        total += row->amount();
        previous = row;
    }

    page.y += 0.2;
    page.line(kCrna, page.x0, page.y, page.x0 + kWidth, page.y);
    page.y += 0.1;
    page.text(1, page.y, "Ukupno KM:");
    page.text(layout.amountX, page.y, amountText(total));

    page.y += 0.4;
    page.text(page.x0, page.y,
              "Naredio:        Kontrola:       Odobrava:       Blagajna:       Knjižio:                       Predao:");
    // Five dashed grey one-inch boxes for the first five signatures, and a dashed line for
    // "Predao" from 5 to 8 inches.
    for (int i = 0; i < 5; ++i) page.rect(kSiva, true, page.x0 + i, page.y, 1, layout.signatureHeight);
    page.line(kSiva, page.x0 + 5, page.y + 0.8, page.x0 + 8, page.y + 0.8, true);
    // Leaves y 1.4 inches below the signatures, where the next order starts.
    page.y += 1.4;
}

std::vector<CashOrder> documentOrders(const std::vector<const CashMovement*>& dayRows) {
    std::vector<CashOrder> orders;
    std::string number;
    for (const CashMovement* row : dayRows) {
        const std::string rowNumber = izdvojiTemeljnicu(row->dokument);
        // A change of direction or number opens a new order. Rows with numbers 3, 3, 4, 3 give
        // three orders, because only neighbouring rows are merged.
        if (orders.empty() || orders.back().payment != row->isPayment() || number != rowNumber) {
            number = rowNumber;
            // The order takes its date from its first row. The stored pointers refer to the
            // caller's movements, which must outlive the orders.
            orders.push_back({row->isPayment(), formatDate(row->datum), number, {}});
        }
        orders.back().rows.push_back(row);
    }
    return orders;
}

}  // namespace tarvo::cash
