#pragma once

// Column lists of the definition tables for the INSERT ... SELECT copies, read from the server.

#include <string>
#include <vector>

namespace tarvo {
namespace db {
class Connection;
}

namespace reports {

std::vector<std::string> tableColumns(db::Connection& connection, const std::string& database, const std::string& table);

// The columns comma-separated; `column` (compared without case) is written as "<value> as <column>", or left out
// when `value` is empty.
std::string columnList(const std::vector<std::string>& columns, const std::string& column = {},
                       const std::string& value = {}, bool leaveOut = false);

}  // namespace reports
}  // namespace tarvo
