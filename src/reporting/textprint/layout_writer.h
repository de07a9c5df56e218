#pragma once

// What the six text layouts share: row access by column name, the fixed-width cells, the page header and the
// page-break rule.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reporting/textprint/text_layouts.h"
#include "reporting/textprint/txt_output.h"

namespace tarvo::textprint {

// One row of a result, read by column name; a missing column or a NULL reads as empty.
class RowView {
 public:
  RowView(const db::ResultSet& set, std::size_t row) : set_(&set), row_(row) {}
  // The first row of a result, or an empty view when there is none.
  static RowView first(const db::ResultSet& set) { return RowView(set, set.empty() ? npos : 0); }

  bool present(std::string_view column) const;  // a value that is neither NULL nor ""
  std::string text(std::string_view column) const;
  double number(std::string_view column) const;
  // `formatiraj`: the column with a printf-style format; see the definition.
  std::string formatiraj(std::string_view column, std::string_view format) const;

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  const db::Value* value(std::string_view column) const;
  const db::Column* meta(std::string_view column) const;

  const db::ResultSet* set_;
  std::size_t row_;
};

// An amount rounded to cents with the decimal point, right-aligned in `width`.
std::string amountCell(double value, int width);
// The amount of a column, or `width` blanks when the column is empty.
std::string optionalAmountCell(const RowView& row, std::string_view column, int width);
// A date "dd.mm.yyyy" as "dd.mm.yy", so that it fits its 8 columns; any other text unchanged.
std::string shortDate(std::string_view text);
// Non-empty lines of a wrapped text; an empty text gives one empty line.
std::vector<std::string> wrappedLines(std::string_view text, int width);

class LayoutWriter {
 public:
  explicit LayoutWriter(const TextReportInput& input) : input_(input), out_(input.mode) {}

  TxtOutput& out() { return out_; }
  const TextReportInput& input() const { return input_; }

  // The separator of the report, written with a line end; `equals` draws it with "=".
  void separator(bool equals = false);
  // Writes `text` so that it begins at `column` (at least one blank after what is already on the line).
  void writeAt(int column, std::string_view text);
  // The common page header: company, title with today, period, page number, the column headers.
  void pageHeader();
  // A form feed and the page header when the page holds more than `limit` lines.
  void breakPageAfter(int limit);
  // Sums under the amount columns, starting at `column`, each in `width` with one blank between.
  void totalsLine(std::string_view caption, int column, const std::vector<double>& sums, int width);

  void setPage(std::string separatorLine, std::string title, std::vector<std::string> headerLines, bool condensed12) {
    separator_ = std::move(separatorLine);
    title_ = std::move(title);
    headerLines_ = std::move(headerLines);
    condensed12_ = condensed12;
  }
  // The voucher has a header of its own.
  void setPageHeader(std::function<void()> header) { customHeader_ = std::move(header); }
  int nextPage() { return ++page_; }

 private:
  const TextReportInput& input_;
  TxtOutput out_;
  int page_ = 0;
  std::string separator_;
  std::string title_;
  std::vector<std::string> headerLines_;
  bool condensed12_ = false;
  std::function<void()> customHeader_;
};

void writeVoucher(LayoutWriter& writer);            // 41
void writeVouchersOfPeriod(LayoutWriter& writer);   // 42
void writeAccountCard(LayoutWriter& writer);        // 43
void writeSpecification(LayoutWriter& writer);      // 44
void writeGrossBalance(LayoutWriter& writer);       // 45
void writeClosingSheet(LayoutWriter& writer);       // 50

}  // namespace tarvo::textprint
