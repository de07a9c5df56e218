#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kStructureUsage =
    "  tarvo-admin structure SKRIPTA.sql --company ID --year GGGG [--v2] [--samo-firma] [--port P] [--ex KATALOG]\n";

// tarvo-admin structure: a structure-change script applied to the company year's databases and the shared
// ones, statement by statement (or whole with --v2), as the structure-change window applies it; both logs
// go to the output.
int structureCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
