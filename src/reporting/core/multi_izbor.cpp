/*
 * Builds the lines of a multiple-choice list from a query result. setujKolone picks the shown
 * columns, ucitaj turns each row into a padded text line with its key and tick, and the other
 * methods change or read the ticks. The column list and the automatic flag are read only while
 * ucitaj builds the lines, so both must be set before it.
 */
#include "reporting/core/multi_izbor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "journal/tables/field_text.h"
#include "util/strings.h"

namespace tarvo {

namespace {

constexpr const char* kChosen = "stavkaOdabrana";

}  // namespace

void TFMultiIzborModel::setujKolone(std::string_view columns) {
  columns_.clear();
  std::string name;
  // The appended comma flushes the last name, and blanks are dropped even inside a name, so " a, b
  // ,,c" gives "a", "b", "c".
  for (char c : std::string(columns) + ",") {
    if (c == ',') {
      if (!name.empty()) columns_.push_back(name);
      name.clear();
    } else if (c != ' ' && c != '\t') {
      name += c;
    }
  }
}

void TFMultiIzborModel::ucitaj(const db::ResultSet& rows) {
  lines_.clear();
  const auto chosen = rows.columnIndex(kChosen);
  if (!chosen) throw std::runtime_error(std::string("Upit nema kolonu ") + kChosen + "!");
  // `id` is preferred, and `idbroj` is used only when the query has no `id` column.
  auto key = rows.columnIndex("id");
  keyColumn_ = "id";
  if (!key) {
    key = rows.columnIndex("idbroj");
    keyColumn_ = "idbroj";
  }
  if (!key) throw std::runtime_error("Upit nema kolonu id ni idbroj!");

  // A listed column that the query lacks stays as an empty entry, which prints as a blank slot ten
  // characters wide.
  std::vector<std::optional<std::size_t>> shown;
  if (columns_.empty()) {
    for (std::size_t c = 0; c < rows.columns().size(); ++c)
      if (c != *chosen) shown.emplace_back(c);
  } else {
    for (const std::string& name : columns_) shown.push_back(rows.columnIndex(name));
  }
  for (const db::Row& row : rows.rows()) {
    Line line;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      std::string field;
      int width = 10;
      bool right = false;
      if (shown[i]) {
        const db::Column& column = rows.columns()[*shown[i]];
        const unsigned size = tables::fieldSize(column);
        // The width is the field's size capped at 20, or 10 when the size is 0. Float columns are
        // right-aligned.
        width = size == 0 ? 10 : static_cast<int>(std::min(size, 20u));
        right = column.type == db::TypeClass::Float;
        field = row[*shown[i]].asString();
      }
      line.text += (i == 0 ? "" : " ") + (right ? padLeft(field, width) : padRight(field, width));
    }
    line.key = row[*key].asString();
    // Automatic mode ticks every line regardless of the row's own value.
    line.checked = automatski_ || row[*chosen].asDouble() != 0;
    lines_.push_back(std::move(line));
  }
}

void TFMultiIzborModel::izaberiSve() {
  for (Line& line : lines_) line.checked = true;
}

void TFMultiIzborModel::iskljuciSve() {
  for (Line& line : lines_) line.checked = false;
}

std::vector<std::string> TFMultiIzborModel::odabrani() const {
  std::vector<std::string> keys;
  for (const Line& line : lines_)
    if (line.checked) keys.push_back(line.key);
  return keys;
}

}  // namespace tarvo
