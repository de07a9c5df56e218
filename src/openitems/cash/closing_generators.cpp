/*
 * Builds one query per ticked closing generator and reads the rows it returns. generatorsToRun
 * turns the settings into ordered specs with a sign and messages. generatorSql nets the posted
 * lines per day, or per day, account and partner, and keeps balances of the spec's sign.
 * readClosingRows turns the result into ClosingRow values for the voucher lines.
 */
#include "openitems/cash/closing_generators.h"

#include "data/db/connection.h"
#include "journal/field_values.h"
#include "journal/tables/next_code.h"
#include "util/sqltext.h"

namespace tarvo::cash {
namespace {

std::string likePrefix(const std::string& prefix) {
    // LIKE wildcards in the prefix are escaped before quoting, so "21" matches only accounts that
    // start with "21".
    return "like \"" + escapeSqlString(tables::escapeLikePattern(prefix)) + "%\"";
}

std::string noRows(const char* name) {
    return std::string(name) + ": Nema kartica koje ispunjavaju zadate uslove za zatvaranje!";
}

}  // namespace

// The order is fixed: the two deposit generators, then cheques, refunds and cash suppliers. The
// sign is +1 for cash customers and cheques, and -1 for the others.
std::vector<GeneratorSpec> generatorsToRun(const CashClosingSettings& s) {
    std::vector<GeneratorSpec> specs;
    if (s.pologPazara.generisati)
        specs.push_back({Generator::PologPazara, s.pologPazara.konto, false, -1, "polog pazara",
                         noRows("Polozi pazara sa prelaznim računom")});
    if (s.sintetickiKupac.generisati)
        specs.push_back({Generator::PologPazara2, s.sintetickiKupac.konto, true, +1, "polog pazara",
                         noRows("Polozi pazara bez prelaznog računa")});
    if (s.cek.generisati) specs.push_back({Generator::Cekovi, s.cek.konto, false, +1, "čekovi", noRows("Čekovi")});
    if (s.povratSredstava.generisati)
        specs.push_back({Generator::PovratSredstava, s.povratSredstava.konto, false, -1, "povrat sredstava",
                         noRows("Povrati sredstava")});
    if (s.sintetickiDobavljac.generisati)
        specs.push_back({Generator::GotovinskiDobavljaci, s.sintetickiDobavljac.konto, true, -1,
                         "gotovinski dobavljači", noRows("Gotovinski dobavljači")});
    return specs;
}

// The rows come by date, account and partner, so the voucher reads in the order of the days.
std::string generatorSql(const GeneratorSpec& rule, const std::string& gotovinskiPartneri, const ClosingPeriod& period,
                         const std::string& fin, const std::string& partnerTable) {
    std::string dates = " and a.datum<=" + sqlDateLiteral(period.until);
    if (period.from) dates += " and a.datum>=" + sqlDateLiteral(*period.from);
    // The balance is debit minus credit, rounded to cents. Example: with keptSign -1, a day
    // netting -150.00 is kept and one netting +20.00 is dropped.
    const std::string kept = rule.keptSign > 0 ? " having saldo>0" : " having saldo<0";
    const std::string saldo = "round(sum(a.duguje-a.potrazuje),2) as saldo";
    if (!rule.partnerCards) {
        const std::string konto = "\"" + escapeSqlString(rule.konto) + "\"";
        // One row per day on the single transit account, with partner 0.
        return "select a.datum," + konto + " as kontoid,0 as partnerid," + saldo + " from " + fin +
               ".konnal a where a.kontoid=" + konto + dates + " group by a.datum" + kept + " order by a.datum";
    }
    // One row per day, account and partner, for accounts under the prefix and partners whose id2
    // starts with the cash-partner code.
    return "select a.datum,a.kontoid,a.partnerid," + saldo + " from " + fin + ".konnal a join " + partnerTable +
           " p on a.partnerid=p.id where a.kontoid " + likePrefix(rule.konto) + " and p.id2 " +
           likePrefix(gotovinskiPartneri) + dates + " group by a.datum,a.kontoid,a.partnerid" + kept +
           " order by a.datum,a.kontoid,a.partnerid";
}

std::vector<ClosingRow> readClosingRows(db::Connection& connection, const std::string& sql) {
    const db::ResultSet result = connection.query(sql);
    std::vector<ClosingRow> rows;
    for (size_t i = 0; i < result.size(); ++i) {
        const std::optional<Date> datum = dateOf(result.at(i, "datum"));
        // Rows whose date cannot be read are skipped.
        if (!datum) continue;
        rows.push_back({*datum, result.at(i, "kontoid").asString(), result.at(i, "partnerid").asInt(),
                        result.at(i, "saldo").asDouble()});
    }
    return rows;
}

}  // namespace tarvo::cash
