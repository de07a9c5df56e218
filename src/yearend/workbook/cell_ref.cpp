/*
 * Converts between cell names and CellRef. Column letters are read as a base-26 number without a
 * zero digit, and rows are held to the sheet's bounds.
 */
#include "yearend/workbook/cell_ref.h"

#include <cctype>

namespace tarvo::workbook {

namespace {
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;
}  // namespace

std::optional<int> columnIndex(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : letters) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalpha(u) || u > 127) return std::nullopt;
    // For example, "AE": A gives 1, then 1 * 26 + 5 = 31, returned as 30. "XFD" reaches the limit
    // of 16384.
    value = value * 26 + (std::toupper(u) - 'A' + 1);
  }
  if (value > kMaxColumns) return std::nullopt;
  return value - 1;
}

std::string columnLetters(int column) {
  std::string letters;
  // Works as the inverse of columnIndex. Column 30 gives n = 31 and the letter E, then n = 1 and
  // the letter A, so "AE". A negative column gives "".
  for (int n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

std::optional<CellRef> parseCellRef(std::string_view name) {
  std::size_t i = 0;
  if (i < name.size() && name[i] == '$') ++i;
  const std::size_t lettersStart = i;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i]))) ++i;
  const auto column = columnIndex(name.substr(lettersStart, i - lettersStart));
  if (!column) return std::nullopt;
  if (i < name.size() && name[i] == '$') ++i;
  // A row that starts with 0 is rejected, so "A0" and "A01" are not names. The bound is checked
  // after each digit, so the long never overflows.
  if (i == name.size() || name[i] == '0') return std::nullopt;
  long row = 0;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    row = row * 10 + (name[i] - '0');
    if (row > kMaxRows) return std::nullopt;
  }
  return CellRef{static_cast<int>(row), *column};
}

std::string cellName(CellRef ref) { return columnLetters(ref.column) + std::to_string(ref.row); }

}  // namespace tarvo::workbook
