#pragma once
// The automatic mode: for each of the given voucher types a voucher of every unprocessed document of the
// type's view, balanced and posted to the books.
#include <vector>

#include "autopost/schemes/scheme_posting.h"
#include "journal/entry_result.h"
#include "util/dates.h"

namespace tarvo::autopost {

struct AutomaticOutcome {
    std::vector<long long> postedVouchers;
    std::vector<long long> skippedTypes;  // types without a view
};

// Runs only while no voucher is open. A type without a view, or without documents, leaves no voucher. A
// voucher that could not be posted stays open in the entry and the run stops there, after a message.
// `today` dates the vouchers; a today outside the business year gives 31 December of that year.
EntryResult automatskiKontiraj(VoucherEntry& entry, const SchemePostingContext& context,
                               const std::vector<long long>& types, const Date& today, UserPrompt& prompt,
                               AutomaticOutcome* outcome = nullptr);

}  // namespace tarvo::autopost
