#include "lifecycle/transfer/prijem_merge.h"

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/db/script.h"
#include "util/sqltext.h"

namespace tarvo {
namespace {

const std::regex& createTable() {
    static const std::regex pattern(R"(^\s*CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?)", std::regex::icase);
    return pattern;
}

// The table and the text after it: "INSERT INTO `partner` VALUES (...)" -> partner, " VALUES (...)".
const std::regex& insertInto() {
    static const std::regex pattern(R"(^\s*INSERT\s+INTO\s+`?([A-Za-z0-9_]+)`?)", std::regex::icase);
    return pattern;
}

// Session settings of the dump ("SET NAMES", "/*!40101 SET ... */") are kept; table locks, key switches,
// drops and everything else are not run: a lock or a drop would end the transaction.
bool isSessionSetting(const std::string& statement) {
    static const std::regex pattern(R"(^\s*(/\*!\d*\s*)?SET\s)", std::regex::icase);
    return std::regex_search(statement, pattern);
}

void eachStatement(std::istream& dump, const db::ScriptSplitter::Sink& sink) {
    dump.clear();
    dump.seekg(0);
    db::ScriptSplitter splitter([&](std::string statement) {
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos) sink(std::move(statement));
    });
    std::string chunk(1 << 16, '\0');
    while (dump.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || dump.gcount() > 0)
        splitter.feed(std::string_view(chunk.data(), static_cast<size_t>(dump.gcount())));
    splitter.finish();
}

std::string stagingTable(const std::string& table) { return "tarvo_prijem_" + table; }

// Every column of the table but its auto-increment one, quoted and joined.
std::string columnsWithoutAutoIncrement(db::Connection& connection, const std::string& table) {
    const db::ResultSet columns = connection.query(
        "select column_name from information_schema.columns where table_schema=database() and table_name='" +
        escapeSqlString(table) + "' and extra not like '%auto_increment%' order by ordinal_position");
    std::string list;
    for (const db::Row& row : columns.rows()) list += (list.empty() ? "" : ",") + db::quoteIdentifier(row[0].asString());
    return list;
}

}  // namespace

void mergeDump(db::Connection& connection, std::istream& dump, PrijemBezBrisanja mode) {
    // Table definitions first: DDL would end the transaction of the rows.
    eachStatement(dump, [&](std::string statement) {
        if (std::regex_search(statement, createTable()))
            connection.execute(std::regex_replace(statement, createTable(), "CREATE TABLE IF NOT EXISTS ",
                                                  std::regex_constants::format_first_only));
    });
    std::map<std::string, bool> staged;
    try {
        // A deadlock or a certification failure rolls the rows back, and the run starts again from the
        // top of the dump with its staging tables emptied.
        db::runTransaction(
            connection,
            [&] {
                for (const auto& [table, _] : staged)
                    connection.execute("DROP TEMPORARY TABLE IF EXISTS " + db::quoteIdentifier(stagingTable(table)));
                staged.clear();
                eachStatement(dump, [&](std::string statement) {
                    std::smatch match;
                    if (std::regex_search(statement, match, insertInto())) {
                        const std::string table = match[1].str();
                        const std::string rest = match.suffix().str();
                        switch (mode) {
                            case PrijemBezBrisanja::Zamijeni:
                                connection.execute("REPLACE INTO " + db::quoteIdentifier(table) + rest);
                                break;
                            case PrijemBezBrisanja::Zadrzi:
                                connection.execute("INSERT IGNORE INTO " + db::quoteIdentifier(table) + rest);
                                break;
                            case PrijemBezBrisanja::Dodaj:
                                if (!staged[table])
                                    connection.execute("CREATE TEMPORARY TABLE " + db::quoteIdentifier(stagingTable(table)) +
                                                       " LIKE " + db::quoteIdentifier(table));
                                staged[table] = true;
                                connection.execute("INSERT INTO " + db::quoteIdentifier(stagingTable(table)) + rest);
                                break;
                        }
                    } else if (isSessionSetting(statement)) {
                        connection.execute(statement);
                    }
                });
                for (const auto& [table, _] : staged) {
                    const std::string columns = columnsWithoutAutoIncrement(connection, table);
                    // A key that is no counter cannot be added twice: such a row stays as it was.
                    connection.execute("INSERT IGNORE INTO " + db::quoteIdentifier(table) + "(" + columns + ") SELECT " + columns +
                                       " FROM " + db::quoteIdentifier(stagingTable(table)));
                }
            },
            {.isolation = db::Isolation::ServerDefault});
    } catch (...) {
        db::resetSessionSettings(connection);
        for (const auto& [table, _] : staged)
            try {
                connection.execute("DROP TEMPORARY TABLE IF EXISTS " + db::quoteIdentifier(stagingTable(table)));
            } catch (const db::DbError&) {
            }
        throw;
    }
    db::resetSessionSettings(connection);
    for (const auto& [table, _] : staged)
        connection.execute("DROP TEMPORARY TABLE IF EXISTS " + db::quoteIdentifier(stagingTable(table)));
}

}  // namespace tarvo
