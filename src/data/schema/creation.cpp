/*
 * Creates the working copy, the catalogue and the databases the catalogue registers, adding each
 * table's own indexes and, for empty tables, their default rows. Most failures become lines of a
 * CreationReport and the run goes on. enterDatabase both creates a database and makes it current,
 * so the unqualified statements of createTable that follow land in it. createDatabaseWithTables
 * restores the previous current database when it returns. createCataloguedDatabases reads the baza
 * rows and every stored organisation type before it creates anything.
 */
#include "data/schema/creation.h"

#include <map>
#include <utility>

#include "data/catalogue/identifiers.h"
#include "data/catalogue/roles.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/bank_statement_tables.h"
#include "data/schema/default_rows.h"
#include "data/schema/own_indexes.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"
#include "util/event_log.h"

namespace tarvo {
namespace {

// The statement and addOwnIndexes, given an empty database name, both act on the current database.
// A failure of either leaves one report line and false, which keeps callers from loading default
// rows into a table that may not exist.
bool createTable(db::Connection& connection, const std::string& database, std::string_view table,
                 std::string_view sql, CreationReport& report) {
    try {
        connection.execute(sql);
        addOwnIndexes(connection, {}, table);
        return true;
    } catch (const db::DbError& error) {
        report.failures.push_back("Tabela " + std::string(table) + " u bazi " + database +
                                  " nije kreirana: " + error.serverMessage());
        return false;
    }
}

// Takes the statement by name from tableDefinition for the role table sets. Bank-statement tables
// pass their own statement instead, because their `izvod` is not the one tableDefinition holds.
bool createTable(db::Connection& connection, const std::string& database, std::string_view table,
                 CreationReport& report) {
    return createTable(connection, database, table, tableDefinition(table), report);
}

void loadDefaultRows(db::Connection& connection, const std::string& database, const std::string& table,
                     std::string_view orgTip, CreationReport& report) {
    // Only Failed is reported: HasRows, and NoFile when no file is shipped, are ordinary outcomes.
    const DefaultRowsResult result = akoTrebaDodajDefaultZapise(connection, table, orgTip);
    if (result.outcome == DefaultRowsResult::Failed)
        report.failures.push_back("Početni zapisi tabele " + table + " u bazi " + database +
                                  " nisu učitani: " + result.error);
}

// Creates the database and makes it current; false (with the failure noted) when that is not possible.
bool enterDatabase(db::Connection& connection, const std::string& database, CreationReport& report) {
    // The name is pasted unquoted into the create statement, so it is checked before anything is
    // run.
    if (!isValidDatabaseName(database)) {
        report.failures.push_back("Neispravan naziv baze podataka: \"" + database + "\"");
        return false;
    }
    try {
        connection.execute("create database if not exists " + database + " character set=utf8;");
        // Making the new database current is what lets createTable's unqualified statements land
        // in it.
        connection.selectDatabase(database);
        return true;
    } catch (const db::DbError& error) {
        report.failures.push_back("Baza " + database + " nije kreirana: " + error.serverMessage());
        return false;
    }
}

// One catalogue row: the database name, the `vbaze` role name of its `vbid`, the company id and
// the year.
struct CataloguedDatabase {
    std::string naziv;
    std::string roleName;
    int fid;
    int godina;
};

// The organisation type each company year already stores in its pr database, read before anything of
// the run is created: a new pr database gets the default parameters, whose type is only a placeholder.
std::map<std::pair<int, int>, std::string> storedOrganisationTypes(db::Connection& connection,
                                                                   const std::vector<CataloguedDatabase>& rows) {
    std::map<std::pair<int, int>, std::string> types;
    for (const CataloguedDatabase& row : rows) {
        // Only a pr database holds the `parametar` read here. An invalid name is skipped because
        // it would be pasted into the query.
        if (roleOfName(row.roleName) != DbRole::Pr || !isValidDatabaseName(row.naziv)) continue;
        try {
            const db::ResultSet value =
                connection.query("select value from " + row.naziv + ".parametar where id=\"OrganizacioniTip\"");
            // An empty value is left out of the map, so the caller falls back to orgTipForNew. For
            // example, a stored "Preduzece" is lower-cased by organisationTypeOf and kept as
            // "PRED".
            if (!value.empty() && !value.at(0, 0).asString().empty())
                types[{row.fid, row.godina}] = organisationTypeOf(value.at(0, 0).asString());
        } catch (const db::DbError&) {
            // A database or parameter table that does not exist yet: a new company year.
        }
    }
    return types;
}

}  // namespace

// With two failures the text is the heading, a blank line, "Nije uspjelo (2):" and each failure on
// a line of its own.
std::string CreationReport::message() const {
    std::string text = "Kreiranje baza i tabela završeno!";
    if (failures.empty()) return text;
    text += "\n\nNije uspjelo (" + std::to_string(failures.size()) + "):";
    for (const std::string& failure : failures) text += "\n" + failure;
    return text;
}

void createDatabaseWithTables(db::Connection& connection, const std::string& database, std::string_view roleName,
                              const std::optional<std::string>& defaultRowsOrgTip, CreationReport& report) {
    // The scope restores the current database on every return, including the early one when the
    // database cannot be entered.
    db::DatabaseScope restore(connection);
    if (!enterDatabase(connection, database, report)) return;
    for (const TableSetEntry& entry : tablesOfRole(roleName)) {
        // Default rows follow only a table this call created or found, and only when a type is
        // given.
        if (createTable(connection, database, entry.name, report) && defaultRowsOrgTip)
            loadDefaultRows(connection, database, std::string(entry.name), *defaultRowsOrgTip, report);
    }
}

CreationReport createCataloguedDatabases(db::Connection& connection, const CatalogueNames& names,
                                         const BazaFilter& filter, std::string_view orgTipForNew) {
    CreationReport report;
    const std::string& ex = requireDatabaseName(names.ex);
    std::string sql = "select b.naziv, v.naziv, b.fid, b.godina from " + ex + ".baza b left join " + ex +
                      ".vbaze v on v.id=b.vbid where true";
    // A filter field left empty adds no condition; "where true" lets each present one be appended
    // with "and".
    if (filter.fid) sql += " and b.fid=" + std::to_string(*filter.fid);
    if (filter.godina) sql += " and b.godina=" + std::to_string(*filter.godina);
    sql += " order by b.id";

    std::vector<CataloguedDatabase> rows;
    const db::ResultSet registered = connection.query(sql);
    for (const db::Row& row : registered.rows())
        rows.push_back({row[0].asString(), row[1].asString(), static_cast<int>(row[2].asInt()),
                        static_cast<int>(row[3].asInt())});
    // Types are read for every row before the loop. Creating a new pr database loads default
    // parameters, and its placeholder type would otherwise be read back for the company year.
    const auto storedTypes = storedOrganisationTypes(connection, rows);

    for (const CataloguedDatabase& row : rows) {
        const auto stored = storedTypes.find({row.fid, row.godina});
        // The key is company and year, so every role's database of one company year gets the same
        // type. For example, a year whose pr database stores "udruzenje" uses "UDR"; a year with
        // nothing stored uses orgTipForNew.
        const std::string orgTip = stored != storedTypes.end() ? stored->second : std::string(orgTipForNew);
        // orgTip is always set here, so every catalogued database gets default rows for its empty
        // tables.
        createDatabaseWithTables(connection, row.naziv, row.roleName, orgTip, report);
    }
    return report;
}

void prepareWorkingCopy(db::Connection& connection, const std::string& work) {
    const std::string& database = requireDatabaseName(work);
    // "if not exists" on each column makes the call repeatable: columns already present are left
    // as they are.
    connection.execute("alter table " + database + ".nalog add column if not exists " + kWorkingOwnerColumn +
                       " varchar(64) not null default '', add column if not exists " + kWorkingNewColumn +
                       " tinyint(1) not null default 0, add column if not exists " + kWorkingAutomaticColumn +
                       " tinyint(1) not null default 0");
    connection.execute("create table if not exists " + database + "." + kVoucherIdCounter +
                       " (id tinyint not null primary key, zadnji bigint not null) engine=InnoDB");
    // insert ignore keeps an existing counter row, so a rerun never sets the last given id back to
    // 0.
    connection.execute("insert ignore into " + database + "." + kVoucherIdCounter + " (id, zadnji) values (1, 0)");
}

namespace {

// One database per company, year and role: two runs opening the same year at once can no longer both
// register theirs. A catalogue that holds such twins already keeps them (the lowest id is the one read);
// they go to the log instead of a key.
void addCatalogueUniqueKey(db::Connection& connection, const std::string& ex) {
    try {
        connection.execute("alter table " + ex + ".baza add unique key if not exists tarvo_firma_godina_uloga "
                           "(fid, godina, vbid)");
    } catch (const db::DbError& error) {
        // Only a duplicate-key error, raised when twins already exist, is handled here; the key is
        // then not added. Any other error goes up to createCatalogue, which reports it.
        if (error.code() != db::kDuplicateKeyError) throw;
        std::string twins = "Katalog " + ex + " ima više baza iste firme, godine i uloge (čita se ona s najmanjim id):";
        // For each set of twins, lists "id naziv" pairs in id order, so the row that is read
        // (lowest id) comes first.
        const db::ResultSet rows = connection.query(
            "select fid, godina, vbid, group_concat(concat(id, ' ', naziv) order by id separator ', ') from " + ex +
            ".baza group by fid, godina, vbid having count(*) > 1 order by fid, godina, vbid");
        for (const db::Row& row : rows.rows())
            twins += "\nfirma " + row[0].asString() + ", godina " + row[1].asString() + ", uloga " +
                     row[2].asString() + ": " + row[3].asString();
        logEvent(twins);
    }
}

}  // namespace

CreationReport createCatalogue(db::Connection& connection, const CatalogueNames& names) {
    CreationReport report;
    const std::string& ex = requireDatabaseName(names.ex);
    const std::string& work = requireDatabaseName(names.work);
    // If the working database cannot be entered, its tables and preparation are skipped, but the
    // catalogue is still created.
    if (enterDatabase(connection, work, report)) {
        createTable(connection, work, "nalog", report);
        createTable(connection, work, "konnal", report);
        // Runs after `nalog` is created because it alters that table; if the create failed, this
        // failure is reported as well.
        try {
            prepareWorkingCopy(connection, work);
        } catch (const db::DbError& error) {
            report.failures.push_back("Tabela " + work + ".nalog: " + error.serverMessage());
        }
    }
    // Without the catalogue database nothing else here can be created, so the report is returned
    // as it stands.
    if (!enterDatabase(connection, ex, report)) return report;
    for (const TableSetEntry& entry : catalogueTableSet()) createTable(connection, ex, entry.name, report);
    for (const TableDefinition& bank : bankStatementTableDefinitions())
        createTable(connection, ex, bank.name, bank.sql, report);
    // For `vbaze` the file name does not depend on the type, so "PRED" only completes the call.
    loadDefaultRows(connection, ex, "vbaze", "PRED", report);
    try {
        // Comes after the tables are created because it alters `baza`.
        addCatalogueUniqueKey(connection, ex);
    } catch (const db::DbError& error) {
        report.failures.push_back("Tabela baza u bazi " + ex + ": " + error.serverMessage());
    }
    try {
        // The unqualified name resolves in the catalogue, which enterDatabase made current. A
        // missing file ends as NoFile, which loadDefaultRows does not report, so an empty `vbaze`
        // is reported here with the file's name.
        if (connection.query("select 1 from vbaze limit 1").empty())
            report.failures.push_back("Tabela vbaze u bazi " + ex + " nema uloga baza podataka (datoteka " +
                                      defaultRowsFileName("vbaze", "PRED") + " nije nađena)");
    } catch (const db::DbError& error) {
        report.failures.push_back("Tabela vbaze u bazi " + ex + " nije dostupna: " + error.serverMessage());
    }
    return report;
}

}  // namespace tarvo
