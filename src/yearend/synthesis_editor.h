#pragma once

// The table editor of the synthesis positions (`finsinteza`) with its defaults for a new position
// and the bulk shifting of cell names.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/db/dataset.h"
#include "journal/tables/table_editor.h"

namespace tarvo {

class TDataModule1;

// "00012" -> "00013"; anything that is not a number -> "00001".
std::string nextPositionNumber(std::string_view previous);
// "0150" -> "0151", to the same length; anything that is not a number -> "".
std::string nextShortDescription(std::string_view previous);
// A cell name moved by a row offset and, unless `column` is "*", put into that column ("AE13", 2, "*"
// -> "AE15"). A value that is not letters and a number, or a row that would not be above 0, stays.
std::string shiftCellName(std::string_view cell, int rowOffset, std::string_view column);

namespace detail {
struct SynthesisDataset {
  explicit SynthesisDataset(db::Dataset dataset) : synthesisRows(std::move(dataset)) {}
  db::Dataset synthesisRows;
};
}  // namespace detail

class SynthesisEditor : private detail::SynthesisDataset, public tables::TableEditor {
 public:
  static constexpr const char* kCaption = "AŽURIRANJE SINTETIČKIH FINANSIJSKIH PODATAKA";
  SynthesisEditor(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip);

  // Alt+U: the current row's cell name in `field` shifted by shiftCellName and saved, then the next row
  // becomes current, so that repeating it walks down a column. False after a message.
  bool shiftCurrentCell(std::string_view field, int rowOffset, std::string_view column);

 protected:
  void newRecordDefaults() override;

 private:
  db::Connection& connection_;
};

}  // namespace tarvo
