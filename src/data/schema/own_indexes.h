#pragma once
#include <string>
#include <string_view>

namespace tarvo {

namespace db {
class Connection;
}

// Indexes of the program's own on top of the tables' defined ones, for queries that run on every
// confirmed line (an account's balance over a year of lines, a voucher's next line number) and for the
// ledger reports. The columns stay as defined; the sibling programs never see a difference.
//
// Adds those of `table` in `database` when missing (`database` may be the connection's current one when
// empty). Throws db::DbError when the server refuses.
void addOwnIndexes(db::Connection& connection, const std::string& database, std::string_view table);

}  // namespace tarvo
