#pragma once

#include <string>
#include <vector>

namespace tarvo::admin {

// tarvo-admin report NUMBER --company ID --year YYYY [--port P] [--ex CATALOGUE] [--key NAME=VALUE]...
//   [--master SQL --master-key NAME=TEMPLATE... [--flowing]] -o FILE.pdf
int reportCommand(const std::vector<std::string>& args);
// tarvo-admin report-install [--port P]: the shipped definitions into every company's pr database.
int reportInstallCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
