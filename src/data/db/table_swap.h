#pragma once
// Replacing a table's whole content so that a failure or a kill at any moment leaves either the old table or
// the new one, whole: the new content is built in a staging database on the same server, checked, and put in
// place by one RENAME TABLE that also moves the old table out. Until that statement the live table is
// never touched.
//
// Typical use:
//     TableSwap swap(connection, "finansije_1_2024", "konto");
//     swap.createLikeLive();                       // or run a dump's own DROP/CREATE
//     swap.execute("insert into konto select * from arhiva.konto");
//     unsigned long long rows = swap.swap();
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

class Connection;

// The staging databases of the sessions of the connection's server are named this prefix and the session id.
// On a cluster every node sees every database but only its own sessions, so the server is part of the name.
std::string stagingPrefix(Connection& connection, std::string_view base = "tarvo_zamjena_");
// Drops the databases named `prefix` and the id of a session that has ended (left by a kill).
void dropAbandonedStaging(Connection& connection, const std::string& prefix);

class TableSwap {
public:
    // Creates an empty staging database on the connection's server and makes it the connection's current
    // database, so that unqualified statements land there. Staging databases left behind by sessions that
    // ended (a kill) are dropped first. Throws DbError.
    TableSwap(Connection& connection, std::string database, std::string table);
    // Drops the staging database (the unfinished new table, or the old one after the swap) and restores the
    // connection's current database.
    ~TableSwap();
    TableSwap(const TableSwap&) = delete;
    TableSwap& operator=(const TableSwap&) = delete;

    const std::string& stagingDatabase() const { return staging_; }
    // The staging table, quoted and qualified, for statements that name other databases too.
    std::string stagingTable() const;
    // The live table, quoted and qualified.
    std::string liveTable() const;

    // An empty staging table with the live table's definition.
    void createLikeLive();
    // One statement in the staging database; its affected rows. Throws DbError.
    unsigned long long execute(std::string_view statement);

    // Checks that the staging table exists and has exactly the live table's columns (names and types; any
    // columns when there is no live table), then replaces the live table with it in one step. Returns the
    // rows of the new table. Throws DbError naming the failed check; the live table is then unchanged.
    // `companions`: further tables of the same database built in the staging database too (vouchers with
    // their lines), checked alike and replaced in the same step, so that all or none change.
    unsigned long long swap(const std::vector<std::string>& companions = {});

private:
    void dropStaging() noexcept;

    Connection& connection_;
    std::string database_;
    std::string table_;
    std::string saved_;    // the connection's current database before
    std::string staging_;
};

// What became of a replacement from a script.
struct TableSwapResult {
    bool replaced = false;
    unsigned long long rows = 0;  // rows of the new table
    std::string error;            // the server's message, or the check that failed
    std::string statement;        // the failing statement, cut to a readable length
};

// Runs a script that rebuilds `table` (a dump of it: DROP, CREATE, INSERTs with unqualified names) into a
// staging database and swaps the result in. Never throws DbError: a failure is described in the result and
// leaves the live table as it was. Statements longer than the server accepts are refused before they are
// sent, so the connection stays usable.
TableSwapResult replaceTableFromScript(Connection& connection, const std::string& database, const std::string& table,
                                       std::istream& script);

}  // namespace tarvo::db
