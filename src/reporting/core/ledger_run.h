#pragma once

// One run of a ledger report on the engine, shared by the menu "Pregled" and `tarvo-admin report`: the
// definition loaded, the keys set from the criteria, the master loop of the card or of the class
// subtotals opened, the output written.

#include <filesystem>
#include <string>

#include "reporting/core/ledger_keys.h"
#include "reporting/core/my_rep.h"

namespace tarvo {

class TDataModule1;
class TDM_firma;

enum class LedgerOutput { Pdf, Text, Printer };

enum class LedgerMaster { None, Cards, Classes };

// The settings as the parameter stores hold them: the global "partnerKoristiID2" and "nalogKoristiID2",
// the company's four account expressions ("aktivaKontoRLike", ...).
LedgerSettings readLedgerSettings(TDataModule1& data, TDM_firma& catalogue, const std::string& firma);

// The columns of the books' `konnal` and `nalog`, for checking a free card ordering.
CardColumns cardColumns(TDataModule1& data);

// The voucher type, partner and account of the criteria as the lists name them.
LedgerNames ledgerNames(TDataModule1& data, const LedgerCriteria& criteria);

// Loads the definition and sets the keys. False after a message: a free ordering that is not a list of
// real columns, a definition that cannot be read, or a period without lines ("Nema podataka za izvještaj!").
bool prepareLedgerReport(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings,
                         const LedgerReportInfo& info, const LedgerCriteria& criteria);

// The master loop this output of the report runs.
LedgerMaster ledgerMasterOf(const LedgerReportInfo& info, const LedgerCriteria& criteria, LedgerOutput output);

// Starts the master loop on the prepared engine and runs its query. False after a message when the query
// failed; the loop is started either way and must be ended (LedgerMasterScope).
bool openLedgerMaster(TMyRep& rep, LedgerMaster master, const LedgerCriteria& criteria,
                      const LedgerSettings& settings, LedgerOutput output);

// Ends a started master loop on every way out.
class LedgerMasterScope {
 public:
  explicit LedgerMasterScope(TMyRep& rep) : rep_(rep) {}
  ~LedgerMasterScope() { rep_.endMaster(); }
  LedgerMasterScope(const LedgerMasterScope&) = delete;
  LedgerMasterScope& operator=(const LedgerMasterScope&) = delete;

 private:
  TMyRep& rep_;
};

// The whole PDF run: prepared, master loop opened and closed, written to `file`. False after a message.
bool writeLedgerPdf(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings, const LedgerReportInfo& info,
                    const LedgerCriteria& criteria, const std::filesystem::path& file);

}  // namespace tarvo
