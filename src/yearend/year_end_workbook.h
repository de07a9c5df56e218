#pragma once

// Filling the official year-end workbook: the company's data and the synthesis figures written into
// fixed cells of a copy of the year's template.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/sinteticki_podatak.h"
#include "yearend/synthesis_result.h"
#include "yearend/zo_xml.h"

namespace tarvo {

namespace workbook {
class Workbook;
}

using CellList = std::vector<TSintetickiPodatak>;

// Appends one item per character of the trimmed text from the start cell on, `count` cells, the
// cells past the text's end with an empty value (which is never written).
void znakPoZnakNizCelija(CellList& list, std::string_view startCell, std::string_view text, int count);

// By row, then by column, keeping the order of items of the same cell.
void sortCells(CellList& list);

struct YearEndLists {
  CellList unosPod, pretGod, kelma;
};

// The items of the sheets "UnosPod", "PretGod" and "KELMA", each sorted.
YearEndLists yearEndLists(const CompanyParameter& parameter, std::string_view orgTip, int year,
                          const std::vector<SynthesisResultRow>& rows);

// Writes the items into a sheet: numbers rounded to four decimals, anything else as text; empty
// values are skipped. Returns the number of cells written; `written` is called after each.
int writeCells(workbook::Workbook& book, const std::string& sheet, const CellList& list,
               const std::function<void()>& written = {});

// Writes the year cells of a new year's template ("UnosPod").
void prilagodiDefaultObrazac(const std::filesystem::path& templatePath, std::string_view orgTip, int year);

struct YearEndWorkbookRequest {
  std::filesystem::path output;  // the company's output workbook
  std::string orgTip;
  int year = 0;
  CompanyParameter parameter;
  std::vector<SynthesisResultRow> rows;
  std::function<void(int done, int total)> progress;
};

struct YearEndWorkbookOutcome {
  bool written = false;
  std::vector<std::string> messages;  // for the user, in order
};

// The template of the output's year (derived from the previous years' when missing) is filled and
// saved over the output through a temporary file; the old output stays when anything fails.
YearEndWorkbookOutcome fillYearEndWorkbook(const YearEndWorkbookRequest& request);

// The template beside the company folders: ".../f41/ZO_PRED_2024.xlsm" -> ".../default/ZO_PRED_2024.xlsm".
std::filesystem::path templatePathOf(const std::filesystem::path& output);

// The file a spreadsheet program keeps while it has the workbook open, when there is one.
bool workbookIsOpenElsewhere(const std::filesystem::path& path);

}  // namespace tarvo
