/*
 * Builds the printer bytes of a text print in memory. Text goes through toPrinterBytes with the
 * chosen mode. Line ends and form feeds keep the line and column counters current. Control
 * sequences are appended unchanged and move neither counter.
 */
#include "reporting/textprint/txt_output.h"

#include "util/utf8.h"

namespace tarvo::textprint {

namespace {
constexpr char kEsc = 27;
const std::string esc(std::string_view code) { return std::string(1, kEsc) + std::string(code); }
}  // namespace

void TxtOutput::txtWrite(std::string_view text, int indent, int blankLines) {
  for (int i = 0; i < blankLines; ++i) txtNewLine();
  if (indent > 0) bytes_.append(static_cast<std::size_t>(indent), ' ');
  bytes_ += toPrinterBytes(text, mode_);
  // The column grows by the indent plus utf8Length of the unconverted text, not by the bytes
  // appended; any blank lines written before it have already reset it to 0.
  column_ += (indent > 0 ? indent : 0) + static_cast<int>(utf8Length(text));
}

void TxtOutput::txtNewLine() {
  bytes_ += "\r\n";
  ++lines_;
  column_ = 0;
}

void TxtOutput::txtFormFeed() {
  bytes_ += '\f';
  lines_ = 0;
  column_ = 0;
}

void TxtOutput::boldOff() {
  control(esc("H") + esc("F"));
  bold_ = false;
}

void TxtOutput::boldOn() {
  control(esc("G") + esc("E"));
  bold_ = true;
}

void TxtOutput::condensed10() { control("\x0f" + esc("P")); }
void TxtOutput::condensed12() { control("\x0f" + esc("M")); }
void TxtOutput::notCondensed10() { control("\x12" + esc("P")); }
void TxtOutput::notCondensed12() { control("\x12" + esc("M")); }
void TxtOutput::draftQuality() { control(esc("x0") + esc("O")); }
void TxtOutput::letterQuality() { control(esc("x1") + esc("O")); }

void TxtOutput::underline(bool on) {
  control(esc(on ? "-1" : "-0"));
  underline_ = on;
}

}  // namespace tarvo::textprint
