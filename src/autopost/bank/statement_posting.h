#pragma once
#include <string>

#include "journal/entry_result.h"

namespace tarvo {
class UserPrompt;
class VoucherEntry;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::bank {

// The open company year as the bank-statement posting sees it.
struct BankPostingContext {
    db::Connection& connection;  // reaches the catalogue, the company's books and the working copy
    std::string ex = "ex";
    int fid = 0;
    int businessYear = 0;
    std::string finDatabase;   // the books of the business year
    std::string workDatabase;  // the working copy of vouchers
    bool archived = false;     // the company's archived data are open
};

// "kontiraj neobrađene izvode banke": the lines of every waiting statement of the company go into the
// voucher open in the entry, and each statement whose lines were all saved is marked posted. A statement
// dated outside the business year is left waiting and listed; one another workstation took meanwhile is
// left to it. Refused with archived data and without an open voucher.
EntryResult kontirajizvodebanke1Click(VoucherEntry& entry, const BankPostingContext& context, UserPrompt& prompt);

// "preispitaj statuse izvoda banke": every statement of the company and business year whose lines are
// neither in the books nor in a voucher in preparation waits for posting again. Refused with archived data.
EntryResult preispitajstatuseizvodabanke1Click(const BankPostingContext& context, UserPrompt& prompt);

}  // namespace tarvo::bank
