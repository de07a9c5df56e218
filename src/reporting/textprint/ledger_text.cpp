/*
 * Produces a ledger report as a text file: the report is prepared from the criteria, its master is
 * opened for text output while a LedgerMasterScope lives, and writeTextPrint collects and writes
 * the bytes; any failed step returns false.
 */
#include "reporting/textprint/ledger_text.h"

namespace tarvo::textprint {

bool writeLedgerText(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings, const LedgerReportInfo& info,
                     const LedgerCriteria& criteria, const TextPrintCompany& company, KonvZnakova mode, Date today,
                     const std::filesystem::path& file) {
  if (!prepareLedgerReport(rep, data, settings, info, criteria)) return false;
  LedgerMasterScope scope(rep);
  const LedgerMaster master = ledgerMasterOf(info, criteria, LedgerOutput::Text);
  if (!openLedgerMaster(rep, master, criteria, settings, LedgerOutput::Text)) return false;
  return writeTextPrint(rep, company, mode, today, file);
}

}  // namespace tarvo::textprint
