/*
 * Maps a report number to its layout function and runs it. writeTextReport returns nothing for an
 * unknown number; otherwise it puts the draft-quality code before the layout's output and one form
 * feed after it, and returns all the collected bytes.
 */
#include "reporting/textprint/text_layouts.h"

#include "reporting/textprint/layout_writer.h"

namespace tarvo::textprint {

namespace {

using Layout = void (*)(LayoutWriter&);

Layout layoutOf(int reportNumber) {
  switch (reportNumber) {
    case 41: return writeVoucher;
    case 42: return writeVouchersOfPeriod;
    case 43: return writeAccountCard;
    case 44: return writeSpecification;
    case 45: return writeGrossBalance;
    case 50: return writeClosingSheet;
    default: return nullptr;
  }
}

}  // namespace

bool hasTextLayout(int reportNumber) { return layoutOf(reportNumber) != nullptr; }

std::optional<std::string> writeTextReport(const TextReportInput& input) {
  const Layout layout = layoutOf(input.reportNumber);
  if (!layout) return std::nullopt;
  LayoutWriter writer(input);
  writer.out().draftQuality();
  layout(writer);
  writer.out().txtFormFeed();
  return writer.out().bytes();
}

}  // namespace tarvo::textprint
