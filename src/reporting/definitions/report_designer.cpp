/*
 * Holds the state behind the report designer: the current report number, one dataset for its
 * izvjestaj row and one for its defiz items, each driven by a table editor, and the report engine
 * used for test prints. Reload switches all of them to one report. Every action returns a bool and
 * shows database errors through the prompt via attempt, so errors do not escape. The whole-report
 * and item-copy actions delegate to the definition_items functions and then refresh the dataset
 * they changed.
 */
#include "reporting/definitions/report_designer.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/core/my_rep.h"
#include "reporting/definitions/definition_items.h"
#include "util/user_prompt.h"

namespace tarvo::reports {

namespace {

// Items of the designer's report: a new one belongs to it.
class ItemEditor : public tables::TableEditor {
 public:
  // report_ is a reference to the designer's report number, so new items follow every later Reload
  // without the editor being rebuilt.
  ItemEditor(db::Dataset& items, db::Connection& connection, UserPrompt& prompt, const int& report)
      : TableEditor(items, connection, prompt, {"STAVKE IZVJEŠTAJA", {"id", "sekcija", "opis", "atribut", "kljuc", "xpos",
                                                                       "ypos", "sirina"}, {}}),
        report_(report) {}

 protected:
  void newRecordDefaults() override { dataset().setField("iid", db::Value(std::to_string(report_))); }

 private:
  const int& report_;
};

}  // namespace

ReportDesigner::ReportDesigner(TMyRep& rep, db::Connection& connection, std::string database, UserPrompt& prompt)
    : rep_(rep),
      connection_(connection),
      database_(requireDatabaseName(database)),
      prompt_(prompt),
      definitionRow_(db::Dataset::table(connection, database_ + ".izvjestaj")),
      itemRows_(db::Dataset::table(connection, database_ + ".defiz")) {
  definition_ = std::make_unique<tables::TableEditor>(definitionRow_, connection_, prompt_,
                                                      tables::TableEditorSetup{"MyReport", {}, {}});
  // items_ is given report_ by reference; that member is declared before the datasets and editors,
  // so it already holds 0 here.
  items_ = std::make_unique<ItemEditor>(itemRows_, connection_, prompt_, report_);
}

ReportDesigner::~ReportDesigner() = default;

template <typename Action>
bool ReportDesigner::attempt(Action action) {
  try {
    action();
    return true;
  } catch (const db::DbError& error) {
    prompt_.message(error.serverMessage());
  } catch (const std::exception& error) {
    prompt_.message(error.what());
  }
  return false;
}

bool ReportDesigner::Reload(int number) {
  // The engine is loaded first and report_ changes only after that succeeds, so a failed load
  // leaves the designer on the previous report.
  if (!rep_.Reload(std::to_string(number))) return false;
  report_ = number;
  definitionRow_.setSql("select * from `" + database_ + "`.izvjestaj where id=" + std::to_string(number));
  return definition_->otvori() && reopenItems();
}

bool ReportDesigner::reopenItems() {
  itemRows_.setSql("select * from `" + database_ + "`.defiz where iid=" + std::to_string(report_) +
                   " order by sekcija, id");
  return items_->otvori();
}

bool ReportDesigner::snimiParametre() {
  if (definition_->editing() && !definition_->potvrdi().saved) return false;
  return attempt([&] {
    definitionRow_.refresh();
    // The engine reloads the report so that a later test print uses the saved parameters.
    rep_.Reload(std::to_string(report_));
  });
}

// report_ stays 0 until a report is loaded, so no item can be added before then.
bool ReportDesigner::novaStavka() { return report_ > 0 && items_->dodaj(); }

bool ReportDesigner::brisiStavku() { return items_->brisi(); }

bool ReportDesigner::kopirajStavku(int target) {
  // Refused while an item is being edited or when there is no current item; the id is taken from
  // the current row before the copy and the refresh.
  if (items_->editing() || itemRows_.eof()) return false;
  const long long item = itemRows_.asInt("id");
  return attempt([&] {
    reports::kopirajStavku(connection_, database_, item, target);
    itemRows_.refresh();
  });
}

bool ReportDesigner::preuzmiStavke(int from) {
  return attempt([&] {
    reports::preuzmiStavke(connection_, database_, from, report_);
    itemRows_.refresh();
  });
}

bool ReportDesigner::otvoriNoviIzvjestaj() {
  int created = 0;
  // Because of the &&, Reload runs only when the new report was created; otherwise created stays
  // 0.
  return attempt([&] { created = reports::otvoriNoviIzvjestaj(connection_, database_); }) && Reload(created);
}

bool ReportDesigner::kopirajIzvjestajUNovi() {
  int created = 0;
  return attempt([&] { created = reports::kopirajIzvjestajUNovi(connection_, database_, report_); }) && Reload(created);
}

std::vector<std::pair<int, std::string>> ReportDesigner::izvjestaji() {
  std::vector<std::pair<int, std::string>> list;
  attempt([&] {
    const db::ResultSet rows = connection_.query("select id,naziv from `" + database_ + "`.izvjestaj order by id");
    for (const db::Row& row : rows.rows()) list.emplace_back(static_cast<int>(row[0].asInt()), row[1].asString());
  });
  return list;
}

bool ReportDesigner::probniIspis(const std::filesystem::path& file) {
  if (definition_->editing() || items_->editing()) {
    prompt_.message("Snimite izmjene prije probnog ispisa!");
    return false;
  }
  if (!rep_.Reload(std::to_string(report_))) return false;
  // Keys are set after Reload so they apply to the freshly loaded report; keys with a blank name
  // are passed over.
  for (const auto& [key, value] : testKeys_)
    if (!key.empty()) rep_.SetujKljuc(key, value);
  return rep_.writePdf(file, false, 0);
}

}  // namespace tarvo::reports
