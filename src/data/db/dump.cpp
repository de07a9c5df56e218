/*
 * Writes tables as a restorable SQL script and runs such scripts back. dumpTables writes the
 * session settings, then for each table dumpTableAs writes a DROP, the server's CREATE, and the
 * rows streamed into INSERT statements of about kInsertBytes each. restoreDump splits the input
 * into statements and passes each through the optional check and then DeferredKeysRunner. A guard
 * puts back the session settings and the original database, whether the restore ends normally or
 * by an exception.
 */
#include "data/db/dump.h"

#include <functional>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/deferred_keys.h"
#include "data/db/error.h"
#include "data/db/script.h"
#include "data/db/script_check.h"

namespace tarvo::db {
namespace {

// The size at which an INSERT is closed and written: 1 MiB.
constexpr size_t kInsertBytes = 1 << 20;

std::vector<std::string> tablesOf(Connection& connection, const std::string& database) {
    std::vector<std::string> tables;
    // Only base tables are listed, so views are left out.
    ResultSet result = connection.query("show full tables from " + quoteIdentifier(database) +
                                        " where Table_type = 'BASE TABLE'");
    for (const auto& row : result.rows()) tables.push_back(row.at(0).asString());
    return tables;
}

void dumpTable(Connection& connection, const std::string& database, const std::string& table, std::ostream& out) {
    const std::string qualified = quoteIdentifier(database) + "." + quoteIdentifier(table);
    dumpTableAs(connection, table, qualified, "select * from " + qualified, out);
}

}  // namespace

void dumpTableAs(Connection& connection, const std::string& table, const std::string& definitionOf,
                 const std::string& rowsQuery, std::ostream& out) {
    ResultSet create = connection.query("show create table " + definitionOf);
    // Column 1 of SHOW CREATE TABLE is the definition; the DROP lets the script replace a table
    // that already exists.
    out << "DROP TABLE IF EXISTS " << quoteIdentifier(table) << ";\n" << create.at(0, 1).asString() << ";\n";

    // One buffer for the whole table, each cell escaped straight into it.
    std::string statement;
    // A statement is flushed only after it passes the threshold, so its last row can overshoot it.
    // The extra quarter covers ordinary rows without reallocating.
    statement.reserve(kInsertBytes + (kInsertBytes >> 2));
    const std::string head = "INSERT INTO " + quoteIdentifier(table) + " VALUES (";
    connection.streamCells(rowsQuery, [&](const std::vector<Column>& columns, const char* const* cells,
                                          const unsigned long* lengths) {
        // The first row of each statement opens it with the INSERT head; later rows append ",(" to
        // the same VALUES list.
        statement += statement.empty() ? std::string_view(head) : std::string_view(",(");
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) statement += ',';
            if (!cells[i]) {
                statement += "NULL";
            } else if (columns[i].isNumeric()) {
                // Numeric cells go in unquoted, as the server's text; a null cell is written as
                // NULL, never as ''.
                statement.append(cells[i], lengths[i]);
            } else {
                statement += '\'';
                connection.appendEscaped(statement, std::string_view(cells[i], lengths[i]));
                statement += '\'';
            }
        }
        statement += ')';
        if (statement.size() >= kInsertBytes) {
            statement += ";\n";
            out.write(statement.data(), static_cast<std::streamsize>(statement.size()));
            // clear keeps the reserved capacity for the next statement.
            statement.clear();
        }
    });
    // An empty table writes no INSERT, only its DROP and CREATE.
    if (!statement.empty()) out << statement << ";\n";
}

void dumpTables(Connection& connection, const std::string& database, const std::vector<std::string>& tables,
                std::ostream& out) {
    out << "SET NAMES utf8mb4;\nSET FOREIGN_KEY_CHECKS=0;\nSET UNIQUE_CHECKS=0;\n";
    for (const auto& table : tables.empty() ? tablesOf(connection, database) : tables)
        dumpTable(connection, database, table, out);
    out << "SET FOREIGN_KEY_CHECKS=1;\nSET UNIQUE_CHECKS=1;\n";
    // The stream is checked once, after all tables, so a failed write shows up only here, as
    // DbError.
    if (!out) throw DbError("Greška pri pisanju fajla");
}

namespace {

// Runs the dump's statements as restoreDump describes, each offered to `accept` first.
void runDump(Connection& connection, std::istream& in, const std::function<void(const std::string&)>& accept) {
    struct SettingsReset {
        Connection& connection;
        std::string database;
        // The destructor also runs while an exception unwinds. It puts the settings back and
        // returns to the database that was current when the restore began.
        ~SettingsReset() {
            resetSessionSettings(connection);
            try {
                if (!database.empty()) connection.selectDatabase(database);
            } catch (const DbError&) {
                // The connection itself is broken: its next use reports it.
            }
        }
    } reset{connection, connection.currentDatabase()};
    DeferredKeysRunner runner(connection);
    ScriptSplitter splitter([&](std::string statement) {
        // accept runs first, so a statement it refuses by throwing never executes.
        accept(statement);
        runner.run(statement);
    });
    feedScript(splitter, in);
    // Adds the keys of the last table, which no later statement triggers.
    runner.finish();
}

}  // namespace

void restoreDump(Connection& connection, std::istream& in) {
    runDump(connection, in, [](const std::string&) {});
}

void restoreDump(Connection& connection, std::istream& in, DumpCheck& check) {
    // single lives across the whole run and the end check.
    SingleStatements single(connection);
    runDump(connection, in, [&](const std::string& statement) {
        if (auto refusal = check.refusal(statement)) throw DbError(*refusal);
    });
    if (auto refusal = check.refusalAtEnd()) throw DbError(*refusal);
}

void resetSessionSettings(Connection& connection) noexcept {
    // A failing statement skips the rest of the list.
    try {
        // One by one: the session may run without multi-statements.
        for (const char* statement : {"unlock tables", "set names utf8mb4", "set sql_mode='NO_ENGINE_SUBSTITUTION'",
                                      "set foreign_key_checks=1", "set unique_checks=1", "set time_zone=default"})
            connection.execute(statement);
    } catch (const DbError&) {
        // The connection itself is broken: its next use reports it.
    }
}

}  // namespace tarvo::db
