#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kCompanyUsage =
    "  tarvo-admin company new --name NAZIV --year GGGG [--type PRED|UDR|SDT] [--ponovljeni] [--port P] [--ex KATALOG]\n"
    "  tarvo-admin year open (--company ID | --all) --year GGGG [--bez-stanja] [--port P] [--ex KATALOG]\n";

// tarvo-admin company new: a new company with its databases, tables, default rows and first parameters;
// prints the id the catalogue assigned. A company of that name already there is left as it is and its id
// printed (a rerun after a kill makes no second one), unless --ponovljeni asks for another.
int companyCommand(const std::vector<std::string>& args);
// tarvo-admin year open: the company's next business year as the new-year window opens it, with the
// finance opening balances unless --bez-stanja; with --all, of every company in its current year.
int yearCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
