#pragma once

// "MyReport": the item designer of one report definition. The definition's fields in the groups
// "Zaglavlje", "Detalji" and "Podnožje", the items in a grid with the current item's fields beside it, the
// test keys, and the actions on items and reports.

#include <QDialog>

#include <optional>

#include "journal/gui/record_inputs.h"
#include "reporting/definitions/report_designer.h"

class QTableView;
class QTableWidget;

namespace tarvo::ui {
class DatasetModel;
}

namespace tarvo::reporting {

class MyReportWindow : public QDialog {
  Q_OBJECT
 public:
  // `database` is the company's pr database on `connection`; the window shows report `number`.
  MyReportWindow(TMyRep& rep, db::Connection& connection, const std::string& database, UserPrompt& prompt,
                 QWidget* parent = nullptr);

  bool Reload(int number);
  reports::ReportDesigner& designer() { return designer_; }
  QTableView* itemGrid() const { return grid_; }
  QTableWidget* testKeys() const { return keys_; }
  QWidget* definitionInput(const std::string& field) const { return definitionInputs_.widgetFor(field); }
  QWidget* itemInput(const std::string& field) const { return itemInputs_.widgetFor(field); }

  // The buttons' actions. The two copies ask for the other report with `chooseReport` unless one is given.
  bool snimiParametre();
  bool snimiStavku();
  void novaStavka();
  void brisiStavku();
  void kopirajStavku(std::optional<int> target = std::nullopt);
  void preuzmiStavke(std::optional<int> source = std::nullopt);
  void otvoriNoviIzvjestaj();
  void kopirajIzvjestajUNovi();
  void probniIspis();

 private:
  // "KOPIRANJE STAVKE U DRUGI IZVJEŠTAJ" and the like: the report numbers to choose from; nothing on "OTKAŽI".
  std::optional<int> chooseReport(const QString& caption);
  void showDefinition();
  void showItems();
  void showCurrentItem();
  void rowChosen(int row);
  std::vector<std::pair<std::string, std::string>> typedKeys() const;

  reports::ReportDesigner designer_;
  UserPrompt& prompt_;
  journal::RecordInputs definitionInputs_;
  journal::RecordInputs itemInputs_;
  QTableView* grid_ = nullptr;
  ui::DatasetModel* model_ = nullptr;
  QTableWidget* keys_ = nullptr;
  bool syncing_ = false;
};

// "Odaberi izvještaj": the reports of the pr database; a double click or "otvori definiciju izvještaja"
// opens the designer on the chosen one.
void odaberiDefinicijuIzvjestaja(TMyRep& rep, db::Connection& connection, const std::string& database,
                                 UserPrompt& prompt, QWidget* parent);

}  // namespace tarvo::reporting
