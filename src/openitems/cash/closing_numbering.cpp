/*
 * Gives the lines of the generated closing voucher their cash-document and cash-journal numbers.
 * startingNumbers picks where numbering continues: from typed "T/J" text, or from the posted cash
 * vouchers. renumberVoucher then walks the voucher's lines by date and rbr inside one transaction.
 * It writes "T#DB:J" and a fresh rbr to each line. The "#novatem#" marker written by the closing
 * is what advances the document number.
 */
#include "openitems/cash/closing_numbering.h"

#include <cmath>

#include "data/db/connection.h"
#include "data/db/retrying_transaction.h"
#include "journal/field_values.h"
#include "journal/voucher_numbers.h"
#include "util/sqltext.h"
#include "util/strings.h"

namespace tarvo::cash {
namespace {

constexpr const char* kNovaTemeljnica = "#novatem#";

// The posted lines of the cash vouchers.
std::string postedCashLines(const std::string& fin, long long cashType) {
    return fin + ".konnal a join " + fin + ".nalog b on a.nalogid=b.id where b.vnalid=" + std::to_string(cashType);
}

// Floors the value, so a scalar read as a double becomes a whole number.
long long wholeNumber(const db::Value& value) { return static_cast<long long>(std::floor(value.asDouble())); }

}  // namespace

// Example: "40/9" gives {41, 10}. "40" or "40/x" gives nothing.
std::optional<CashNumbers> numbersAfter(const std::string& zadnjiBrDnevnika) {
    const SplitAtFirst parts = splitAtFirst(zadnjiBrDnevnika, "/");
    if (!parts.found) return std::nullopt;
    const std::optional<long long> t = parseWholeNumber(parts.before);
    const std::optional<long long> j = parseWholeNumber(parts.after);
    if (!t || !j) return std::nullopt;
    return CashNumbers{*t + 1, *j + 1};
}

CashNumbers startingNumbers(db::Connection& connection, const std::string& fin, const std::string& work,
                            long long cashType, const ClosingStart& start) {
    const bool typed = start.nePrviPrvi && !trimmed(start.zadnjiBrDnevnika).empty();
    if (typed) {
        if (std::optional<CashNumbers> numbers = numbersAfter(start.zadnjiBrDnevnika)) return *numbers;
    }
    CashNumbers numbers;
    numbers.temeljnica = nextCashDocumentNumber(connection, fin, work, cashType);
    // A typed text that does not parse keeps the database document number but leaves the journal
    // at its default of 1.
    if (typed) return numbers;
    const std::string lines = postedCashLines(fin, cashType);
    // substring_index with -1 takes the text after the last "#DB:", or the whole text when there
    // is none. For "12#DB:5" this gives 5.
    long long journal = wholeNumber(connection.scalar(
        "select ifnull(max(1*substring_index(a.dokument,\"#DB:\",-1)),0) from " + lines));
    // When no posted line carries a positive journal number, the count of posted days stands in
    // for it.
    if (journal <= 0) journal = connection.scalar("select count(distinct a.datum) from " + lines).asInt();
    numbers.dnevnik = journal + 1;
    return numbers;
}

void renumberVoucher(db::Connection& connection, const std::string& work, long long generated, CashNumbers start) {
    db::runTransaction(connection, [&] {
        const db::ResultSet lines = connection.query("select id,datum,dokument from " + work +
                                                     ".konnal where nalogid=" + std::to_string(generated) +
                                                     " order by datum,rbr,id");
        std::optional<long long> temeljnica;
        long long dnevnik = start.dnevnik;
        // Seeding with the first row's date keeps start.dnevnik for the first day.
        std::string previousDate = lines.empty() ? std::string() : lines.at(0, "datum").asString();
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string datum = lines.at(i, "datum").asString();
            if (datum != previousDate) {
                ++dnevnik;
                previousDate = datum;
            }
            if (lines.at(i, "dokument").asString() == kNovaTemeljnica)
                temeljnica = temeljnica ? *temeljnica + 1 : start.temeljnica;
            const std::string dokument =
                (temeljnica ? std::to_string(*temeljnica) : "") + "#DB:" + std::to_string(dnevnik);
            // rbr restarts at 1 in this walk order.
            connection.execute("update " + work + ".konnal set dokument=\"" + escapeSqlString(dokument) +
                               "\",rbr=" + std::to_string(i + 1) + " where id=" + lines.at(i, "id").asString());
        }
    });
}

}  // namespace tarvo::cash
