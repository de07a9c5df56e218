#include "data/schema/own_indexes.h"

#include "data/db/connection.h"

namespace tarvo {
namespace {

struct OwnIndex {
    std::string_view table;
    std::string_view name;
    std::string_view columns;
};

// The balance check sums duguje-potrazuje of one account, all from the index; the line number is the
// highest rbr of one voucher. The ledger reports read turnover per account and partner up to a date,
// the lines of one account and partner in a period, and an account's card in the order of dates.
constexpr OwnIndex kOwnIndexes[] = {
    {"konnal", "tarvo_saldo_konta", "kontoid, nalogid, duguje, potrazuje"},
    {"konnal", "tarvo_nalog_rbr", "nalogid, rbr"},
    {"konnal", "tarvo_promet", "kontoid, partnerid, datum, nalogid, duguje, potrazuje"},
    {"konnal", "tarvo_kartica", "kontoid, datum"},
};

}  // namespace

void addOwnIndexes(db::Connection& connection, const std::string& database, std::string_view table) {
    const std::string qualified = (database.empty() ? "" : database + ".") + std::string(table);
    for (const OwnIndex& index : kOwnIndexes) {
        if (index.table != table) continue;
        connection.execute("create index if not exists " + std::string(index.name) + " on " + qualified + " (" +
                           std::string(index.columns) + ")");
    }
}

}  // namespace tarvo
