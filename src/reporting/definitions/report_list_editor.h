#pragma once

// The table of report definitions (`izvjestaj` of the pr database) in the generic table window. Saving and
// loading the table take the items (`defiz`) along, first, so that the two files always belong together.

#include "journal/tables/table_editor.h"

namespace tarvo::reports {

class ReportListEditor : public tables::TableEditor {
 public:
  static constexpr const char* kCaption = "AŽURIRANJE DEFINICIJA IZVJEŠTAJA";

  ReportListEditor(db::Dataset& izvjestaj, db::Connection& connection, UserPrompt& prompt);

  // defiz.sql first ("GREŠKA - tabela DEFIZ!" on failure), then izvjestaj.sql as every table does.
  void snimiTabeluUFajl() override;
  // Both tables are saved aside before either is loaded; defiz is loaded first, and when izvjestaj then
  // fails, defiz goes back to what it was, so that definitions and items never come from different files.
  void ucitajTabeluIzFajla() override;

  // The number of the current definition; 0 without one.
  int currentReport() const;
};

}  // namespace tarvo::reports
