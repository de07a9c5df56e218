/*
 * Prepares the archive copy of one role's tables. Each table of the role's list is recreated empty
 * in the archive database from its standard definition. Where the source database has that table,
 * a select that reads its rows in the archive table's columns is recorded for the file writer.
 * ExistingTables caches which tables each source database holds, so information_schema is read
 * once per database. Failures are collected per statement and the loop goes on.
 */
#include "lifecycle/archive/archive_copy.h"

#include <map>
#include <set>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"

namespace tarvo {
namespace {

// Per-database cache of table names: the first has() for a database loads all its names in one
// query, and later calls only look them up.
class ExistingTables {
public:
    explicit ExistingTables(db::Connection& connection) : connection_(connection) {}
    bool has(const std::string& database, const std::string& table) {
        auto found = byDatabase_.find(database);
        if (found == byDatabase_.end()) {
            std::set<std::string> names;
            const db::ResultSet rows = connection_.query(
                "select table_name from information_schema.tables where table_schema='" +
                connection_.escape(database) + "'");
            for (const db::Row& row : rows.rows()) names.insert(row[0].asString());
            found = byDatabase_.emplace(database, std::move(names)).first;
        }
        return found->second.count(table) > 0;
    }

private:
    db::Connection& connection_;
    std::map<std::string, std::set<std::string>> byDatabase_;
};

// Articles, partners and accounts come from the borrowed database when one is named; every other
// table comes from the company's own.
std::string sourceDatabase(const std::string& table, const std::string& own, const BorrowedTables& borrowed) {
    if (table == "artikal" && !borrowed.artikal.empty()) return borrowed.artikal;
    if (table == "partner" && !borrowed.partner.empty()) return borrowed.partner;
    if (table == "konto" && !borrowed.konto.empty()) return borrowed.konto;
    return own;
}

}  // namespace

// Swaps the first " name(" in the definition for the qualified name; e.g. " konto(" becomes " " +
// qualifiedName + "(". When that text is absent, the definition is returned unchanged.
std::string definitionFor(const std::string& table, const std::string& qualifiedName) {
    std::string sql = tableDefinition(table);
    const std::string bare = " " + table + "(";
    const size_t at = sql.find(bare);
    if (at != std::string::npos) sql.replace(at, bare.size(), " " + qualifiedName + "(");
    return sql;
}

std::string columnList(db::Connection& connection, const std::string& qualifiedTable) {
    // With limit 0 the server returns no rows but still gives the column metadata, which is all
    // that is read here.
    const db::ResultSet empty = connection.query("select * from " + qualifiedTable + " limit 0");
    std::string columns;
    for (const db::Column& column : empty.columns()) {
        if (!columns.empty()) columns += ',';
        columns += db::quoteIdentifier(column.name);
    }
    return columns;
}

ArchiveCopy prepareRoleArchive(db::Connection& connection, const ArchiveDatabases& archive, DbRole role,
                               const std::string& companyDatabase, const BorrowedTables& borrowed) {
    ArchiveCopy copy;
    ExistingTables existing(connection);
    const std::string& archiveDb = archive.of(role);
    for (const TableSetEntry& entry : tablesOfRole(roleInfo(role).tableSetRole)) {
        const std::string table(entry.name);
        const std::string target = db::quoteIdentifier(archiveDb) + "." + db::quoteIdentifier(table);
        const std::string source = sourceDatabase(table, companyDatabase, borrowed);
        std::string statement;
        try {
            // statement always holds the text being run, so the catch reports exactly the one that
            // failed.
            statement = "drop table if exists " + target;
            connection.execute(statement);
            statement = definitionFor(table, target);
            connection.execute(statement);
            // Until its rows are known to be readable the table goes in empty.
            copy.tables.push_back({table, {}});
            // A source without the table leaves the entry's rowsQuery empty, which makes the
            // writer read the archive table's own rows, and there are none.
            if (!existing.has(source, table)) continue;
            // The archive table's columns are selected by name from the source, so the rows line
            // up with the archive definition whatever the source's column order.
            statement = "select " + columnList(connection, target) + " from " + db::quoteIdentifier(source) + "." +
                        db::quoteIdentifier(table);
            // A trial run: if the source lacks one of those columns the server refuses it here,
            // the entry keeps its empty query and the error is recorded.
            connection.query(statement + " limit 0");
            copy.tables.back().rowsQuery = statement;
        } catch (const db::DbError& e) {
            copy.errors.push_back(statement + ": " + e.serverMessage());
        }
    }
    return copy;
}

}  // namespace tarvo
