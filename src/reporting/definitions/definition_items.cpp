/*
 * Copies report items (rows of defiz) and whole report definitions (rows of izvjestaj) inside one
 * pr database with insert…select statements, so the rows never pass through the program. copyItems
 * is the shared step: it copies every defiz row that matches a condition into a target report and
 * lets the database number the copies. Each public action checks the database name first. All of
 * them except the new empty report run inside db::runTransaction, and each reads last_insert_id on
 * the same connection to get the new number.
 */
#include "reporting/definitions/definition_items.h"

#include <stdexcept>
#include <vector>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/retrying_transaction.h"
#include "reporting/definitions/column_lists.h"
#include "util/utf8.h"

namespace tarvo::reports {

namespace {

// Leaves the id column out of the insert so each copy gets a fresh id, and builds the select list
// with the target number where iid stands, so the copies belong to targetReport. The order by id
// keeps them in the source's order, and the result is the number of rows inserted.
unsigned long long copyItems(db::Connection& connection, const std::string& db, const std::string& condition,
                             int targetReport) {
  std::vector<std::string> columns = tableColumns(connection, db, "defiz");
  // The id column is matched case-insensitively, so a column reported as "ID" is dropped as well.
  std::erase_if(columns, [](const std::string& name) { return utf8Lower(name) == "id"; });
  return connection.execute("insert into `" + db + "`.defiz(" + columnList(columns) + ") select " +
                            columnList(columns, "iid", std::to_string(targetReport)) + " from `" + db +
                            "`.defiz where " + condition + " order by id");
}

}  // namespace

long long kopirajStavku(db::Connection& connection, const std::string& database, long long itemId, int targetReport) {
  requireDatabaseName(database);
  return db::runTransaction(connection, [&] {
    // Anything other than exactly one inserted row means the item id matched nothing, and the
    // throw leaves runTransaction with that error.
    if (copyItems(connection, database, "id=" + std::to_string(itemId), targetReport) != 1)
      throw std::runtime_error("Stavka " + std::to_string(itemId) + " ne postoji.");
    return connection.scalar("select last_insert_id()").asInt();
  });
}

unsigned long long preuzmiStavke(db::Connection& connection, const std::string& database, int fromReport, int toReport) {
  requireDatabaseName(database);
  return db::runTransaction(connection, [&] {
    return copyItems(connection, database, "iid=" + std::to_string(fromReport), toReport);
  });
}

int otvoriNoviIzvjestaj(db::Connection& connection, const std::string& database) {
  requireDatabaseName(database);
  // A single insert with no transaction; last_insert_id is read on the same connection straight
  // after it.
  db::runStatement(connection, "insert into `" + database + "`.izvjestaj () values ()");
  return static_cast<int>(connection.scalar("select last_insert_id()").asInt());
}

int kopirajIzvjestajUNovi(db::Connection& connection, const std::string& database, int report) {
  requireDatabaseName(database);
  const std::string columns = columnList(tableColumns(connection, database, "izvjestaj"), "id", {}, true);
  return db::runTransaction(connection, [&] {
    if (connection.execute("insert into `" + database + "`.izvjestaj(" + columns + ") select " + columns + " from `" +
                           database + "`.izvjestaj where id=" + std::to_string(report)) != 1)
      throw std::runtime_error("Izvještaj " + std::to_string(report) + " ne postoji.");
    // The new number is read before copyItems runs, because its insert would change
    // last_insert_id.
    const int copy = static_cast<int>(connection.scalar("select last_insert_id()").asInt());
    copyItems(connection, database, "iid=" + std::to_string(report), copy);
    return copy;
  });
}

}  // namespace tarvo::reports
