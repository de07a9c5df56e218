/*
 * Reads the balance the cash account carries into a document from the posted lines in konnal, as a
 * rounded sum of debit minus credit and the latest date among the lines counted. Each public
 * function builds its own SQL and hands it to readBalance, which defaults the date to 1 January of
 * the business year.
 */
#include "openitems/cash/cash_balance.h"

#include "data/db/connection.h"
#include "data/schema/voucher_types.h"
#include "journal/field_values.h"
#include "util/numbers.h"
#include "util/sqltext.h"

namespace tarvo::cash {
namespace {

Date firstOfJanuary(int year) { return Date{std::chrono::year(year), std::chrono::January, std::chrono::day(1)}; }

std::string accountIs(std::string_view column, std::string_view cashAccount) {
    // The account goes in as an escaped, double-quoted literal; for example, 2050 gives
    // kontoid="2050".
    return std::string(column) + "=\"" + escapeSqlString(cashAccount) + "\"";
}

PreviousBalance readBalance(db::Connection& connection, const std::string& sql, int businessYear) {
    const db::ResultSet result = connection.query(sql);
    PreviousBalance balance;
    balance.datum = firstOfJanuary(businessYear);
    // An aggregate without grouping still returns one row when no line matches, with saldo 0 from
    // the ifnull; a date that dateOf cannot give keeps 1 January.
    if (result.empty()) return balance;
    balance.saldo = result.at(0, "saldo").asDouble();
    balance.datum = dateOf(result.at(0, "pdatum")).value_or(balance.datum);
    return balance;
}

}  // namespace

PreviousBalance balanceBeforeVoucher(db::Connection& connection, const std::string& fin, std::string_view cashAccount,
                                     Date day, long long nalogid, int businessYear) {
    return readBalance(connection,
                       "select ifnull(round(sum(duguje-potrazuje),2),0) as saldo,max(datum) as pdatum from " + fin +
                           ".konnal where " + accountIs("kontoid", cashAccount) + " and datum<=" + sqlDateLiteral(day) +
                           " and nalogid<>" + std::to_string(nalogid),
                       businessYear);
}

PreviousBalance balanceBeforeMonth(db::Connection& connection, const std::string& fin, std::string_view cashAccount,
                                   int businessYear, int fromMonth) {
    // From January the carried balance takes only the opening vouchers posted in January, not the
    // ordinary January lines.
    if (fromMonth <= 1) {
        const long long opening = openingVoucherType(connection, fin);
        return readBalance(connection,
                           "select ifnull(round(sum(duguje-potrazuje),2),0) as saldo, max(konnal.datum) as pdatum from " +
                               fin + ".konnal left join " + fin + ".nalog on nalog.id=konnal.nalogid where " +
                               accountIs("konnal.kontoid", cashAccount) + " and nalog.vnalid=" +
                               std::to_string(opening) + " and MONTH(konnal.datum)=1",
                           businessYear);
    }
    // From March, for example, the cutoff is datum before 1 March, so every posted line of January
    // and February counts, opening ones included.
    const Date first{std::chrono::year(businessYear), std::chrono::month(static_cast<unsigned>(fromMonth)),
                     std::chrono::day(1)};
    return readBalance(connection,
                       "select ifnull(round(sum(duguje-potrazuje),2),0) as saldo,max(datum) as pdatum from " + fin +
                           ".konnal where " + accountIs("kontoid", cashAccount) + " and datum<" + sqlDateLiteral(first),
                       businessYear);
}

std::string balanceText(double saldo) { return formatFixed(2, 10, false, saldo); }

}  // namespace tarvo::cash
