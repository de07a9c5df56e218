#pragma once

// The output routines of the text print: fixed-width lines with Epson ESC/P control codes, counted as the
// printer counts them (lines of the current page, characters of the current line).

#include <string>
#include <string_view>

#include "reporting/textprint/dos_conversion.h"

namespace tarvo::textprint {

class TxtOutput {
 public:
  explicit TxtOutput(KonvZnakova mode) : mode_(mode) {}

  // `blankLines` line ends (counted), `indent` blanks and the converted text, no line end.
  void txtWrite(std::string_view text, int indent = 0, int blankLines = 0);
  void txtNewLine();
  // Form feed: a new sheet, line and column back to 0.
  void txtFormFeed();

  void boldOff();
  void boldOn();
  void condensed10();
  void condensed12();
  void notCondensed10();
  void notCondensed12();
  void draftQuality();
  void letterQuality();
  void underline(bool on);

  int lines() const { return lines_; }
  int column() const { return column_; }
  bool bold() const { return bold_; }
  bool underlined() const { return underline_; }
  // Everything written so far, in printer bytes.
  const std::string& bytes() const { return bytes_; }

 private:
  void control(std::string_view sequence) { bytes_ += sequence; }

  KonvZnakova mode_;
  std::string bytes_;
  int lines_ = 0;
  int column_ = 0;
  bool bold_ = false;
  bool underline_ = false;
};

}  // namespace tarvo::textprint
