/*
 * Extends the generic table editor for the izvjestaj table so that saving it to a file and loading
 * it from one also carry the defiz items of the same database. Loading is staged. Both tables are
 * first written to aside files, then defiz and izvjestaj are loaded in that order, and if the
 * izvjestaj load fails, defiz is put back from its aside file. After a load the dataset is
 * reopened to show what the table now holds.
 */
#include "reporting/definitions/report_list_editor.h"

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "journal/tables/table_file.h"
#include "util/user_prompt.h"

namespace tarvo::reports {

namespace {

// Where a table is kept while the other one is loaded.
std::filesystem::path asideFile(const std::string& table) { return tables::tableFilePath(table, "_prije_ucitavanja"); }

}  // namespace

ReportListEditor::ReportListEditor(db::Dataset& izvjestaj, db::Connection& connection, UserPrompt& prompt)
    : TableEditor(izvjestaj, connection, prompt, tables::TableEditorSetup{kCaption, {"id", "naziv"}, {}}) {}

int ReportListEditor::currentReport() const {
  if (!dataset().isOpen() || dataset().isEmpty()) return 0;
  return static_cast<int>(dataset().asInt("id"));
}

void ReportListEditor::snimiTabeluUFajl() {
  try {
    const tables::TableLocation izvjestaj = tables::locateTable(connection(), dataset().tableName());
    // defiz is looked up in whichever database holds izvjestaj and saved under the editor's file
    // suffix; a failure here is only reported, and the izvjestaj save still runs.
    tables::saveTable(connection(), {izvjestaj.database, "defiz"}, tables::tableFilePath("defiz", fileSuffix()));
  } catch (const std::exception&) {
    prompt().message("GREŠKA - tabela DEFIZ!");
  }
  TableEditor::snimiTabeluUFajl();
}

void ReportListEditor::ucitajTabeluIzFajla() {
  // Pending edits are dropped before the table under them is replaced.
  dataset().cancel();
  const tables::TableLocation izvjestaj = tables::locateTable(connection(), dataset().tableName());
  const tables::TableLocation defiz{izvjestaj.database, "defiz"};
  try {
    tables::saveTable(connection(), defiz, asideFile("defiz"));
    tables::saveTable(connection(), izvjestaj, asideFile("izvjestaj"));
  } catch (const std::exception& error) {
    prompt().message(std::string("GREŠKA!\n") + error.what() + "\nTabele nisu mijenjane.");
    return;
  }
  const tables::TableLoadResult items = tables::loadTable(connection(), defiz, tables::tableFilePath("defiz", fileSuffix()));
  // A failed defiz load stops here, leaving izvjestaj untouched.
  if (!items.ok()) {
    prompt().message(items.message());
    return;
  }
  const tables::TableLoadResult reports = tables::loadTable(connection(), izvjestaj, tableFile());
  if (!reports.ok()) {
    const tables::TableLoadResult back = tables::loadTable(connection(), defiz, asideFile("defiz"));
    // When the restore also fails, the message names the aside file that still holds the previous
    // defiz.
    prompt().message(reports.message() + (back.ok() ? "\nTabela DEFIZ je vraćena na prethodno stanje."
                                                    : "\nTabelu DEFIZ nije moguće vratiti: " + back.error +
                                                          "\nPrethodno stanje je u " + asideFile("defiz").string()));
  } else {
    prompt().message("OK\nUčitano stavki: " + std::to_string(items.rows) + ", izvještaja: " + std::to_string(reports.rows));
  }
  try {
    dataset().close();
    dataset().open();
  } catch (const db::DbError& error) {
    report(error);
  }
}

}  // namespace tarvo::reports
