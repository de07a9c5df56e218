#pragma once

// The engine bound to the open company year, and the reports the journal prints itself.

#include "reporting/core/my_rep.h"

namespace tarvo {

class TDataModule1;

// The company year's pr connection, its database names and borrowed-table prefixes, its parameters.
ReportContext reportContextOf(TDataModule1& data);

// The voucher print: report 41 with the voucher id (p1) and the company name (p2) of the parameter
// "imeFirme". The voucher is read from the books. False when the definition could not be loaded.
bool prepareVoucherPrint(TMyRep& rep, TDataModule1& data, long long voucherId);

inline constexpr const char* kVoucherReport = "41";

}  // namespace tarvo
