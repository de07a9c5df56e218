#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lifecycle/demo/demo_partners.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::demo {

// The demo company's bank account and the bank.
inline constexpr const char* kDemoBankAccount = "BA39 1610 0000 1234 5678";
inline constexpr const char* kDemoBank = "Raiffeisen Bank";

struct DemoBankStatements {
    int waiting = 0;                // statements imported and waiting for posting
    std::filesystem::path camtFile;  // one more statement as the bank sends it, for an import by hand
};

// Bank statements of the last days of the year `godina`, as the bank's program of the family leaves them:
// the dictionaries know the customers and suppliers by their accounts, bank fees and the pension fund's
// contributions (60 % from and 40 % on salaries); each statement also holds a payment from somebody the
// dictionaries do not know. Two statements are imported into the catalogue `ex`, a third is written as a
// camt.053 file into `folder`. The same seed gives the same statements.
DemoBankStatements createDemoBankStatements(db::Connection& connection, const std::string& ex, int fid, int godina,
                                            const std::vector<DemoPartner>& partners, std::uint32_t seed,
                                            const std::filesystem::path& folder);

}  // namespace tarvo::demo
