#include "journal/voucher_transfer.h"

#include <utility>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/creation.h"
#include "util/amount_check.h"
#include "util/amounts.h"

namespace tarvo {
namespace {

constexpr std::string_view kHeaderColumns = "id,vnalid,oznaka,opis,datum,ukdug,ukpot";
constexpr std::string_view kLineColumns =
    "nalogid,rbr,dokument,datum,opis,kontoid,partnerid,duguje,potrazuje,fpogidokid,idokid,v1,v2,v3";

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

// The owner of the working header, locked; nothing when there is none.
std::optional<std::string> lockWorkingHeader(db::Connection& connection, const VoucherCopies& copies,
                                             const std::string& id) {
    const db::ResultSet found = connection.query("select " + std::string(kWorkingOwnerColumn) + " from " +
                                                 copies.work + ".nalog where id=" + id + " for update");
    if (found.empty()) return std::nullopt;
    return found.at(0, 0).asString();
}

void copyLines(db::Connection& connection, const std::string& from, const std::string& to, const std::string& id) {
    connection.execute("insert into " + to + ".konnal (" + std::string(kLineColumns) + ") select " +
                       std::string(kLineColumns) + " from " + from + ".konnal where nalogid=" + id + " order by id");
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

TransferOutcome writeVoucherToBooks(db::Connection& connection, const VoucherCopies& copies, long long id,
                                    WriteOptions options) {
    const std::string n = std::to_string(id);
    bool rerun = false;
    return db::runTransaction(connection, [&] {
        const bool again = std::exchange(rerun, true);
        const std::optional<std::string> owner = lockWorkingHeader(connection, copies, n);
        // A commit cut off with its server may have been done: the voucher is then in the books already.
        if (!owner) return again && lockHeader(connection, copies.books, n) ? TransferOutcome::Done
                                                                           : TransferOutcome::MissingSource;
        if (*owner != copies.books) return TransferOutcome::OtherOwner;
        // Taken from the lines: a total its column cannot hold would be stored clamped, and two clamped totals
        // look balanced.
        const db::ResultSet sums = connection.query("select ifnull(sum(duguje),0), ifnull(sum(potrazuje),0) from " +
                                                    copies.work + ".konnal where nalogid=" + n);
        const double ukdug = sums.at(0, 0).asDouble(), ukpot = sums.at(0, 1).asDouble();
        for (const auto& [field, total] : {std::pair{"ukdug", ukdug}, std::pair{"ukpot", ukpot}})
            if (std::optional<std::string> refusal = amountRefusal(field, total)) throw db::DbError(*refusal);
        connection.execute(recomputeTotalsSql(copies.work, n));
        if (options.requireBalanced && !sameAmount(ukdug, ukpot)) return TransferOutcome::Unbalanced;
        removeVoucher(connection, copies.books, n);
        connection.execute("insert into " + copies.books + ".nalog (" + std::string(kHeaderColumns) + ") select " +
                           std::string(kHeaderColumns) + " from " + copies.work + ".nalog where id=" + n);
        copyLines(connection, copies.work, copies.books, n);
        if (options.removeWorkingCopy) removeVoucher(connection, copies.work, n);
        return TransferOutcome::Done;
    }, {.rerunsAfterLostCommit = true});
}

TransferOutcome copyVoucherToWorking(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const std::string n = std::to_string(id);
    return db::runTransaction(connection, [&] {
        if (!lockHeader(connection, copies.books, n)) return TransferOutcome::MissingSource;
        const std::optional<std::string> owner = lockWorkingHeader(connection, copies, n);
        if (owner && *owner != copies.books) return TransferOutcome::OtherOwner;
        if (owner) removeVoucher(connection, copies.work, n);
        connection.execute("insert into " + copies.work + ".nalog (" + std::string(kHeaderColumns) + "," +
                           kWorkingOwnerColumn + ") select " + std::string(kHeaderColumns) + "," +
                           ownerLiteral(connection, copies) + " from " + copies.books + ".nalog where id=" + n);
        copyLines(connection, copies.books, copies.work, n);
        return TransferOutcome::Done;
    }, {.rerunsAfterLostCommit = true});
}

void deleteVoucherEverywhere(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const std::string n = std::to_string(id);
    db::runTransaction(connection, [&] {
        removeVoucher(connection, copies.books, n);
        if (lockWorkingHeader(connection, copies, n) == copies.books) removeVoucher(connection, copies.work, n);
    }, {.rerunsAfterLostCommit = true});
}

std::optional<std::string> workingVoucherOwner(db::Connection& connection, const VoucherCopies& copies, long long id) {
    const db::ResultSet found = connection.query("select " + std::string(kWorkingOwnerColumn) + " from " + copies.work +
                                                 ".nalog where id=" + std::to_string(id));
    if (found.empty()) return std::nullopt;
    return found.at(0, 0).asString();
}

long long nextVoucherId(db::Connection& connection, const VoucherCopies& copies) {
    const std::string sql =
        "select greatest(ifnull((select max(id) from " + copies.books + ".nalog),0)+1, ifnull((select max(id) from " +
        copies.work + ".nalog),0)+1, ifnull((select auto_increment from information_schema.tables where table_schema='" +
        connection.escape(copies.work) + "' and table_name='nalog'),1))";
    return connection.scalar(sql).asInt();
}

}  // namespace tarvo
