/*
 * Picks a finance database's opening-balance voucher type by reading its vrstanal rows in id order
 * and testing each description with a lowercase prefix check.
 */
#include "data/schema/voucher_types.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "util/utf8.h"

namespace tarvo {

bool namesOpeningBalance(const std::string& description) { return utf8Lower(description).starts_with("početno"); }

long long openingVoucherType(db::Connection& connection, const std::string& finDatabase) {
    const db::ResultSet types =
        connection.query("select id,opis from " + requireDatabaseName(finDatabase) + ".vrstanal order by id");
    for (const db::Row& row : types.rows())
        if (namesOpeningBalance(row[1].asString())) return row[0].asInt();
    // An empty table or a table with no matching description falls back to type 1.
    return 1;
}

}  // namespace tarvo
