#pragma once

// Cells of .xlsx/.xlsm workbooks, read and written in place. Only the sheets that are written
// change; every other part of the file (macros, drawings, styles, shared strings) is copied
// byte for byte. Formulas are never evaluated: a formula cell reads as its cached value, and a
// written workbook asks the spreadsheet program to recalculate everything when it is opened.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "util/dates.h"
#include "yearend/workbook/cell_ref.h"
#include "yearend/workbook/workbook_error.h"

namespace tarvo::workbook {

enum class CellKind { Empty, Number, Date, Text, Boolean, Error };

struct CellValue {
  CellKind kind = CellKind::Empty;
  double number = 0;  // Number, Date (the serial day number) and Boolean (0 or 1)
  std::string text;   // Text, and Error ("#DIV/0!")
  std::optional<Date> date;  // Date, when the serial number is a calendar day
};

class ZipPackage;
struct SheetPart;

class Workbook {
 public:
  // Throws WorkbookError with a message for the user: ".xls" files, missing files, damaged files.
  explicit Workbook(const std::filesystem::path& path);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  std::vector<std::string> sheetNames() const;
  bool hasSheet(const std::string& sheet) const;

  // Throw WorkbookError for a sheet the workbook lacks.
  CellValue cell(const std::string& sheet, CellRef ref) const;
  // The number of the sheet's last row that holds anything (0 for an empty sheet).
  int lastRow(const std::string& sheet) const;

  void setNumber(const std::string& sheet, CellRef ref, double value);
  void setText(const std::string& sheet, CellRef ref, const std::string& value);

  // Saves through a temporary file renamed over the target (by default the file opened).
  void save();
  void save(const std::filesystem::path& target);

 private:
  SheetPart& sheetPart(const std::string& sheet) const;
  void loadStyles();
  void loadSharedStrings();
  void prepareForSave();
  std::optional<Date> serialToDate(double serial) const;

  std::unique_ptr<ZipPackage> package_;
  std::string workbookPart_;
  std::string workbookRels_;
  std::vector<std::pair<std::string, std::string>> sheets_;  // name, part, in workbook order
  std::vector<std::string> sharedStrings_;
  std::set<int> dateStyles_;
  bool date1904_ = false;
  mutable std::map<std::string, std::unique_ptr<SheetPart>> loaded_;
  bool written_ = false;
};

// The text of a cell as the year-end forms read it: numbers with a decimal comma, no thousands
// separators and at most 15 significant digits ("1234,56", integers without decimals), dates as
// "dd.mm.yyyy", booleans "1"/"0"; nothing for an error cell.
std::optional<std::string> cellText(const CellValue& value);

}  // namespace tarvo::workbook
