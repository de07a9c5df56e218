/*
 * Builds the SQL that reads a cash desk's movements and turns the rows of the resulting data set
 * into CashMovement values. selectFrom joins each journal line to its voucher, account and
 * partner, and exchanges the debit and credit columns so amounts read from the cash desk's side.
 * The two query builders add a filter and an order to that select, and movementsOf reads a data
 * set opened on either one. The two izdvoji functions split the "T#DB:J" text that the closing
 * writes into a line's dokument.
 */
#include "openitems/cash/cash_movements.h"

#include "data/db/dataset.h"
#include "journal/field_values.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::cash {
namespace {

// Separates the cash-document number (before it) from the cash-journal number (after it) in
// `dokument`.
constexpr std::string_view kJournalMark = "#DB:";

std::string selectFrom(const std::string& database, const CashTables& tables) {
    // vrsta tests the unswapped a.duguje, so any line with a debit is a payment. The database and
    // table names are concatenated as given, without quoting.
    return "select a.datum,c.naziv as nazivkonta,a.duguje as potrazuje, a.potrazuje as duguje,a.opis,a.dokument,"
           " if(a.duguje<>0,\"ISPLATITE\",\"NAPLATITE\") as vrsta, b.opis as oznaka,"
           " ifnull(d.naziv,\"\") as nazivpartnera from " +
           database + ".konnal a left join " + database + ".nalog b on a.nalogid=b.id left join " +
           tables.kontoTable + " c on a.kontoid=c.id left join " + tables.partnerTable + " d on a.partnerid=d.id";
}

std::string notCashAccount(std::string_view cashAccount) {
    // Leaves out the cash account's own lines. The account is escaped and quoted as a string.
    return " and a.kontoid<>\"" + escapeSqlString(cashAccount) + "\"";
}

}  // namespace

std::string izdvojiTemeljnicu(std::string_view dokument) {
    const size_t mark = dokument.find(kJournalMark);
    // Examples: "12#DB:5" gives "12", "#DB:5" gives "", and "12" gives "12".
    if (mark == std::string_view::npos) return trimmed(dokument);
    return trimmed(dokument.substr(0, mark));
}

std::string izdvojiBrNalBlag(std::string_view dokument, std::string_view oznaka) {
    const size_t mark = dokument.find(kJournalMark);
    if (mark == std::string_view::npos) return trimmed(oznaka);
    // Example: "12#DB:5" gives "5". The text after the mark is cut to 50 characters before
    // trimming.
    return trimmed(utf8Substr(dokument.substr(mark + kJournalMark.size()), 0, 50));
}

std::string movementText(const CashMovement& movement, bool saNazivomPartnera) {
    if (saNazivomPartnera && !movement.nazivpartnera.empty()) return movement.nazivkonta + " " + movement.nazivpartnera;
    return movement.nazivkonta;
}

// Documents sort by their number, not their text, so that "10" follows "9"; the rows of one document and
// direction stay together, which is how the orders are cut.
std::string voucherMovementsSql(const CashTables& tables, long long nalogid, std::string_view cashAccount) {
    // Within a day and document, vrsta desc puts NAPLATITE rows before ISPLATITE ones, and rbr and
    // id make the order total.
    return selectFrom(tables.work, tables) + " where a.nalogid=" + std::to_string(nalogid) +
           notCashAccount(cashAccount) + " order by a.datum,1*a.dokument,a.dokument,vrsta desc,a.rbr,a.id";
}

std::string periodMovementsSql(const CashTables& tables, long long vnalid, std::string_view cashAccount, Date from,
                               Date to) {
    // The filter on b.vnalid drops any line without a joined voucher. `between` includes both end
    // dates.
    return selectFrom(tables.fin, tables) + " where b.vnalid=" + std::to_string(vnalid) + notCashAccount(cashAccount) +
           " and a.datum between " + sqlDateLiteral(from) + " and " + sqlDateLiteral(to) +
           " order by a.datum,vrsta desc,1*a.dokument,a.dokument,a.rbr,a.id";
}

std::vector<CashMovement> movementsOf(const db::Dataset& rows) {
    std::vector<CashMovement> movements;
    movements.reserve(rows.recordCount());
    for (size_t i = 0; i < rows.recordCount(); ++i) {
        CashMovement m;
        // A date that cannot be read becomes a default Date rather than dropping the row.
        m.datum = dateOf(rows.valueAt(i, "datum")).value_or(Date{});
        m.nazivkonta = rows.valueAt(i, "nazivkonta").asString();
        m.potrazuje = rows.valueAt(i, "potrazuje").asDouble();
        m.duguje = rows.valueAt(i, "duguje").asDouble();
        m.opis = rows.valueAt(i, "opis").asString();
        m.dokument = rows.valueAt(i, "dokument").asString();
        m.vrsta = rows.valueAt(i, "vrsta").asString();
        m.oznaka = rows.valueAt(i, "oznaka").asString();
        m.nazivpartnera = rows.valueAt(i, "nazivpartnera").asString();
        movements.push_back(std::move(m));
    }
    return movements;
}

}  // namespace tarvo::cash
