#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

// tarvo-admin archive [--all | --company ID --year Y] [--permanent [--replace]] [--batch] [--folder DIR] [--port P]
int archiveCommand(const std::vector<std::string>& args);
// tarvo-admin restore FILE [--year Y] [--port P]: a batch-method dump back into its company's database.
int restoreCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
