#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kCompanyUsage =
    "  tarvo-admin company new --name NAZIV --year GGGG [--type PRED|UDR|SDT] [--port P] [--ex KATALOG]\n"
    "  tarvo-admin year open --company ID --year GGGG [--bez-stanja] [--port P] [--ex KATALOG]\n";

// tarvo-admin company new: a new company with its databases, tables, default rows and first parameters;
// prints the id the catalogue assigned.
int companyCommand(const std::vector<std::string>& args);
// tarvo-admin year open: the company's next business year as the new-year window opens it, with the
// finance opening balances unless --bez-stanja.
int yearCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
