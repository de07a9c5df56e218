#pragma once

// Spreadsheet cell names ("AE13"): column letters and a 1-based row number.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::workbook {

struct CellRef {
  int row = 0;     // 1-based
  int column = 0;  // 0-based: A is 0, Z is 25, AA is 26
  friend bool operator==(const CellRef&, const CellRef&) = default;
};

// The 0-based index of column letters (case ignored); nothing for an empty text, a non-letter
// or a column beyond XFD.
std::optional<int> columnIndex(std::string_view letters);
std::string columnLetters(int column);

// "AE13" -> {13, 30}; "$AE$13" is accepted too. Nothing for any other text.
std::optional<CellRef> parseCellRef(std::string_view name);
std::string cellName(CellRef ref);

}  // namespace tarvo::workbook
