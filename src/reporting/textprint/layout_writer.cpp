/*
 * Shared tools for the text-print layouts. RowView reads one row of a result set by column name,
 * treating an unset row, an unknown column and a null the same way, as absent. The cell helpers
 * turn amounts, dates and long texts into fixed-width pieces. LayoutWriter keeps page state: a
 * separator, title, header lines and an optional custom header stored by setPage and
 * setPageHeader. A layout calls breakPageAfter before each row, which writes a form feed and a
 * header when the output's line count passes the limit. writeAt turns absolute columns into
 * indents from the output's current column.
 */
#include "reporting/textprint/layout_writer.h"

#include <algorithm>
#include <regex>

#include "reporting/core/report_format.h"
#include "util/amounts.h"
#include "util/dates.h"
#include "util/numbers.h"
#include "util/wrap.h"

namespace tarvo::textprint {

// Returns null for an unset row, an empty or unknown column name, or a null value. present, text,
// number and formatiraj all rely on this to fall back to empty or zero.
const db::Value* RowView::value(std::string_view column) const {
  if (row_ == npos || column.empty()) return nullptr;
  const auto index = set_->columnIndex(column);
  if (!index) return nullptr;
  const db::Value& found = set_->at(row_, *index);
  return found.isNull() ? nullptr : &found;
}

const db::Column* RowView::meta(std::string_view column) const {
  const auto index = set_->columnIndex(column);
  return index ? &set_->columns()[*index] : nullptr;
}

// An empty string also counts as absent, not only a null.
bool RowView::present(std::string_view column) const {
  const db::Value* found = value(column);
  return found && !found->asString().empty();
}

std::string RowView::text(std::string_view column) const {
  const db::Value* found = value(column);
  return found ? found->asString() : std::string();
}

// An absent or unparsable value gives 0.0, so running sums treat it as zero.
double RowView::number(std::string_view column) const {
  double result = 0;
  return parseReportNumber(text(column), result) ? result : 0.0;
}

std::string RowView::formatiraj(std::string_view column, std::string_view format) const {
  const db::Value* found = value(column);
  if (!found) return {};
  const db::Column* kind = meta(column);
  // Float cells are rounded to 2 decimals before formatting, with %7.2f as the default. A Float
  // text that does not parse is printed unchanged.
  if (kind && kind->type == db::TypeClass::Float) {
    double amount = 0;
    if (!parseReportNumber(found->asString(), amount)) return found->asString();
    return formatReportValue(format.empty() ? "%7.2f" : format, roundedDecimalText(amount, 2));
  }
  // Integer cells use %5d when no format is given.
  if (kind && kind->type == db::TypeClass::Integer) return formatReportValue(format.empty() ? "%5d" : format, found->asString());
  // A text that is no number prints as it is.
  return format.empty() ? found->asString() : formatReportValue(format, found->asString());
}

// Rounds to 2 decimals first, then formats the value fixed at the given width.
std::string amountCell(double value, int width) { return formatFixed(2, width, true, roundTo(value, 2)); }

// An absent or empty column gives exactly width blanks, so the following columns keep their place.
std::string optionalAmountCell(const RowView& row, std::string_view column, int width) {
  return row.present(column) ? amountCell(row.number(column), width) : std::string(static_cast<std::size_t>(width), ' ');
}

std::string shortDate(std::string_view text) {
  // Matches only a complete dd.mm.yyyy text and keeps "dd.mm." plus the last two year digits. Any
  // other text is returned as it is.
  static const std::regex longDate(R"(^(\d\d\.\d\d\.)\d\d(\d\d)$)");
  std::match_results<std::string_view::const_iterator> match;
  if (std::regex_match(text.begin(), text.end(), match, longDate)) return match[1].str() + match[2].str();
  return std::string(text);
}

std::vector<std::string> wrappedLines(std::string_view text, int width) {
  std::vector<std::string> lines = wrapToLines(text, width, false);
  // Empty text still gives one empty line, so callers can always take front().
  if (lines.empty()) lines.emplace_back();
  return lines;
}

void LayoutWriter::separator(bool equals) {
  std::string line = separator_;
  // With equals set, dashes become '=', while the spaces between groups stay as they are.
  if (equals) std::replace(line.begin(), line.end(), '-', '=');
  out_.txtWrite(line);
  out_.txtNewLine();
}

void LayoutWriter::writeAt(int column, std::string_view text) {
  // At the start of a line the indent equals the column. Later on, it is the gap to the column, at
  // least 1, so text already past the column is pushed right instead of overlapping. For example,
  // at column 7, writing at 78 indents by 71.
  const int indent = out_.column() == 0 ? column : std::max(1, column - out_.column());
  out_.txtWrite(text, indent);
}

void LayoutWriter::pageHeader() {
  if (customHeader_) {
    customHeader_();
    return;
  }
  out_.condensed10();
  out_.boldOn();
  out_.txtWrite("FIRMA: " + input_.companyNumber + "-" + input_.companyName);
  out_.notCondensed10();
  out_.txtNewLine();
  out_.txtNewLine();
  // Condensed 12 is used only when the layout asked for it.
  if (condensed12_) out_.condensed12();
  out_.txtWrite(title_ + formatDateShort(input_.today));
  out_.txtWrite("ZA PERIOD OD " + input_.dOd + " DO " + input_.dDo, 1);
  // Each header takes the next page number from nextPage.
  out_.txtWrite("Str." + std::to_string(nextPage()), 5);
  out_.boldOff();
  out_.txtNewLine();
  separator();
  for (const std::string& line : headerLines_) {
    out_.txtWrite(line);
    out_.txtNewLine();
  }
  separator();
}

void LayoutWriter::breakPageAfter(int limit) {
  // The check is strict: a page holding exactly limit lines does not break yet.
  if (out_.lines() <= limit) return;
  out_.txtFormFeed();
  pageHeader();
}

void LayoutWriter::totalsLine(std::string_view caption, int column, const std::vector<double>& sums, int width) {
  out_.txtWrite(caption);
  std::string amounts;
  // The amounts are joined by single spaces, each width wide, and written as one piece at the
  // column.
  for (std::size_t i = 0; i < sums.size(); ++i) amounts += (i ? " " : "") + amountCell(sums[i], width);
  writeAt(column, amounts);
  out_.txtNewLine();
}

}  // namespace tarvo::textprint
