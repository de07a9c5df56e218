#pragma once
// The two cash-desk windows without their widgets: the orders and journals of the open cash voucher
// (`TFblagajna`) and the journal of a period of posted cash vouchers (`TFdnevnikBlagajne`).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "openitems/cash/cash_balance.h"
#include "openitems/cash/cash_document.h"
#include "openitems/cash/cash_movements.h"

namespace tarvo {
struct BooksNames;
class UserPrompt;
namespace db {
class Connection;
class Dataset;
}  // namespace db
}  // namespace tarvo

namespace tarvo::cash {

inline constexpr const char* kNemaStavki = "U nalogu nema stavki!";
inline constexpr const char* kNemaStavkiBlagajne = "U nalogu nema stavki sa kontom blagajne!";

// The open company year's tables, borrowed chart and partners included, and the working copy.
CashTables cashTablesOf(const BooksNames& books, std::string work);

// What both windows share: the cash account, the balance carried in, the selected rows and the print.
class CashPrintBase {
public:
    CashPrintBase(db::Connection& fin, CashTables tables, int businessYear, UserPrompt& prompt);
    virtual ~CashPrintBase();

    std::string kontoBlagajne = "2050";  // "Konto blagajne:"
    PreviousBalance prethodni;           // "Prethodni saldo:" and "od dana"
    CashDocumentOptions options;

    // The selected rows (empty before the first selection).
    db::Dataset* rows() { return rows_.get(); }
    std::vector<CashMovement> movements() const;
    // The print button: refuses an empty selection, writes the document to `output` and opens it when asked.
    bool ImageButton1Click(const std::filesystem::path& output, bool openViewer);

protected:
    // Runs `sql` into the rows; false after the message when the server refuses.
    bool select(const std::string& sql);
    virtual void draw(TMyPDF& pdf, const std::vector<CashMovement>& movements) const = 0;

    db::Connection& fin_;
    CashTables tables_;
    int businessYear_;
    UserPrompt& prompt_;
    std::unique_ptr<db::Dataset> rows_;
};

// "BLAGAJNA": the open cash voucher's orders and daily journals.
class CashVoucherPrint : public CashPrintBase {
public:
    using CashPrintBase::CashPrintBase;

    // The voucher's first line: its voucher and date; nothing for a voucher without lines.
    struct FirstLine {
        long long nalogid;
        Date datum;
    };
    // On first show: "Na dan:" := the first line's date and its previous balance; a voucher without lines
    // says "U nalogu nema stavki!".
    void FormActivate(std::optional<FirstLine> first);
    // "Pripremi naloge".
    bool AOLButton1Click();
    // Query 2 for the date in "Na dan:".
    bool racunajPrethodniSaldo();

    Date naDan;

private:
    void draw(TMyPDF& pdf, const std::vector<CashMovement>& movements) const override;
    std::optional<FirstLine> first_;
};

// "DNEVNIK BLAGAJNE ZA PERIOD": the posted cash vouchers of a range of months.
class CashPeriodPrint : public CashPrintBase {
public:
    CashPeriodPrint(db::Connection& fin, CashTables tables, int businessYear, long long cashVoucherType,
                    UserPrompt& prompt);

    // On first show: months 1 to `currentMonth` and the balance before them.
    void FormActivate(int currentMonth);
    // "Izdvoji stavke".
    bool AOLButton1Click();
    bool racunajPrethodniSaldo();

    int odMjeseca = 1;  // "od:"
    int doMjeseca = 1;  // "do:"

private:
    void draw(TMyPDF& pdf, const std::vector<CashMovement>& movements) const override;
    long long cashVoucherType_;
};

}  // namespace tarvo::cash
