/*
 * Builds comma-separated column lists for copying definition rows between databases, taking the
 * column names from the server rather than from a fixed list.
 */
#include "reporting/definitions/column_lists.h"

#include "data/db/connection.h"
#include "util/utf8.h"

namespace tarvo::reports {

std::vector<std::string> tableColumns(db::Connection& connection, const std::string& database, const std::string& table) {
  // limit 0 returns no rows, only the column names of the result.
  const db::ResultSet empty = connection.query("select * from `" + database + "`." + table + " limit 0");
  std::vector<std::string> names;
  for (const db::Column& column : empty.columns()) names.push_back(column.name);
  return names;
}

std::string columnList(const std::vector<std::string>& columns, const std::string& column, const std::string& value,
                       bool leaveOut) {
  std::string list;
  for (const std::string& name : columns) {
    // With columns id, iid and opis, column "IID" and value "5", the list is "id,5 as iid,opis";
    // with leaveOut, iid is dropped instead.
    const bool special = !column.empty() && utf8Lower(name) == utf8Lower(column);
    if (special && leaveOut) continue;
    list += (list.empty() ? "" : ",") + (special ? value + " as " + name : name);
  }
  return list;
}

}  // namespace tarvo::reports
