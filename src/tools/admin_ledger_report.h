#pragma once

// `tarvo-admin report` for the ledger reports: the criteria of the query dialog given as options, run
// through the same code as the menu "Pregled".

#include <optional>
#include <string>
#include <vector>

#include "reporting/core/ledger_keys.h"

namespace tarvo::admin {

inline constexpr const char* kLedgerReportUsage =
    "  tarvo-admin report BROJ --company ID --year GGGG --from DATUM --to DATUM [--account USLOV]\n"
    "              [--analytic|--synthetic] [--partner ID] [--type ID] [--ordering N] [--new-page]\n"
    "              [--class-subtotals] [--summary] [--port P] [--ex KATALOG] -o FAJL.pdf\n"
    "              (BROJ 42, 43, 1137, 44, 1138, 45, 1141, 50, 51, 52)\n";

struct LedgerArgs {
  const LedgerReportInfo* report = nullptr;
  LedgerCriteria criteria;
  std::optional<Date> from, to;
  bool listedAccount = false;  // --analytic or --synthetic: --account names an account of the chart
};

// Whether an option belongs to the ledger reports; `i` moves past its value. False for another option.
// Throws std::invalid_argument for a bad value.
bool parseLedgerOption(const std::vector<std::string>& args, std::size_t& i, LedgerArgs& parsed);

// The criteria completed from the options: the period defaults to the whole business year, the account
// goes into the list or the condition, the check boxes follow the report number.
LedgerCriteria ledgerCriteria(const LedgerArgs& parsed, const std::string& number, int year);

}  // namespace tarvo::admin
