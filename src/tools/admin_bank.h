#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

// "bank import FILE --company ID --account NUMBER [--bank NAME] [--number N] [--columns MAP] [--suspense KONTO]
// [--port P]": imports a bank's camt.053 or CSV statement into the catalogue. 0 imported, 1 refused, 2 usage.
int bankCommand(const std::vector<std::string>& args);

extern const char* const kBankUsage;

}  // namespace tarvo::admin
