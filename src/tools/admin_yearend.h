#pragma once

#include <string>
#include <vector>

namespace tarvo::admin {

extern const char* const kYearEndUsage;

// tarvo-admin yearend --company ID --year Y [--generate] [--workbook] [--xml]
//   [--pb800 FILE --filed DATE --received DATE --operation prijava|izmjena] [--port P] [--ex KATALOG]:
// the year-end steps of the year-end window, in that order, through the same core.
int yearEndCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
