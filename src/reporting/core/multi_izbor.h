#pragma once

// The multiple-choice list over the rows of a query: one padded line per row, ticked when the row's
// "stavkaOdabrana" is not 0, with the row's key (`id`, or `idbroj` when there is no `id`). Automatic
// posting uses it without a window: in automatic mode every line is ticked and the choice is confirmed.

#include <string>
#include <string_view>
#include <vector>

#include "data/db/result_set.h"

namespace tarvo {

class TFMultiIzborModel {
 public:
  struct Line {
    std::string text;
    std::string key;
    bool checked = false;
  };

  // A comma-separated list of the columns to show, blanks ignored; empty shows every column.
  void setujKolone(std::string_view columns);
  void setAutomatski(bool on) { automatski_ = on; }
  bool automatski() const { return automatski_; }

  // Builds the lines; throws std::runtime_error without "stavkaOdabrana" or without a key column.
  // In automatic mode every line ends ticked.
  void ucitaj(const db::ResultSet& rows);

  void izaberiSve();
  void iskljuciSve();
  void setChecked(std::size_t line, bool checked) { lines_.at(line).checked = checked; }

  const std::vector<Line>& lines() const { return lines_; }
  // "id" or "idbroj".
  const std::string& keyColumn() const { return keyColumn_; }
  std::vector<std::string> odabrani() const;

 private:
  std::vector<std::string> columns_;
  bool automatski_ = false;
  std::vector<Line> lines_;
  std::string keyColumn_;
};

}  // namespace tarvo
