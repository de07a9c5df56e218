#pragma once
#include <QDialog>

#include <memory>
#include <string>

#include "data/catalogue/firma.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo {
class UserPrompt;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::openitems {

class ResultSetModel;

// "Izvodi banke": the bank-statement transactions of the company, read-only, and the import of a statement
// from the bank's file.
class TBankIzvodi : public QDialog {
    Q_OBJECT
public:
    // `catalogue` reaches the catalogue database `ex`.
    TBankIzvodi(db::Connection& catalogue, std::string ex, UserPrompt& prompt, QWidget* parent = nullptr);
    ~TBankIzvodi() override;

    void setFirma(const TFirma& firma);
    // "Izdvoji stavke": reads the list again; a failure is reported.
    void AOLButton1Click();
    // "Uvezi izvod banke...": the import dialog; the list is read again after an import.
    void uvezIzvodClick();

    QTableView* grid() const { return grid_; }
    int rowCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // False when the list could not be read.
    bool izdvojiStavke(bool reportFailure);

    db::Connection& catalogue_;
    std::string ex_;
    UserPrompt& prompt_;
    TFirma firma_;
    bool shown_ = false;
    std::unique_ptr<ResultSetModel> model_;
    QLineEdit* companyId_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace tarvo::openitems
