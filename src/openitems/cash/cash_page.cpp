/*
 * Wraps a TMyPDF in inch-based drawing calls measured from the top-left corner, and keeps the
 * current position x0 and y that the order drawing shares. The constructor starts the document.
 * newPage adds a page, selects it and resets the position.
 */
#include "openitems/cash/cash_page.h"

#include "reporting/pdf/my_pdf.h"
#include "util/numbers.h"
#include "util/utf8.h"

namespace tarvo::cash {
namespace {

// Converts a top-based y into the bottom-based one that drawRectInch takes.
constexpr double kPageHeight = 11.0;
constexpr std::string_view kNoFill = "nema";

}  // namespace

CashPage::CashPage(TMyPDF& pdf) : pdf_(pdf) {
    pdf_.createNew(false);
    // Nothing here is underlined, so the width the writer would underline is never needed.
    pdf_.fontStyle().setStyle("", "Calibri", 0);
}

void CashPage::newPage() {
    pdf_.addPage(false);
    // Selects the last page, so later drawing lands on the page just added.
    pdf_.selectPage(pdf_.pageCount() - 1);
    x0 = kLeft;
    y = kTop;
}

void CashPage::text(double x, double top, std::string_view text, int size) {
    pdf_.textOut(text, size, true, 0, 0, top, x);
}

void CashPage::line(std::string_view colour, double x1, double y1, double x2, double y2, bool dashed) {
    pdf_.drawLineInch(colour, x1, y1, x2, y2, 0, 1, dashed, true);
}

void CashPage::rect(std::string_view colour, bool dashed, double left, double top, double width, double height) {
    // An 11-inch page turns a top of 1 inch into 10 for the writer.
    pdf_.drawRectInch(colour, kNoFill, 1, dashed, 0, left, kPageHeight - top, width, height);
}

std::string amountText(double amount) { return formatFixed(2, 12, true, amount); }

std::string alignedRight(std::string_view text, size_t width) {
    const size_t length = utf8Length(text);
    // Example: "IZNOS" at width 15 gets 10 blanks.
    return std::string(length < width ? width - length : 0, ' ') + std::string(text);
}

}  // namespace tarvo::cash
