/*
 * Records which company id and year is being made in a marks table in the catalogue, and clears
 * away what a run left behind when it died before registering. markUnfinishedCompany writes the
 * row, the registering transaction deletes it with unfinishedCompanyDoneSql, and
 * removeUnfinishedCompanies walks the rows left over. For each row it takes the company's lease
 * and lets dropUnfinishedCompany remove the derived databases, unless firma already holds the
 * company.
 */
#include "data/catalogue/unfinished_company.h"

#include <optional>

#include "data/catalogue/company_lease.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

constexpr const char* kMarks = "tarvo_nova_firma";

// The table is created on demand, so marking and scanning work on a fresh catalogue; with fid as
// primary key a company has at most one mark.
std::string marksTable(db::Connection& connection, const std::string& ex) {
    const std::string table = requireDatabaseName(ex) + "." + kMarks;
    connection.execute("create table if not exists " + table +
                       " (fid int not null primary key, godina int not null) engine=InnoDB");
    return table;
}

}  // namespace

std::vector<RoleDatabase> companyDatabases(db::Connection& connection, const std::string& ex, int fid, int godina) {
    const std::string suffix = "_" + std::to_string(fid) + "_" + std::to_string(godina);
    std::vector<RoleDatabase> databases;
    const db::ResultSet roles = connection.query("select id,naziv from " + requireDatabaseName(ex) + ".vbaze order by id");
    for (const db::Row& row : roles.rows()) {
        const std::string role = trimmed(row[1].asString());
        // The derivation matches the one registerCompanyYear uses for unregistered roles: the
        // trimmed role, lower-cased, plus "_fid_year".
        databases.push_back({static_cast<int>(row[0].asInt()), role, utf8Lower(role) + suffix});
    }
    return databases;
}

void markUnfinishedCompany(db::Connection& connection, const std::string& ex, int fid, int godina) {
    // `replace into` overwrites an earlier mark for the same fid, so only the latest year is kept.
    db::runStatement(connection, "replace into " + marksTable(connection, ex) + " values (" + std::to_string(fid) +
                                     "," + std::to_string(godina) + ")");
}

std::string unfinishedCompanyDoneSql(const std::string& ex, int fid) {
    // The delete matches on fid alone, the table's key, and does not create the table.
    return "delete from " + requireDatabaseName(ex) + "." + kMarks + " where fid=" + std::to_string(fid);
}

void dropUnfinishedCompany(db::Connection& connection, const std::string& ex, int fid, int godina) {
    // A company already in firma has databases in use, so only its mark is removed.
    const bool registered =
        connection.scalar("select count(*) from " + ex + ".firma where id=" + std::to_string(fid)).asInt() > 0;
    if (!registered)
        for (const RoleDatabase& database : companyDatabases(connection, ex, fid, godina))
            if (isValidDatabaseName(database.name)) connection.execute("drop database if exists " + database.name);
    db::runStatement(connection, unfinishedCompanyDoneSql(ex, fid));
}

std::vector<std::string> removeUnfinishedCompanies(db::Connection& connection, const db::ConnectionParams& server,
                                                   const std::string& ex) {
    std::vector<std::string> failures;
    const db::ResultSet marks = connection.query("select fid, godina from " + marksTable(connection, ex) + " order by fid");
    for (const db::Row& mark : marks.rows()) {
        const int fid = static_cast<int>(mark[0].asInt());
        const int godina = static_cast<int>(mark[1].asInt());
        try {
            // A run that is still making the company holds its lease.
            const std::optional<CompanyLease> lease = CompanyLease::take(server, ex, fid, CompanyWork::NovaFirma);
            if (lease) dropUnfinishedCompany(connection, ex, fid, godina);
        } catch (const db::DbError& error) {
            failures.push_back("Nedovršena firma br. " + std::to_string(fid) + ": " + error.serverMessage());
        }
    }
    return failures;
}

}  // namespace tarvo
