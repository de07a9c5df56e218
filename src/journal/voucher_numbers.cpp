/*
 * Numbers come from the leading number of a voucher column, read in SQL as the trimmed text before
 * the first "/" times one; vouchers are filtered by type or taken all together. The cash-document
 * number combines the lines of the books and of the working copy, and line numbers come from the
 * working copy. settlePostedNumber first checks the books for another voucher with the same
 * number. When one is found, it renumbers the voucher in short transactions, with random pauses
 * between attempts.
 */
#include "journal/voucher_numbers.h"

#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "data/db/causal_reads.h"
#include "data/db/connection.h"
#include "data/db/retrying_transaction.h"
#include "journal/voucher_transfer.h"

namespace tarvo {
namespace {

// At most twelve renumberings; the last check after them only reports the result.
constexpr int kSettleAttempts = 12;

std::string leadingNumberSql(const std::string& alias, const NumberSequence& sequence) {
    // For " 17/24" the expression gives 17.
    return fmt::format("1*TRIM(SUBSTRING_INDEX({}{},\"/\",1))", alias, sequence.column);
}

std::string typeCondition(const std::string& alias, const NumberSequence& sequence) {
    // Without a type the condition is "1", which matches every voucher.
    return sequence.vnalid ? fmt::format("{}vnalid={}", alias, *sequence.vnalid) : std::string("1");
}

// Whether another voucher of the sequence holds the number of voucher `id`, as the books hold it.
bool numberTaken(db::Connection& connection, const std::string& books, const NumberSequence& sequence,
                 const std::string& id) {
    // The voucher is self-joined as "me" so that its own leading number is compared with every
    // other voucher's; its own row is excluded by id.
    const std::string sql = fmt::format(
        "select count(*) from {0}.nalog o join {0}.nalog me on me.id={1} where o.id<>{1} and {2} and {3}={4}", books,
        id, typeCondition("o.", sequence), leadingNumberSql("o.", sequence), leadingNumberSql("me.", sequence));
    return connection.scalar(sql).asInt() > 0;
}

// `text` with n in place of the number before its first "/".
std::string withNumber(const std::string& text, long long n) {
    const size_t slash = text.find('/');
    // "5/24" with 9 gives "9/24"; a text without "/" gives just "9".
    return std::to_string(n) + (slash == std::string::npos ? std::string() : text.substr(slash));
}

// Two nodes that renumber at the same moment read the same highest number; a short random pause before the
// next attempt keeps them from doing so again and again.
void pauseBeforeNextAttempt(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    // The generator is seeded once per thread. The pause grows with the attempt: attempt 3 waits
    // between 0 and 60 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 20 * attempt)(random)));
}

}  // namespace

NumberSequence internalNumbers(std::optional<long long> vnalid) { return {"oznaka", vnalid}; }
NumberSequence cashJournalNumbers(long long vnalid) { return {"opis", vnalid}; }

long long highestNumber(db::Connection& connection, const std::string& books, const NumberSequence& sequence) {
    std::string sql = "select max(" + leadingNumberSql("", sequence) + ") as maksbroj from " + books + ".nalog";
    if (sequence.vnalid) sql += " where " + typeCondition("", sequence);
    const db::Value value = connection.scalar(sql);
    // Without any voucher the maximum is null and gives 0; a fractional maximum is rounded down.
    return value.isNull() ? 0 : static_cast<long long>(std::floor(value.asDouble()));
}

long long highestInternalNumber(db::Connection& connection, const std::string& books,
                                std::optional<long long> vnalid) {
    return highestNumber(connection, books, internalNumbers(vnalid));
}

long long highestCashJournalNumber(db::Connection& connection, const std::string& books, long long vnalid) {
    return highestNumber(connection, books, cashJournalNumbers(vnalid));
}

std::string internalNumberText(long long n, bool withYear, Date today) {
    if (!withYear) return std::to_string(n);
    const int year = static_cast<int>(today.year());
    // The year is taken modulo 100 and kept non-negative, and {:2d} pads it with a space: 2005
    // gives " 5".
    return fmt::format("{}/{:2d}", n, ((year % 100) + 100) % 100);
}

SettledNumber settlePostedNumber(db::Connection& connection, const VoucherCopies& copies, long long id,
                                 const NumberSequence& sequence, const std::string& posted) {
    const std::string n = std::to_string(id);
    db::CausalReads causal(connection);
    SettledNumber settled{posted, true};
    for (int attempt = 1; attempt <= kSettleAttempts; ++attempt) {
        // A number nobody else holds is kept unchanged; the first check can return the posted text
        // as it is.
        if (!numberTaken(connection, copies.books, sequence, n)) return settled;
        if (attempt > 1) pauseBeforeNextAttempt(attempt);
        // Each attempt takes the highest number plus one inside a transaction; the loop then
        // checks again.
        settled.text = db::runTransaction(connection, [&] {
            const std::string next = withNumber(posted, highestNumber(connection, copies.books, sequence) + 1);
            connection.execute(fmt::format("update {}.nalog set {}='{}' where id={}", copies.books, sequence.column,
                                           connection.escape(next), n));
            return next;
        });
    }
    // This reports whether the number given by the last renumbering is still shared.
    settled.unique = !numberTaken(connection, copies.books, sequence, n);
    return settled;
}

long long nextCashDocumentNumber(db::Connection& connection, const std::string& books, const std::string& work,
                                 long long vnalid) {
    const std::string type = std::to_string(vnalid);
    const std::string sql = "select ifnull(max(1*dokument),0) as maxtem from (select a.dokument from " + books +
                            ".konnal a left join " + books + ".nalog b on a.nalogid=b.id where vnalid=" + type +
                            " union select a.dokument from " + work + ".konnal a left join " + work +
                            ".nalog b on a.nalogid=b.id where b.vnalid=" + type + ") x";
    // Another node's cash lines count as soon as they are committed there, as on one server.
    db::CausalReads causal(connection);
    // With no numeric document anywhere the maximum is 0 and the result is 1.
    return static_cast<long long>(std::floor(connection.scalar(sql).asDouble())) + 1;
}

long long nextLineNumber(db::Connection& connection, const std::string& work, long long nalogid) {
    return connection.scalar("select ifnull(max(rbr),0)+1 from " + work + ".konnal where nalogid=" +
                             std::to_string(nalogid))
        .asInt();
}

}  // namespace tarvo
