#pragma once
#include <string>

namespace tarvo::db {
class Connection;
class ResultSet;
}  // namespace tarvo::db

namespace tarvo {

// "Izdvoji stavke": every transaction of the company's bank accounts with every column of its transaction,
// statement and account, of all years and statuses, in the server's order.
db::ResultSet izdvojiStavke(db::Connection& connection, const std::string& ex, int fid);

}  // namespace tarvo
