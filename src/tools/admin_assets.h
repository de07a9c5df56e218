#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kAssetsUsage =
    "  tarvo-admin assets depreciate --company ID --year GGGG [--date DD.MM.GGGG] [--port P] [--ex KATALOG]\n"
    "  tarvo-admin assets cancel depreciation|revaluation|both --company ID --year GGGG [--port P]\n"
    "  tarvo-admin assets from-previous-year|carry-over --company ID --year GGGG [--port P]\n"
    "  tarvo-admin assets print 1018|1156|1157|1158 --company ID --year GGGG [--port P] -o FAJL.pdf\n";

// The fixed-asset runs, transfers and reports of a company year, through the same core as its window.
int assetsCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
