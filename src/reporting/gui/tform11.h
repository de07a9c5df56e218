#pragma once

// "Upit za izvještaj": the criteria of a ledger report. Callers show the optional controls they need,
// run the dialog and read the controls afterwards.

#include <QDialog>

#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo {
class TDataModule1;
}

namespace tarvo::reporting {

class TForm11 : public QDialog {
  Q_OBJECT
 public:
  // `printToTxt`: the global parameter "printToTxt" is "da"; `businessYear` of the open company year.
  TForm11(TDataModule1& data, bool printToTxt, int businessYear, QWidget* parent = nullptr);

  QDateEdit* DateTimePicker1 = nullptr;  // od
  QDateEdit* DateTimePicker2 = nullptr;  // do
  QListWidget* DBLookupListBox1 = nullptr;  // partner
  QListWidget* DBLookupListBox2 = nullptr;  // voucher type
  QListWidget* DBLookupListBox3 = nullptr;  // account
  QButtonGroup* RadioGroup1 = nullptr;     // analytic 0, synthetic 1
  QLineEdit* Edit1 = nullptr;               // account condition
  QGroupBox* RadioGroup2Box = nullptr;      // ordering, hidden unless shown by the caller
  QButtonGroup* RadioGroup2 = nullptr;
  QLineEdit* Edit2 = nullptr;               // free ordering
  QPushButton* zapamti = nullptr;
  QCheckBox* CheckBox1 = nullptr;           // PDF
  QButtonGroup* RGvrstaIspisa = nullptr;    // windows 0, dos 1
  QCheckBox* CBzbirnaKartica = nullptr;
  QCheckBox* CBkarticaNaNovuStranu = nullptr;
  QCheckBox* CBsubtotalKlasa = nullptr;

  // The chosen keys, nothing when the list has no selection.
  std::optional<std::string> partner() const;
  std::optional<std::string> vrstaNaloga() const;
  std::optional<std::string> konto() const;

  // The account list's choice and its "poništi izbor" (the interlocks of the account group).
  void kontoOdabran();
  void ponistiKonto();
  // "traži partnera" (with the typed character) and "traži konto": the search windows.
  void traziPartnera(const std::string& text);
  void traziKonto();

  // The account group (list, analytic/synthetic, condition) and the partner group, hidden for reports
  // that do not use them.
  void prikaziKonta(bool shown);
  void prikaziPartnere(bool shown);

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* listGroup(const QString& title, QListWidget*& list, const char* name);
  void fillLists();
  void ordering(int index);

  TDataModule1& data_;
  int businessYear_;
  QGroupBox* partnerGroup_ = nullptr;
  QGroupBox* kontoGroup_ = nullptr;
  QGroupBox* scopeGroup_ = nullptr;
  QWidget* uslovLabel_ = nullptr;
};

}  // namespace tarvo::reporting
