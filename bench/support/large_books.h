#pragma once
// Generated books of a year, an empty working copy and a voucher entry over them, for the benchmarks of
// voucher entry. The entry checks the balance of the cash account, which carries the most lines.
#include <cstddef>
#include <memory>
#include <string>

#include "data/db/connection.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "util/dates.h"
#include "util/user_prompt.h"

namespace tarvo::bench {

inline constexpr int kBooksYear = 2024;
inline constexpr Date kBooksDate{std::chrono::year(kBooksYear), std::chrono::month(6), std::chrono::day(1)};
inline const std::string kCashAccount = "2050";

struct LargeBooks {
    // Databases "<prefix>_fin", "<prefix>_pr" and "<prefix>_work" on `server`, made anew.
    LargeBooks(const db::ConnectionParams& server, const std::string& prefix, std::size_t bookLines);

    // An open voucher whose `lines` balanced lines were loaded straight into the working copy.
    void openLargeVoucher(long long lines = 1000);
    void drop();

    const std::string books;
    const std::string partners;
    const std::string work;
    db::Connection fin;
    ScriptedPrompt prompt;
    TDMlokalni working;
    std::unique_ptr<VoucherEntry> entry;
};

}  // namespace tarvo::bench
