#pragma once
// What the two cash-desk windows share: the cash account, the balance carried in, the two switches, the
// grid of the selected rows and the print button.
#include <QDialog>

#include <filesystem>
#include <memory>

#include "openitems/cash/cash_desk.h"

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tarvo {
class UserPrompt;
}
namespace tarvo::ui {
class DatasetModel;
}

namespace tarvo::openitems {

class CashPrintWindow : public QDialog {
    Q_OBJECT
public:
    // Where the document is written ("my_preview.pdf" in the family folder) and whether it is opened.
    void setOutput(std::filesystem::path output, bool openViewer);

    QLineEdit* kontoBlagajne() const { return konto_; }
    QLineEdit* prethodniSaldo() const { return edit2_; }
    QDateEdit* odDana() const { return edit3_; }
    QCheckBox* saNazivomPartnera() const { return partner_; }
    QCheckBox* stediPapir() const { return paper_; }
    QPushButton* izdvojiButton() const { return select_; }
    QPushButton* printButton() const { return print_; }
    QTableView* grid() const { return grid_; }

    // The print button.
    void ImageButton1Click();

protected:
    CashPrintWindow(std::unique_ptr<cash::CashPrintBase> core, UserPrompt& prompt, const QString& caption,
                    const QString& selectCaption, QWidget* parent);
    ~CashPrintWindow() override;

    // The fields of the window's own above the common ones.
    QGridLayout* fields() const { return fields_; }
    // The window's fields into the core, and back.
    bool readFields();
    void showBalance();
    void showRows();

    std::unique_ptr<cash::CashPrintBase> core_;
    UserPrompt& prompt_;

private:
    QGridLayout* fields_ = nullptr;
    QLineEdit* konto_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QDateEdit* edit3_ = nullptr;
    QCheckBox* partner_ = nullptr;
    QCheckBox* paper_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* print_ = nullptr;
    QTableView* grid_ = nullptr;
    std::unique_ptr<ui::DatasetModel> model_;
    std::filesystem::path output_;
    bool openViewer_ = true;
};

// "BLAGAJNA": the orders and daily journals of the voucher open in the main window.
class TFblagajna : public CashPrintWindow {
    Q_OBJECT
public:
    TFblagajna(db::Connection& fin, cash::CashTables tables, int businessYear, std::string companyName,
               std::optional<cash::CashVoucherPrint::FirstLine> firstLine, UserPrompt& prompt,
               QWidget* parent = nullptr);

    QDateEdit* naDan() const { return naDan_; }
    // "Pripremi naloge".
    void AOLButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    cash::CashVoucherPrint& voucher_;
    std::optional<cash::CashVoucherPrint::FirstLine> firstLine_;
    QDateEdit* naDan_ = nullptr;
    bool activated_ = false;
};

// "DNEVNIK BLAGAJNE ZA PERIOD": the monthly orders and journals of the posted cash vouchers.
class TFdnevnikBlagajne : public CashPrintWindow {
    Q_OBJECT
public:
    TFdnevnikBlagajne(db::Connection& fin, cash::CashTables tables, int businessYear, long long cashVoucherType,
                      std::string companyName, UserPrompt& prompt, QWidget* parent = nullptr);

    QSpinBox* odMjeseca() const { return od_; }
    QSpinBox* doMjeseca() const { return do_; }
    // "Izdvoji stavke".
    void AOLButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    cash::CashPeriodPrint& period_;
    QSpinBox* od_ = nullptr;
    QSpinBox* do_ = nullptr;
    bool activated_ = false;
};

}  // namespace tarvo::openitems
