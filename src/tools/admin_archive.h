#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

// tarvo-admin archive [--all | --company ID --year Y] [--permanent [--replace]] [--batch] [--folder DIR] [--port P]
int archiveCommand(const std::vector<std::string>& args);
// tarvo-admin restore FILE [--year Y] [--baza IME] [--port P] [--ex KATALOG]: a batch-method dump back into
// its company's database, of the year whose database the dump names unless --year says otherwise; into
// another database than the dump's only when --baza names it.
int restoreCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
