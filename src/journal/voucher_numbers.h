#pragma once

// The numbers the entry assigns: the internal voucher number, the cash-journal number of a cash voucher,
// the cash-document number of its lines and the line number.

#include <optional>
#include <string>

#include "util/dates.h"

namespace tarvo {

namespace db {
class Connection;
}
struct VoucherCopies;

// A sequence of numbers in the books: the number before the first "/" of `oznaka` (internal numbers) or of
// `opis` (cash-journal numbers), over the vouchers of one type or of all.
struct NumberSequence {
    const char* column;
    std::optional<long long> vnalid;  // nothing: all types share the sequence
};
NumberSequence internalNumbers(std::optional<long long> vnalid);
NumberSequence cashJournalNumbers(long long vnalid);

// The highest number of the sequence in the books; a text that does not start with digits counts as 0, no
// voucher gives 0.
long long highestNumber(db::Connection& connection, const std::string& books, const NumberSequence& sequence);
long long highestInternalNumber(db::Connection& connection, const std::string& books,
                                std::optional<long long> vnalid);
long long highestCashJournalNumber(db::Connection& connection, const std::string& books, long long vnalid);

// n, or with `withYear` n + "/" + the two-digit year, space-padded to two characters ("8/24", "8/ 5").
std::string internalNumberText(long long n, bool withYear, Date today);

// A number the entry gave a new voucher itself cannot be reserved: vouchers in preparation do not count, so
// two workstations (or two nodes of a cluster) may give two vouchers the same one. Once the voucher is
// posted, the books show whether another voucher of the sequence holds it too; then this voucher takes the
// next free number (keeping what follows the "/") and the books are read again, a few times at most. Both
// vouchers may move, but after both commits the later check always sees the earlier voucher, so the two
// never keep the same number unnoticed. Reads wait for what other nodes committed before them.
struct SettledNumber {
    std::string text;     // the number the voucher holds in the end
    bool unique = true;   // false: another voucher still holds it after the last attempt
};
SettledNumber settlePostedNumber(db::Connection& connection, const VoucherCopies& copies, long long id,
                                 const NumberSequence& sequence, const std::string& posted);

// The highest cash-document number (`dokument`) of the lines of type-`vnalid` vouchers, posted and in
// preparation, plus one.
long long nextCashDocumentNumber(db::Connection& connection, const std::string& books, const std::string& work,
                                 long long vnalid);

// The voucher's highest line number plus one (1 for a voucher without lines).
long long nextLineNumber(db::Connection& connection, const std::string& work, long long nalogid);

}  // namespace tarvo
