#pragma once

// The report query dialog for a ledger report: adapted to the report, read back as criteria, and the
// chosen output run.

#include <functional>
#include <string>

#include "reporting/core/ledger_run.h"

class QWidget;

namespace tarvo::reporting {

class TForm11;

// Hidden groups, the account option, the card's and the "Specifikacija" report's own controls, the remembered
// card ordering ("finKartica_vPoretka").
void adaptDialog(TForm11& dialog, const LedgerReportInfo& info, const std::string& storedOrdering);
// The dialog's answers as criteria; hidden groups give nothing.
LedgerCriteria criteriaOf(const TForm11& dialog);
LedgerOutput outputOf(const TForm11& dialog);

// The prepared report to its output: PDF (master loop, progress bar and cancel), the preview and the printer,
// or the text print (`textPrint` shows it once the master loop is open). The master loop is ended on every
// way out.
void runLedgerOutput(TMyRep& rep, const LedgerReportInfo& info, const LedgerCriteria& criteria,
                     const LedgerSettings& settings, LedgerOutput output, QWidget* parent,
                     const std::function<void()>& textPrint);

}  // namespace tarvo::reporting
