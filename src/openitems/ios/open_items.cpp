/*
 * Reads and marks the open items of partner accounts in the financial books. Each query and update
 * is built as SQL text from the books' database names and limited to one partner and one account
 * prefix through lineFilter, which selects nothing when either is missing. lines and totals read
 * what the window shows, while setClosed, setAllClosed and setDokument write `v1` or `dokument`
 * directly. closeBalancedDocuments groups a partner's lines by document inside one transaction and
 * closes the groups whose balance is within the tolerance, which readTolerance and toleranceText
 * parse and format.
 */
#include "openitems/ios/open_items.h"

#include "data/db/connection.h"
#include "data/db/retrying_transaction.h"
#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::ios {

namespace {

// A line counts as open when `v1` is empty or absent: lines from older books may carry NULL.
constexpr const char* kOpen = "ifnull(s.v1,\"\")=\"\"";

// An explicit partner table wins; otherwise the partner table of the `pr` database is used.
std::string partnerTableOf(const BooksNames& names) {
    return names.partnerTable.empty() ? names.pr + ".partner" : names.partnerTable;
}

}  // namespace

std::optional<double> readTolerance(const std::string& text) {
    const std::string trimmedText = trimmed(text);
    if (trimmedText.empty()) return std::nullopt;
    // Commas become points, so both "0,10" and "0.1" parse to 0.1.
    std::string normalised = trimmedText;
    for (char& c : normalised)
        if (c == ',') c = '.';
    try {
        std::size_t used = 0;
        const double value = std::stod(normalised, &used);
        // The whole text must be consumed and the value must not be negative: "1,5x" stops after 3
        // of its 4 characters and gives nothing.
        if (used != normalised.size() || value < 0) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string toleranceText(double tolerance) { return formatAmount(tolerance, 2); }

std::string kontoCondition(const std::string& prefix) {
    if (prefix.empty()) return "";
    // Unqualified, so lineFilter prefixes it with `s.`, while the partner and assistant queries
    // use it on konnal without an alias.
    return "kontoid like \"" + escapeSqlString(prefix) + "%\"";
}

OpenItems::OpenItems(db::Connection& fin, BooksNames names) : fin_(fin), names_(std::move(names)) {}

std::vector<IosPartner> OpenItems::partners(PartnerFilter filter, const std::string& konto) {
    const std::string partnerTable = partnerTableOf(names_);
    std::string sql;
    if (filter == PartnerFilter::SviPartneri) {
        sql = "select p.id2,p.naziv,p.mjesto,p.id from " + partnerTable + " p order by p.naziv, p.id";
    } else {
        // Without an account nothing is listed rather than every partner of the books.
        const std::string condition = konto.empty() ? "false" : kontoCondition(konto);
        // The left join with `p.id is not null` drops partner ids that are absent from the partner
        // table, as well as lines without a partner.
        sql = "select p.id2,p.naziv,p.mjesto,p.id from (select distinct partnerid from " + names_.fin +
              ".konnal where " + condition + ") as d left join " + partnerTable +
              " p on d.partnerid=p.id where p.id is not null order by p.naziv, p.id";
    }
    std::vector<IosPartner> result;
    const db::ResultSet rows = fin_.query(sql);
    for (const db::Row& row : rows.rows())
        result.push_back({row[3].asInt(), row[0].asString(), row[1].asString(), row[2].asString()});
    return result;
}

std::string OpenItems::lineFilter(std::optional<long long> partner, const std::string& konto) const {
    // Reads and updates both use this, so without a partner or a prefix they touch no line.
    if (!partner || konto.empty()) return " where false";
    return " where s.partnerid=" + std::to_string(*partner) + " and s." + kontoCondition(konto);
}

std::vector<IosLine> OpenItems::lines(std::optional<long long> partner, const std::string& konto) {
    const std::string sql = "select v.opis as `vrsta naloga`, d.oznaka, s.rbr, s.opis, s.dokument, "
                            "date_format(s.datum,\"%d.%m.%Y\"), s.duguje, s.potrazuje, " +
                            std::string(kOpen) + " as otvorena, s.id from " + names_.fin + ".konnal s left join " +
                            names_.fin + ".nalog d on s.nalogid=d.id left join " + names_.fin +
                            ".vrstanal v on d.vnalid=v.id" + lineFilter(partner, konto) +
                            " order by s.datum, s.nalogid, s.rbr, s.id";
    std::vector<IosLine> result;
    const db::ResultSet rows = fin_.query(sql);
    for (const db::Row& row : rows.rows()) {
        IosLine line;
        line.vrstaNaloga = row[0].asString();
        line.oznaka = row[1].asString();
        line.rbr = row[2].asInt();
        line.opis = row[3].asString();
        line.dokument = row[4].asString();
        line.datum = row[5].asString();
        line.duguje = row[6].asDouble();
        line.potrazuje = row[7].asDouble();
        // `otvorena` is 1 for an open line, so 0 means closed.
        line.closed = row[8].asInt() == 0;
        line.id = row[9].asInt();
        result.push_back(std::move(line));
    }
    return result;
}

IosTotals OpenItems::totals(std::optional<long long> partner, const std::string& konto) {
    const std::string open(kOpen);
    // Six sums rounded to cents: all lines, open lines and closed lines, each as debit then
    // credit; ifnull turns an empty selection into zeros.
    const db::ResultSet sums = fin_.query(
        "select round(ifnull(sum(s.duguje),0),2), round(ifnull(sum(s.potrazuje),0),2), "
        "round(ifnull(sum(if(" + open + ",s.duguje,0)),0),2), round(ifnull(sum(if(" + open + ",s.potrazuje,0)),0),2), "
        "round(ifnull(sum(if(" + open + ",0,s.duguje)),0),2), round(ifnull(sum(if(" + open + ",0,s.potrazuje)),0),2) "
        "from " + names_.fin + ".konnal s" + lineFilter(partner, konto));
    IosTotals totals;
    // Zero totals when no row comes back.
    if (sums.size() == 0) return totals;
    const db::Row& row = sums.rows().front();
    totals = {row[0].asDouble(), row[1].asDouble(), row[2].asDouble(),
              row[3].asDouble(), row[4].asDouble(), row[5].asDouble()};
    return totals;
}

void OpenItems::setClosed(long long lineId, bool closed) {
    // "Z" marks a line closed and an empty text marks it open, the same test kOpen applies.
    db::runStatement(fin_, "update " + names_.fin + ".konnal set v1=\"" + (closed ? "Z" : "") + "\" where id=" +
                               std::to_string(lineId));
}

void OpenItems::setAllClosed(std::optional<long long> partner, const std::string& konto, bool closed) {
    db::runStatement(fin_, "update " + names_.fin + ".konnal s set s.v1=\"" + (closed ? "Z" : "") + "\"" +
                               lineFilter(partner, konto));
}

bool OpenItems::setDokument(long long lineId, const std::string& dokument) {
    // Length is counted in UTF-8 characters, not bytes; a text over 15 characters writes nothing.
    if (utf8Length(dokument) > kDokumentLength) return false;
    db::runStatement(fin_, "update " + names_.fin + ".konnal set dokument=\"" + escapeSqlString(dokument) +
                               "\" where id=" + std::to_string(lineId));
    return true;
}

int OpenItems::closeBalancedDocuments(std::optional<long long> partner, const std::string& konto, double tolerance) {
    // An empty prefix closes nothing and opens no transaction; without a partner, every line that
    // has a partner is grouped.
    if (konto.empty()) return 0;
    const std::string partnerCondition = partner ? "partnerid=" + std::to_string(*partner) : "partnerid is not null";
    const std::string account = kontoCondition(konto);
    // Grouped and closed by the same expression, so that lines without a number form one group with the
    // empty ones and are closed exactly when that group balances. Read inside: a rerun closes what balances then.
    return db::runTransaction(fin_, [&] {
        const db::ResultSet groups = fin_.query(
            "select partnerid, ifnull(dokument,\"\") as dok, round(sum(duguje-potrazuje),2) as saldo from " +
            names_.fin + ".konnal where " + partnerCondition + " and " + account +
            " group by partnerid, ifnull(dokument,\"\") order by partnerid, dok");
        // Balances are compared in cents: a tolerance of 0.10 gives 10, so a document at -0.07 (7)
        // closes and one at 0.11 (11) stays open.
        const long long limit = toCents(tolerance);
        int closed = 0;
        for (const db::Row& row : groups.rows()) {
            long long cents = toCents(row[2].asDouble());
            if (cents < 0) cents = -cents;
            if (cents > limit) continue;
            // This closes every line of that partner and document on the prefix; the groups are
            // read over open and closed lines alike, so a group that is already closed is closed
            // and counted again.
            fin_.execute("update " + names_.fin + ".konnal set v1=\"Z\" where partnerid=" +
                         std::to_string(row[0].asInt()) + " and ifnull(dokument,\"\")=\"" +
                         escapeSqlString(row[1].asString()) + "\" and " + account);
            ++closed;
        }
        return closed;
    });
}

}  // namespace tarvo::ios
