#pragma once
#include "journal/gui/tformaztab.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

namespace tarvo {
class TDataModule1;
class UserPrompt;
}  // namespace tarvo

namespace tarvo::yearend {

// "AŽURIRANJE SINTETIČKIH FINANSIJSKIH PODATAKA": the synthesis positions on the table window, with
// the group of the books' source or of the workbook's source shown as the position's source says.
class TFormAzSintezaFin : public journal::TFormAzTab {
  Q_OBJECT
 public:
  TFormAzSintezaFin(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip, QWidget* parent = nullptr);

  // Leaving the short description: an empty long description and an empty or "^" pattern follow it.
  void DBEdit3Exit();
  // Shows the group of the chosen source.
  void DBCheckBox1Exit();
  // Alt+V, Alt+W: the row offset and the column of the bulk shifting of cell names; Alt+U shifts the
  // grid's current cell and moves down.
  void askRowOffset();
  void askColumn();
  void shiftCurrentCell();

 protected:
  std::string fieldForNew() const override { return "kratki_opis"; }
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* kratkiOpis_ = nullptr;
  QLineEdit* dugiOpis_ = nullptr;
  QLineEdit* regUslov_ = nullptr;
  QButtonGroup* source_ = nullptr;
  QGroupBox* kelmaGroup_ = nullptr;
  QGroupBox* excelGroup_ = nullptr;
  int rowOffset_ = 0;
  QString column_ = "*";
};

void openSynthesisEditor(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip, QWidget* parent);

}  // namespace tarvo::yearend
