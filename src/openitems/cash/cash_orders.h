#pragma once
// The cash order ("NALOG BLAGAJNI"): one per cash document and direction of a day, or one collective order
// per month and direction.
#include <string>
#include <vector>

#include "openitems/cash/cash_movements.h"

namespace tarvo::cash {

class CashPage;

struct CashOrder {
    bool payment = false;
    std::string dateText;    // beside "Datum:": the day, or the year of a collective order
    std::string numberText;  // beside "Broj:": the cash-document number, or the month
    std::vector<const CashMovement*> rows;
};

// The two shapes of an order: a document's own order and a month's collective one.
struct OrderLayout {
    bool collective = false;  // rows show their date and leave a gap where the date changes
    double numberX = 0.6;
    double dateX = 0;
    double textX = 1;
    double amountX = 6;
    double rowStep = 0.2;
    double signatureHeight = 0.8;
};

OrderLayout documentOrderLayout();
OrderLayout collectiveOrderLayout(double x0, bool payment);

// Draws the order at the page's current position and moves below it.
void drawCashOrder(CashPage& page, const CashOrder& order, const OrderLayout& layout, const std::string& companyName,
                   bool saNazivomPartnera);

// The rows of one day cut into orders: consecutive rows with the same cash-document number and direction.
std::vector<CashOrder> documentOrders(const std::vector<const CashMovement*>& dayRows);

}  // namespace tarvo::cash
