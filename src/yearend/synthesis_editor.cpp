/*
 * Supports the synthesis table editor. Numbering helpers propose the next position number and
 * short description from the last row, and shiftCellName moves a cell name by rows.
 * SynthesisEditor fills a new position in newRecordDefaults. shiftCurrentCell edits, saves and
 * then advances one row at a time.
 */
#include "yearend/synthesis_editor.h"

#include <cctype>

#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace tarvo {

namespace {

std::optional<long long> digitsValue(std::string_view text) {
  // Accepts only ASCII digits, at most 15 of them, so the value fits in long long. Signs, inner
  // spaces and an empty text give nothing.
  if (text.empty() || text.size() > 15) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string nextPositionNumber(std::string_view previous) {
  const auto value = digitsValue(trimmed(previous));
  return zeroPadded(value ? *value + 1 : 1, 5);
}

std::string nextShortDescription(std::string_view previous) {
  const std::string text = trimmed(previous);
  const auto value = digitsValue(text);
  // The width is that of the trimmed text, so "0099" gives "0100". An empty or non-numeric
  // description gives an empty one.
  return value ? zeroPadded(*value + 1, static_cast<int>(text.size())) : std::string();
}

std::string shiftCellName(std::string_view cell, int rowOffset, std::string_view column) {
  const std::string letters = leadingLetters(cell);
  const auto row = digitsValue(cell.substr(letters.size()));
  if (letters.empty() || !row) return std::string(cell);
  const long long shifted = *row + rowOffset;
  // For example, "AE13" with offset -13 would reach row 0, so "AE13" is returned unchanged. "B7"
  // with offset 3 and column "C" gives "C10".
  if (shifted <= 0) return std::string(cell);
  return (column == "*" ? letters : std::string(column)) + std::to_string(shifted);
}

// The private base is listed first, so synthesisRows is built before TableEditor is given it.
SynthesisEditor::SynthesisEditor(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip)
    : detail::SynthesisDataset(db::Dataset::table(data.MyConnection2(), "finsinteza")),
      tables::TableEditor(synthesisRows, data.MyConnection2(), prompt, tables::TableEditorSetup{kCaption, {}, {}}),
      connection_(data.MyConnection2()) {
  setFileSuffix("_" + orgTip);
}

bool SynthesisEditor::shiftCurrentCell(std::string_view field, int rowOffset, std::string_view column) {
  // Nothing happens while a record is being edited, while the dataset is closed, or when it is
  // past its last row.
  if (editing() || !dataset().isOpen() || dataset().eof()) return false;
  const std::string before = inputText(field);
  const std::string after = shiftCellName(before, rowOffset, column);
  // An unchanged name skips the edit and only moves on. A failed setInput or a failed save cancels
  // the edit through otkazi.
  if (after != before) {
    if (!ispravka()) return false;
    if (!setInput(field, after) || !potvrdi().saved) {
      otkazi();
      return false;
    }
  }
  // On the last row the cursor stays put, so repeating the shift on it shifts that same row again.
  if (dataset().position() + 1 < dataset().recordCount()) dataset().next();
  return true;
}

void SynthesisEditor::newRecordDefaults() {
  std::string position, shortDescription;
  try {
    const db::ResultSet last = connection_.query("select izvj_pozicija,kratki_opis from finsinteza order by id desc limit 1");
    if (!last.empty()) {
      position = last.at(0, 0).asString();
      shortDescription = last.at(0, 1).asString();
    }
  } catch (const std::exception& error) {
    // A failed query is reported, and the defaults then start from empty values: position "00001"
    // and an empty short description.
    report(error);
  }
  setInput("izvj_pozicija", nextPositionNumber(position));
  setInput("kratki_opis", nextShortDescription(shortDescription));
  setInput("faza_generisanja", "1");
  setInput("reg_uslov", "^");
  setInput("iznosd", "duguje");
  setInput("iznosp", "potrazuje");
  setInput("gledajpstanje", "da");
  setInput("kor_god", "0");
  setInput("izvor_druge_godine", "kelma");
}

}  // namespace tarvo
