#include "journal/balance_control.h"

#include "data/db/connection.h"
#include "journal/field_values.h"
#include "journal/journal_settings.h"
#include "util/amounts.h"
#include "util/sqltext.h"

namespace tarvo {

bool accountInList(std::string_view code, std::string_view list) {
    const std::string wrapped = "," + std::string(list) + ",";
    return wrapped.find("," + std::string(code) + ",") != std::string::npos;
}

bool accountIsControlled(std::string_view code, const JournalSettings& settings) {
    return accountInList(code, settings.kontaSaldaNula) || accountInList(code, settings.kontaSaldaPotrazuje) ||
           accountInList(code, settings.kontaSaldaDuguje);
}

double accountBalance(db::Connection& connection, const std::string& books, const std::string& work,
                      std::string_view kontoid, long long nalogid) {
    const std::string k = escapeSqlString(kontoid);
    const std::string n = std::to_string(nalogid);
    // Whole cents summed as whole numbers: exact however many lines the account has, where a sum of the
    // amounts themselves gathers binary rounding errors. Each sum reads only the index on (kontoid, nalogid,
    // duguje, potrazuje). The books' sum is asked for on its own so that a server with a query cache keeps
    // it until the books change (a busy account has a hundred thousand lines); posting moves whole vouchers
    // in one transaction and this voucher is counted only from the working copy, so the two sums cannot
    // count a voucher twice.
    const std::string cents = "ifnull(sum(round(duguje*100)-round(potrazuje*100)),0)";
    const long long inBooks = connection
                                  .scalar("select sql_cache " + cents + " from " + books + ".konnal where kontoid='" +
                                          k + "' and nalogid<>" + n)
                                  .asInt();
    const long long inVoucher =
        connection.scalar("select " + cents + " from " + work + ".konnal where kontoid='" + k + "' and nalogid=" + n)
            .asInt();
    return static_cast<double>(inBooks + inVoucher) / 100.0;
}

std::vector<std::string> accountBalanceWarnings(std::string_view code, double balance, const JournalSettings& settings) {
    std::vector<std::string> warnings;
    const std::string shown = generalNumberText(balance);
    if (accountInList(code, settings.kontaSaldaNula) && !isZeroAmount(balance))
        warnings.push_back("UPOZORENJE! Ovaj konto mora imati saldo nula, a sada je saldo=" + shown);
    if (accountInList(code, settings.kontaSaldaPotrazuje) && amountSign(balance) > 0)
        warnings.push_back("UPOZORENJE! Ovaj konto ne smije imati dugovni(pozitivan) saldo, a sada je saldo=" + shown);
    if (accountInList(code, settings.kontaSaldaDuguje) && amountSign(balance) < 0)
        warnings.push_back("UPOZORENJE! Ovaj konto ne smije imati potražni(negativan) saldo, a sada je saldo=" + shown);
    return warnings;
}

}  // namespace tarvo
