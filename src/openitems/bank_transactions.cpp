/*
 * Builds one query for a company's bank transactions, joining each transaction to its statement
 * and each statement to its account, filtered by the account's company.
 */
#include "openitems/bank_transactions.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"

namespace tarvo {

db::ResultSet izdvojiStavke(db::Connection& connection, const std::string& ex, int fid) {
    // The checked name is spliced unquoted into all three table references.
    const std::string& catalogue = requireDatabaseName(ex);
    return connection.query("select * from " + catalogue + ".transakcija left join " + catalogue +
                            ".izvod on izvod.id=transakcija.izvod_id left join " + catalogue +
                            ".racunfirma on racunfirma.id=izvod.racunfirma_id where racunfirma.fid=" +
                            std::to_string(fid));
}

}  // namespace tarvo
