#pragma once

// A ledger report of the menu "Pregled" as text without a window: prepared from the criteria as the query
// dialog would, its master loop opened for the text output, written to a file.

#include <filesystem>

#include "reporting/core/ledger_run.h"
#include "reporting/textprint/text_print_job.h"

namespace tarvo::textprint {

// False after a message (no data, no text layout for the report, a file that cannot be written).
bool writeLedgerText(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings, const LedgerReportInfo& info,
                     const LedgerCriteria& criteria, const TextPrintCompany& company, KonvZnakova mode, Date today,
                     const std::filesystem::path& file);

}  // namespace tarvo::textprint
