/*
 * Drives the two cash-desk windows: a shared base holds the rows selected by a query, the carried
 * balance and the PDF print, and each window selects its rows and computes the balance for its own
 * start. The expected order is FormActivate, then AOLButton1Click to select the rows and recompute
 * the balance, then ImageButton1Click, which turns the rows into movements and calls the window's
 * draw. Database errors are shown through the prompt and turned into a false result.
 */
#include "openitems/cash/cash_desk.h"

#include <algorithm>

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "journal/voucher_entry.h"
#include "reporting/pdf/my_pdf.h"
#include "reporting/pdf/pdf_error.h"
#include "reporting/pdf/viewer.h"
#include "util/user_prompt.h"

namespace tarvo::cash {
namespace {

Date lastDayOf(int year, int month) {
    // year_month_day_last yields the month's real last day; for example, February of a leap year
    // gives the 29th.
    const std::chrono::year_month_day_last last{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                                                std::chrono::last};
    return Date{last};
}

}  // namespace

CashTables cashTablesOf(const BooksNames& books, std::string work) {
    // An empty borrowed table name falls back to the year's own chart in fin or to the partners in
    // pr.
    return {books.fin, std::move(work), books.kontoTable.empty() ? books.fin + ".konto" : books.kontoTable,
            books.partnerTable.empty() ? books.pr + ".partner" : books.partnerTable};
}

CashPrintBase::CashPrintBase(db::Connection& fin, CashTables tables, int businessYear, UserPrompt& prompt)
    : fin_(fin), tables_(std::move(tables)), businessYear_(businessYear), prompt_(prompt) {
    // Until a balance is computed, the carried balance is 0 on 1 January of the business year.
    prethodni.datum = Date{std::chrono::year(businessYear), std::chrono::January, std::chrono::day(1)};
}

CashPrintBase::~CashPrintBase() = default;

std::vector<CashMovement> CashPrintBase::movements() const {
    return rows_ ? movementsOf(*rows_) : std::vector<CashMovement>{};
}

bool CashPrintBase::select(const std::string& sql) {
    try {
        // The new dataset replaces the old rows only after it has opened, so a refused query
        // leaves the previous selection in place.
        auto rows = std::make_unique<db::Dataset>(db::Dataset::query(fin_, sql));
        rows->open();
        rows_ = std::move(rows);
        return true;
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return false;
    }
}

bool CashPrintBase::ImageButton1Click(const std::filesystem::path& output, bool openViewer) {
    const std::vector<CashMovement> selected = movements();
    if (selected.empty()) {
        prompt_.message(kNemaStavkiBlagajne);
        return false;
    }
    try {
        TMyPDF pdf;
        draw(pdf, selected);
        pdf.setOutputFileName(output);
        pdf.saveToFile();
    } catch (const std::exception& error) {
        prompt_.message(error.what());
        return false;
    }
    // The file is already written when the viewer fails; the false result then reports only the
    // viewer.
    if (openViewer && !startViewer(output)) {
        prompt_.message("Ne mogu pokrenuti pregled fajla " + output.string());
        return false;
    }
    return true;
}

// ---- The open cash voucher ----

void CashVoucherPrint::FormActivate(std::optional<FirstLine> first) {
    first_ = first;
    if (!first_) {
        prompt_.message(kNemaStavki);
        return;
    }
    naDan = first_->datum;
    racunajPrethodniSaldo();
}

bool CashVoucherPrint::racunajPrethodniSaldo() {
    if (!first_) return false;
    try {
        // naDan may have been changed by the user or by AOLButton1Click before this recomputes the
        // balance.
        prethodni = balanceBeforeVoucher(fin_, tables_.fin, kontoBlagajne, naDan, first_->nalogid, businessYear_);
        return true;
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return false;
    }
}

bool CashVoucherPrint::AOLButton1Click() {
    if (!first_) {
        prompt_.message(kNemaStavki);
        return false;
    }
    if (!select(voucherMovementsSql(tables_, first_->nalogid, kontoBlagajne))) return false;
    const std::vector<CashMovement> selected = movements();
    if (selected.empty()) {
        prompt_.message(kNemaStavkiBlagajne);
        return false;
    }
    // "Na dan:" follows the first selected cash line, which may differ from the voucher's first
    // line when that line is on another account.
    naDan = selected.front().datum;
    return racunajPrethodniSaldo();
}

void CashVoucherPrint::draw(TMyPDF& pdf, const std::vector<CashMovement>& movements) const {
    drawDayDocuments(pdf, movements, prethodni, options);
}

// ---- A period of posted cash vouchers ----

CashPeriodPrint::CashPeriodPrint(db::Connection& fin, CashTables tables, int businessYear, long long cashVoucherType,
                                 UserPrompt& prompt)
    : CashPrintBase(fin, std::move(tables), businessYear, prompt), cashVoucherType_(cashVoucherType) {}

void CashPeriodPrint::FormActivate(int currentMonth) {
    odMjeseca = 1;
    // The end month is clamped to 1 through 12, and the start is always reset to January.
    doMjeseca = std::clamp(currentMonth, 1, 12);
    racunajPrethodniSaldo();
}

bool CashPeriodPrint::racunajPrethodniSaldo() {
    try {
        prethodni = balanceBeforeMonth(fin_, tables_.fin, kontoBlagajne, businessYear_, odMjeseca);
        return true;
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return false;
    }
}

bool CashPeriodPrint::AOLButton1Click() {
    const Date from{std::chrono::year(businessYear_), std::chrono::month(static_cast<unsigned>(odMjeseca)),
                    std::chrono::day(1)};
    const std::string sql =
        periodMovementsSql(tables_, cashVoucherType_, kontoBlagajne, from, lastDayOf(businessYear_, doMjeseca));
    if (!select(sql)) return false;
    // rows_ is set here because select returned true; the SQL is shown after the message.
    if (rows_->isEmpty()) {
        prompt_.message(kNemaStavkiBlagajne);
        prompt_.message(sql);
        return false;
    }
    // The balance is recomputed for odMjeseca in case the user changed it after FormActivate.
    return racunajPrethodniSaldo();
}

void CashPeriodPrint::draw(TMyPDF& pdf, const std::vector<CashMovement>& movements) const {
    drawPeriodDocuments(pdf, movements, prethodni, businessYear_, options);
}

}  // namespace tarvo::cash
