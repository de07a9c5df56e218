#pragma once
// The cash desk's documents as one PDF: the orders and journal of each day of a cash voucher, or the
// collective orders and journal of each month of a period.
#include <string>
#include <vector>

#include "openitems/cash/cash_balance.h"
#include "openitems/cash/cash_movements.h"

namespace tarvo {
class TMyPDF;
}

namespace tarvo::cash {

struct CashDocumentOptions {
    std::string companyName;
    bool saNazivomPartnera = true;  // "ako postoji partner, opis će činiti naziv konta i partnera"
    bool stediPapir = true;         // "štedi papir (ne prelazi na novu stranu dok god ne moraš)"
};

// For each day in order: its cash orders, then its journal; each day starts from the previous day's
// closing balance. The rows come sorted by date and cash-document number.
void drawDayDocuments(TMyPDF& pdf, const std::vector<CashMovement>& rows, const PreviousBalance& previous,
                      const CashDocumentOptions& options);

// For each month with rows: the collective receipt order, the collective payment order and the monthly
// journal with its running balance.
void drawPeriodDocuments(TMyPDF& pdf, const std::vector<CashMovement>& rows, const PreviousBalance& previous,
                         int businessYear, const CashDocumentOptions& options);

}  // namespace tarvo::cash
