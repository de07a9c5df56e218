/*
 * Replaces a table's content through a staging database named after the server and the session.
 * The constructor first drops staging databases whose session has ended, then creates this
 * session's own staging database and makes it current. Statements run there through execute().
 * swap() checks each new table against the live one and moves all of them in with a single RENAME
 * TABLE. The destructor drops the staging database, which by then holds either the unfinished
 * table or the old one, and reselects the previous database. replaceTableFromScript drives this
 * whole cycle for one script and turns any DbError into a TableSwapResult.
 */
#include "data/db/table_swap.h"

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/script.h"

namespace tarvo::db {
namespace {

// Sorted by ordinal_position, so two tables compare equal only if their columns are also in the
// same order; both names go through escape() because they are quoted as literals.
std::string columnsQuery(Connection& connection, const std::string& database, const std::string& table) {
    return "select column_name, column_type from information_schema.columns where table_schema='" +
           connection.escape(database) + "' and table_name='" + connection.escape(table) + "' order by ordinal_position";
}

std::string describeColumns(const ResultSet& columns) {
    std::string out;
    for (const Row& row : columns.rows()) {
        if (!out.empty()) out += ", ";
        out += row[0].asString() + " " + row[1].asString();
    }
    return out;
}

// A differing column count fails at once; otherwise names are compared with sameText and types
// must be equal as Values, row by row.
bool sameColumns(const ResultSet& a, const ResultSet& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameText(a.at(i, 0).asString(), b.at(i, 0).asString()) || a.at(i, 1) != b.at(i, 1)) return false;
    return true;
}

}  // namespace

// For base "tarvo_zamjena_" this gives "tarvo_zamjena_" followed by the digits the server computes
// from its hostname and port, then "_"; a staging database adds the session id, as in
// "tarvo_zamjena_<digits>_57".
std::string stagingPrefix(Connection& connection, std::string_view base) {
    return std::string(base) +
           connection.scalar("select conv(substr(md5(concat(@@hostname,':',@@port)),1,8),16,10)").asString() + "_";
}

// A staging database belongs to the session that made it; once that session is gone it is litter.
void dropAbandonedStaging(Connection& connection, const std::string& prefix) {
    // SQL substring is 1-based, so position prefix.size() + 1 starts right after the prefix and
    // yields only the session id, "57" in the example above; a database is dropped only when no
    // process with that id is listed.
    const ResultSet staging = connection.query(
        "select s.schema_name from information_schema.schemata s where s.schema_name like '" + prefix +
        "%' and substring(s.schema_name," + std::to_string(prefix.size() + 1) +
        ") not in (select cast(id as char) from information_schema.processlist)");
    for (const Row& row : staging.rows()) connection.execute("drop database if exists " + quoteIdentifier(row[0].asString()));
}

TableSwap::TableSwap(Connection& connection, std::string database, std::string table)
    : connection_(connection), database_(std::move(database)), table_(std::move(table)) {
    saved_ = connection_.currentDatabase();
    const std::string prefix = stagingPrefix(connection_);
    dropAbandonedStaging(connection_, prefix);
    // A previous session with the same id may have left this very name, so it is dropped before
    // being created.
    staging_ = prefix + connection_.scalar("select connection_id()").asString();
    connection_.execute("drop database if exists " + quoteIdentifier(staging_));
    connection_.execute("create database " + quoteIdentifier(staging_) + " character set=utf8");
    try {
        // A throwing constructor never reaches the destructor, so the staging database is dropped
        // here by hand before the error is passed on.
        connection_.selectDatabase(staging_);
    } catch (const DbError&) {
        dropStaging();
        throw;
    }
}

TableSwap::~TableSwap() {
    dropStaging();
    // Empty when no database was current before; there is nothing to return to then.
    if (saved_.empty()) return;
    try {
        connection_.selectDatabase(saved_);
    } catch (const DbError&) {
        // The connection is broken; its next use reports it.
    }
}

void TableSwap::dropStaging() noexcept {
    try {
        connection_.execute("drop database if exists " + quoteIdentifier(staging_));
    } catch (const DbError&) {
        // Left behind; the next swap on this server drops it once this session has ended.
    }
}

std::string TableSwap::stagingTable() const { return quoteIdentifier(staging_) + "." + quoteIdentifier(table_); }

std::string TableSwap::liveTable() const { return quoteIdentifier(database_) + "." + quoteIdentifier(table_); }

void TableSwap::createLikeLive() { connection_.execute("create table " + stagingTable() + " like " + liveTable()); }

unsigned long long TableSwap::execute(std::string_view statement) { return connection_.execute(statement); }

// A dump may leave LOCK TABLES in force, so the locks are released before the checks and the
// rename touch other tables.
unsigned long long TableSwap::swap(const std::vector<std::string>& companions) {
    connection_.execute("unlock tables");
    std::vector<std::string> tables{table_};
    tables.insert(tables.end(), companions.begin(), companions.end());
    std::string renames;
    for (const std::string& table : tables) {
        const ResultSet fresh = connection_.query(columnsQuery(connection_, staging_, table));
        if (fresh.empty()) throw DbError("Nova tabela " + table + " nije napravljena");
        const ResultSet live = connection_.query(columnsQuery(connection_, database_, table));
        // A missing live table (empty result) accepts any columns and adds no move-out rename.
        if (!live.empty() && !sameColumns(live, fresh))
            throw DbError("Nova tabela " + table + " nema kolone postojeće tabele.\nPostojeće: " +
                          describeColumns(live) + "\nNove: " + describeColumns(fresh));
        const std::string staged = quoteIdentifier(staging_) + "." + quoteIdentifier(table);
        const std::string inPlace = quoteIdentifier(database_) + "." + quoteIdentifier(table);
        if (!renames.empty()) renames += ", ";
        // For "konto" with a live table this adds "`db`.`konto` to `stg`.`konto__stara`,
        // `stg`.`konto` to `db`.`konto`". The old table lands in the staging database, so the
        // destructor drops it.
        if (!live.empty()) renames += inPlace + " to " + quoteIdentifier(staging_) + "." + quoteIdentifier(table + "__stara") + ", ";
        renames += staged + " to " + inPlace;
    }
    // Counted before the rename, because afterwards stagingTable() names no table.
    const unsigned long long rows = static_cast<unsigned long long>(
        connection_.scalar("select count(*) from " + stagingTable()).asInt());
    connection_.execute("rename table " + renames);
    return rows;
}

TableSwapResult replaceTableFromScript(Connection& connection, const std::string& database, const std::string& table,
                                       std::istream& script) {
    TableSwapResult result;
    std::string current;
    try {
        // Read before the swap starts, so a failure here also leaves the staging database
        // uncreated.
        const unsigned long long packet =
            static_cast<unsigned long long>(connection.scalar("select @@max_allowed_packet").asInt());
        TableSwap swap(connection, database, table);
        SingleStatements single(connection);
        // Declared after swap, so it is destroyed first: the session settings a dump changed are
        // reset before the staging database is dropped, on success and on error alike.
        struct Reset {
            Connection& connection;
            ~Reset() { resetSessionSettings(connection); }
        } reset{connection};
        // current keeps the statement being sent, so that a server error naming no statement is
        // still reported with it.
        ScriptSplitter splitter([&](std::string statement) {
            current = std::move(statement);
            // The server would drop the connection; say so instead.
            if (current.size() + 1024 > packet)
                throw DbError("Naredba je duža od najveće koju server prima (max_allowed_packet = " +
                              std::to_string(packet) + " bajta)");
            swap.execute(current);
        });
        feedScript(splitter, script);
        // Cleared so that a failure inside swap() is not reported against the script's last
        // statement.
        current.clear();
        result.rows = swap.swap();
        result.replaced = true;
    } catch (const DbError& error) {
        result.error = error.serverMessage();
        result.statement = statementExcerpt(error.statement().empty() ? current : error.statement());
    }
    return result;
}

}  // namespace tarvo::db
