#pragma once

#include <string>
#include <vector>

namespace tarvo::admin {

// tarvo-admin dnevnik-blagajne --company ID --year YYYY [--od M] [--do M] [--konto K] [--port P] [--ex KATALOG]
//   -o FILE.pdf: the cash journal of a range of months with its collective orders, as the window prints it.
int cashJournalCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
