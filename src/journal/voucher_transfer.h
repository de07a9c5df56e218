#pragma once

// Moving a voucher between the working copy and the books. Both databases are on one server, so each
// move is one transaction on one connection that names the tables with their databases. The working copy
// holds the vouchers of every company year; each header says whose books it belongs to, and a move never
// touches another company year's voucher. Moves take no gap locks and are run again when the server picks
// them as a deadlock victim, so two workstations can post and correct at the same moment.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

namespace db {
class Connection;
}

struct VoucherCopies {
    std::string books;  // the company year's finance database; it also marks its vouchers in the working copy
    std::string work;   // the working database ("p_finansije")
};

enum class TransferOutcome {
    Done,
    MissingSource,  // the voucher is not in the database it should come from; nothing changed
    Unbalanced,     // the recomputed totals differ; nothing changed
    OtherOwner,     // the working copy holds this id for another company year; nothing changed
};

struct WriteOptions {
    bool removeWorkingCopy = false;  // posting: the voucher leaves the working copy in the same transaction
    bool requireBalanced = false;
};

struct TransferResult {
    TransferOutcome outcome;
    long long id;  // the voucher's id in the books
};

// Writes voucher `id` of the working copy into the books (header, lines in the order of their ids with new
// line ids). A voucher taken out of the books for correction replaces the posted one of its id; a new
// voucher only inserts, under the next free id when its own was taken in the books meanwhile (the working
// copy, when kept, follows it). The working totals are recomputed from the lines first. Throws db::DbError
// after rolling everything back.
TransferResult writeVoucherToBooks(db::Connection& connection, const VoucherCopies& copies, long long id,
                                   WriteOptions options);
// Replaces the working copy of voucher `id` by the posted voucher.
TransferOutcome copyVoucherToWorking(db::Connection& connection, const VoucherCopies& copies, long long id);
// Removes voucher `id` from the books and, when it is this company year's, from the working copy.
void deleteVoucherEverywhere(db::Connection& connection, const VoucherCopies& copies, long long id);

// The books a voucher in the working copy belongs to ("" for one saved before vouchers were marked);
// nothing when the working copy does not hold `id`.
std::optional<std::string> workingVoucherOwner(db::Connection& connection, const VoucherCopies& copies, long long id);

// The id for a new voucher, from the working copy's counter: above every voucher id of the books and of the
// working copy and above every id given before, so no two workstations or nodes ever take the same one.
long long nextVoucherId(db::Connection& connection, const VoucherCopies& copies);

// The two statements that set `ukdug` and `ukpot` of one voucher of `database` to the sums of its lines
// (0 without lines). `idLiteral` is the id as SQL text: a number or an escaped quoted text.
std::string recomputeTotalsSql(const std::string& database, std::string_view idLiteral);

}  // namespace tarvo
