#pragma once

// The hand-made text layouts of the ledger reports: 41 voucher, 42 vouchers of a period, 43 account card,
// 44 "Specifikacija", 45 gross balance, 50 closing sheet. Each reads the columns its report's definition
// delivers and writes fixed-width lines with ESC/P codes.

#include <optional>
#include <string>
#include <vector>

#include "data/db/result_set.h"
#include "reporting/textprint/dos_conversion.h"
#include "util/dates.h"

namespace tarvo::textprint {

// The results of one run of the definition's queries; the account card has one block per master row.
struct TextBlock {
  db::ResultSet header;  // empty when the definition has no header query: the detail rows serve
  db::ResultSet detail;
  db::ResultSet footer;

  const db::ResultSet& headerRows() const { return header.empty() ? detail : header; }
};

struct TextReportInput {
  int reportNumber = 0;
  std::string companyNumber;
  std::string companyName;
  Date today{};
  std::string dOd, dDo;  // keys "dOd" and "dDo"
  bool signatures = true;  // "D": the voucher's signature block
  KonvZnakova mode = KonvZnakova::ne;
  std::vector<TextBlock> blocks;
};

bool hasTextLayout(int reportNumber);

// The printer bytes of the whole report, from the draft-quality code to the closing form feed; nothing for a
// report number without a layout.
std::optional<std::string> writeTextReport(const TextReportInput& input);

}  // namespace tarvo::textprint
