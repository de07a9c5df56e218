#pragma once

// The item designer ("MyReport"): one report definition of the pr database with its items, edited field by
// field, and the actions on items and whole reports. The engine is the designer's: it loads the report and
// runs the test print with the keys typed in the designer.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/db/dataset.h"
#include "journal/tables/table_editor.h"

namespace tarvo {
class TMyRep;

namespace reports {

class ReportDesigner {
 public:
  // `database` is the company's pr database (db_pr) on `connection`.
  ReportDesigner(TMyRep& rep, db::Connection& connection, std::string database, UserPrompt& prompt);
  ~ReportDesigner();

  // Loads the report into the engine and opens its row and items; false after a message.
  bool Reload(int number);
  int report() const { return report_; }

  tables::TableEditor& definition() { return *definition_; }
  tables::TableEditor& items() { return *items_; }

  // "Snimi parametre": posts the definition row when it is edited or inserted, and reads it again.
  bool snimiParametre();
  // "+ (INSERT)": a new item of the current report.
  bool novaStavka();
  bool brisiStavku();
  // "kopiraj stavku": the current item into report `target`.
  bool kopirajStavku(int target);
  // "preuzmi stavke iz drugog izvještaja".
  bool preuzmiStavke(int from);
  // "otvori novi izvještaj" and "kopiraj izvještaj u novi": the designer goes on with the new report.
  bool otvoriNoviIzvjestaj();
  bool kopirajIzvjestajUNovi();

  // Every report of the database, for the choice of a target or source: number and name.
  std::vector<std::pair<int, std::string>> izvjestaji();

  // The test keys ("VLE1") and a run of the report with them into a PDF; false after a message.
  void setTestKeys(std::vector<std::pair<std::string, std::string>> keys) { testKeys_ = std::move(keys); }
  const std::vector<std::pair<std::string, std::string>>& testKeys() const { return testKeys_; }
  bool probniIspis(const std::filesystem::path& file);

 private:
  bool reopenItems();
  // Runs a database action; a failure is shown and gives false.
  template <typename Action>
  bool attempt(Action action);

  TMyRep& rep_;
  db::Connection& connection_;
  std::string database_;
  UserPrompt& prompt_;
  int report_ = 0;
  db::Dataset definitionRow_;
  db::Dataset itemRows_;
  std::unique_ptr<tables::TableEditor> definition_;
  std::unique_ptr<tables::TableEditor> items_;
  std::vector<std::pair<std::string, std::string>> testKeys_;
};

}  // namespace reports
}  // namespace tarvo
