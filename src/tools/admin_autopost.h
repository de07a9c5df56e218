#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

// "autopost --company ID --year Y [--port P] [--ex KATALOG]": the automatic posting of the company year, as the
// main window runs it with "automatskiKontiraj" on; prints the posted vouchers. 0 done, 1 failed, 2 usage.
int autopostCommand(const std::vector<std::string>& args);
// "scheme-install [--port P] [--ex KATALOG]": the shipped views and schemes into every company's books.
int schemeInstallCommand(const std::vector<std::string>& args);

extern const char* const kAutopostUsage;

}  // namespace tarvo::admin
