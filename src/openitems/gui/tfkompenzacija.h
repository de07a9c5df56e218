#pragma once
// "KOMPENZACIJE": the register of compensations with the company's partner, the documents of both
// parties, their balance, and the printed compensation statement.
#include <QDialog>

#include <vector>

#include "openitems/compensation/compensations.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace tarvo {
class TDataModule1;
class TMyRep;
class UserPrompt;
}  // namespace tarvo

namespace tarvo::openitems {

class TFKompenzacija : public QDialog {
    Q_OBJECT
public:
    TFKompenzacija(TDataModule1& data, TMyRep& reports, UserPrompt& prompt, QWidget* parent = nullptr);

    QLineEdit* DBEditId = nullptr;
    QLineEdit* DBEditBroj = nullptr;
    QLineEdit* DBEdit3 = nullptr;  // rok
    QSpinBox* DBEditPrimjeraka = nullptr;
    QSpinBox* DBEditZaVracanje = nullptr;
    QLineEdit* DBEditSaldo = nullptr;
    QTableWidget* DBGridPovjerilac = nullptr;
    QTableWidget* DBGridDuznik = nullptr;
    QLineEdit* EditPovjerilacId = nullptr;
    QLineEdit* DBLookupComboBox1 = nullptr;  // creditor's name
    QLineEdit* EditDuznikId = nullptr;
    QLineEdit* DBLookupComboBox2 = nullptr;  // debtor's name
    QButtonGroup* RadioGroup1 = nullptr;     // "Moja firma je": DUŽNIK 0, POVJERILAC 1
    QPlainTextEdit* Memo1 = nullptr;

    const compensation::Kompenzacija& current() const { return current_; }
    compensation::MojaFirma mojaFirma() const;

    void FormActivate();
    void RadioGroup1Click();
    void nova();
    void brisi();
    void prethodna();
    void sljedeca();
    void azuriraj();
    void odustani();
    void stanje();
    void generisi();
    void stampaj();
    // A document typed into a list's row; the trailing empty row adds a new one.
    void spremiRed(compensation::Lista lista, int row);
    void brisiRed(compensation::Lista lista);
    void traziPartnera(compensation::Lista lista, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* gridOf(compensation::Lista lista) const;
    void load(long long id);
    void showHeader();
    void showList(compensation::Lista lista);
    void showPartners();
    // The header as typed into `current_` and saved; false (after a message) when it cannot be read.
    bool saveHeader();
    void move(int step);
    template <typename Work>
    bool guarded(Work work);

    TDataModule1& data_;
    TMyRep& reports_;
    UserPrompt& prompt_;
    compensation::Compensations register_;
    compensation::Kompenzacija current_;
    std::vector<compensation::Dokument> duznik_, povjerilac_;
    QLabel* mojaFirmaDuznik_ = nullptr;
    QLabel* mojaFirmaPovjerilac_ = nullptr;
    std::vector<QWidget*> duznikFields_, povjerilacFields_;
    bool filling_ = false;
    bool activated_ = false;
};

}  // namespace tarvo::openitems
