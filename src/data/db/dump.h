#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tarvo::db {

class Connection;
class DumpCheck;

// Writes the listed tables (every table of the database when the list is empty) as an SQL script:
// drop and create from the server's own definition, then batched multi-row inserts keeping ids and NULLs.
void dumpTables(Connection& connection, const std::string& database, const std::vector<std::string>& tables,
                std::ostream& out);

// One table of such a script under the name `table`: its definition from the quoted `definitionOf`
// ("db.table" of the same name), its rows from `rowsQuery`, whose columns must be the definition's, in order.
void dumpTableAs(Connection& connection, const std::string& table, const std::string& definitionOf,
                 const std::string& rowsQuery, std::ostream& out);

// Runs a script written by dumpTables or by mariadb-dump into the connection's current database,
// streaming; stops at the first failing statement (DbError). A table's secondary indexes are built once
// after its rows. Afterwards the session settings a dump changes are put back, whether it succeeded or not.
void restoreDump(Connection& connection, std::istream& in);

// The same for a file from outside, without multi-statements: each statement must pass `check` before it
// runs and the whole its end. A refusal throws DbError naming the reason; what ran before it stays, for
// the caller to drop.
void restoreDump(Connection& connection, std::istream& in, DumpCheck& check);

// Puts back the session settings a dump script changes: table locks, character set, SQL mode, key checks and
// time zone. A broken connection is left for its next use to report.
void resetSessionSettings(Connection& connection) noexcept;

}  // namespace tarvo::db
