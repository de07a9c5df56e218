#include "journal/voucher_transfer.h"

#include <utility>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/creation.h"
#include "journal/failover_recovery.h"
#include "util/amount_check.h"
#include "util/amounts.h"
#include "util/event_log.h"

namespace tarvo {
namespace {

// Many workstations taking ids at one moment make many deadlock victims, each of which only has to wait.
constexpr int kIdAttempts = 40;
// The columns after the header's id and after the line's voucher id, which a move may change.
constexpr std::string_view kHeaderFields = "vnalid,oznaka,opis,datum,ukdug,ukpot";
constexpr std::string_view kLineFields = "rbr,dokument,datum,opis,kontoid,partnerid,duguje,potrazuje,fpogidokid,idokid,v1,v2,v3";

void removeVoucher(db::Connection& connection, const std::string& database, const std::string& id) {
    connection.execute("delete from " + database + ".konnal where nalogid=" + id);
    connection.execute("delete from " + database + ".nalog where id=" + id);
}

std::string ownerLiteral(db::Connection& connection, const VoucherCopies& copies) {
    return "'" + connection.escape(copies.books) + "'";
}

// Locks the header row so that nobody removes it while it is copied.
bool lockHeader(db::Connection& connection, const std::string& database, const std::string& id) {
    return !connection.query("select id from " + database + ".nalog where id=" + id + " for update").empty();
}

struct WorkingHeader {
    std::string owner;
    bool isNew = false;
};

// The working header's owner and whether it is a new voucher, locked; nothing when there is none.
std::optional<WorkingHeader> lockWorkingHeader(db::Connection& connection, const VoucherCopies& copies,
                                               const std::string& id) {
    const db::ResultSet found =
        connection.query("select " + std::string(kWorkingOwnerColumn) + ", " + kWorkingNewColumn + " from " +
                         copies.work + ".nalog where id=" + id + " for update");
    if (found.empty()) return std::nullopt;
    return WorkingHeader{found.at(0, 0).asString(), found.at(0, 1).asInt() == 1};
}

// The working header `id` into the books as voucher `target`.
void insertHeader(db::Connection& connection, const VoucherCopies& copies, long long id, long long target) {
    connection.execute("insert into " + copies.books + ".nalog (id," + std::string(kHeaderFields) + ") select " +
                       std::to_string(target) + "," + std::string(kHeaderFields) + " from " + copies.work +
                       ".nalog where id=" + std::to_string(id));
}

// A new voucher never takes the place of a posted one: when its id was taken in the books meanwhile (by a
// program that does not take ids from the counter, or a restore), it goes in under the next free id.
long long insertNewHeader(db::Connection& connection, const VoucherCopies& copies, long long id) {
    long long target = id;
    for (;;) {
        try {
            insertHeader(connection, copies, id, target);
            break;
        } catch (const db::DbError& error) {
            if (error.code() != db::kDuplicateKeyError) throw;
        }
        target = nextVoucherId(connection, copies);
    }
    return target;
}

// After a preview the working copy stays, as a voucher that is now in the books under `target`.
void keepAsPosted(db::Connection& connection, const VoucherCopies& copies, long long id, long long target) {
    const std::string n = std::to_string(id);
    const std::string t = std::to_string(target);
    connection.execute("update " + copies.work + ".nalog set id=" + t + ", " + kWorkingNewColumn +
                       "=0 where id=" + n);
    if (target != id) connection.execute("update " + copies.work + ".konnal set nalogid=" + t + " where nalogid=" + n);
}

void copyLines(db::Connection& connection, const std::string& from, const std::string& to, const std::string& id,
               const std::string& target) {
    connection.execute("insert into " + to + ".konnal (nalogid," + std::string(kLineFields) + ") select " + target +
                       "," + std::string(kLineFields) + " from " + from + ".konnal where nalogid=" + id + " order by id");
}

}  // namespace

std::string recomputeTotalsSql(const std::string& database, std::string_view idLiteral) {
    const std::string id(idLiteral);
    auto one = [&](const char* total, const char* amount) {
        return "update " + database + ".nalog set " + total + "=(select ifnull(sum(" + amount + "),0) from " +
               database + ".konnal where nalogid=" + id + ") where id=" + id + ";";
    };
    return one("ukdug", "duguje") + one("ukpot", "potrazuje");
}

TransferResult writeVoucherToBooks(db::Connection& connection, const VoucherCopies& copies, long long id,
                                   WriteOptions options) {
    const std::string n = std::to_string(id);
    bool rerun = false;
    long long written = id;
    const TransferResult result = db::runTransaction(connection, [&]() -> TransferResult {
        const bool again = std::exchange(rerun, true);
        const std::optional<WorkingHeader> working = lockWorkingHeader(connection, copies, n);
        // A commit cut off with its server may have been done: the voucher is then in the books already.
        if (!working) {
            const bool done = again && lockHeader(connection, copies.books, std::to_string(written));
            return {done ? TransferOutcome::Done : TransferOutcome::MissingSource, written};
        }
        if (working->owner != copies.books) return {TransferOutcome::OtherOwner, id};
        // Taken from the lines: a total its column cannot hold would be stored clamped, and two clamped totals
        // look balanced.
        const db::ResultSet sums = connection.query("select ifnull(sum(duguje),0), ifnull(sum(potrazuje),0) from " +
                                                    copies.work + ".konnal where nalogid=" + n);
        const double ukdug = sums.at(0, 0).asDouble(), ukpot = sums.at(0, 1).asDouble();
        for (const auto& [field, total] : {std::pair{"ukdug", ukdug}, std::pair{"ukpot", ukpot}})
            if (std::optional<std::string> refusal = amountRefusal(field, total)) throw db::DbError(*refusal);
        connection.execute(recomputeTotalsSql(copies.work, n));
        if (options.requireBalanced && !sameAmount(ukdug, ukpot)) return {TransferOutcome::Unbalanced, id};
        if (working->isNew) {
            written = insertNewHeader(connection, copies, id);
        } else {
            written = id;
            removeVoucher(connection, copies.books, n);
            insertHeader(connection, copies, id, id);
        }
        copyLines(connection, copies.work, copies.books, n, std::to_string(written));
        if (options.removeWorkingCopy) removeVoucher(connection, copies.work, n);
        else keepAsPosted(connection, copies, id, written);
        return {TransferOutcome::Done, written};
    }, {.rerunsAfterLostCommit = true});
    if (result.outcome == TransferOutcome::Done && result.id != id)
        logEvent("Nalog id=" + n + " je knjižen u " + copies.books + " pod id=" + std::to_string(result.id) + ": id=" +
                 n + " je u međuvremenu dobio drugi nalog.");
    return result;
}

TransferOutcome copyVoucherToWorking(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const std::string n = std::to_string(id);
    return db::runTransaction(connection, [&] {
        if (!lockHeader(connection, copies.books, n)) return TransferOutcome::MissingSource;
        const std::optional<WorkingHeader> working = lockWorkingHeader(connection, copies, n);
        if (working && working->owner != copies.books) return TransferOutcome::OtherOwner;
        if (working) removeVoucher(connection, copies.work, n);
        connection.execute("insert into " + copies.work + ".nalog (id," + std::string(kHeaderFields) + "," +
                           kWorkingOwnerColumn + ") select id," + std::string(kHeaderFields) + "," +
                           ownerLiteral(connection, copies) + " from " + copies.books + ".nalog where id=" + n);
        copyLines(connection, copies.books, copies.work, n, n);
        return TransferOutcome::Done;
    }, {.rerunsAfterLostCommit = true});
}

void deleteVoucherEverywhere(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const std::string n = std::to_string(id);
    db::runTransaction(connection, [&] {
        removeVoucher(connection, copies.books, n);
        const std::optional<WorkingHeader> working = lockWorkingHeader(connection, copies, n);
        if (working && working->owner == copies.books) removeVoucher(connection, copies.work, n);
    }, {.rerunsAfterLostCommit = true});
}

std::optional<std::string> workingVoucherOwner(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const db::ResultSet found = connection.query("select " + std::string(kWorkingOwnerColumn) + " from " + copies.work +
                                                 ".nalog where id=" + std::to_string(id));
    if (found.empty()) return std::nullopt;
    return found.at(0, 0).asString();
}

long long nextVoucherId(db::Connection& connection, const VoucherCopies& copies) {
    const std::string counter = copies.work + "." + kVoucherIdCounter;
    const std::string take = "update " + counter + " set zadnji=last_insert_id(greatest(zadnji, ifnull((select max(id) from " +
                             copies.books + ".nalog),0), ifnull((select max(id) from " + copies.work +
                             ".nalog),0))+1) where id=1";
    // A failover at most once: an id taken on the server that went away is simply never used, and a new
    // session that took none yet reads 0.
    for (int attempt = 0;; ++attempt) {
        try {
            // Every node and workstation updates the one row, so the server hands each of them an id of its own.
            if (db::runStatement(connection, take, kIdAttempts) == 0) {
                db::runStatement(connection, "insert ignore into " + counter + " (id, zadnji) values (1, 0)",
                                 kIdAttempts);
                db::runStatement(connection, take, kIdAttempts);
            }
            const long long id = connection.scalar("select last_insert_id()").asInt();
            if (id > 0) return id;
            if (attempt > 0) throw db::DbError("Server nije dodijelio novi id naloga.");
        } catch (const db::DbError& error) {
            if (!cutByFailover(error, connection) || attempt > 0) throw;
        }
    }
}

}  // namespace tarvo
