/*
 * Lists and restores archives. archiveListQuery builds the catalogue listing, and otvoriArhivu
 * loads a catalogued archive file into the shared archive databases and returns a company record
 * that points at them. dearhiviraj restores a single-module dump into a company's own database. It
 * takes the module from the file name and the source database from the dump's header, loads the
 * dump into a staging database, checks the columns the program needs and swaps the tables in with
 * one rename. Its staging and trash databases are dropped afterwards.
 */
#include "lifecycle/archive/archive_restore.h"

#include <fstream>
#include <map>
#include <set>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/script_check.h"
#include "data/db/table_swap.h"
#include "data/schema/table_definitions.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {

// Filters apply only to recognised values: vrsta when "sigurnosna" or "trajna", godina and fid
// when numeric. E.g. vrsta "trajna", fid "3" and the others left open give "... where
// status="trajna" and fid=3 order by id desc".
std::string archiveListQuery(const std::string& ex, const ArchiveFilter& filter) {
    std::vector<std::string> conditions;
    if (filter.vrsta == "sigurnosna" || filter.vrsta == "trajna") conditions.push_back("status=\"" + filter.vrsta + "\"");
    if (filter.godina != "sve" && looksLikeNumber(filter.godina))
        conditions.push_back("godina=" + std::to_string(std::stoll(filter.godina)));
    if (filter.fid != "svi" && looksLikeNumber(filter.fid))
        conditions.push_back("fid=" + std::to_string(std::stoll(filter.fid)));
    // The name may match anywhere, with its text escaped.
    if (!filter.naziv.empty()) conditions.push_back("naziv like \"%" + escapeSqlString(filter.naziv) + "%\"");
    std::string sql = "select * from " + ex + ".katalogarhiva";
    for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? " where " : " and ") + conditions[i];
    return sql + " order by id desc";
}

TFirma otvoriArhivu(TDM_firma& catalogue, int archiveId, const ArchiveDatabases& archive) {
    db::Connection& c = catalogue.MyConnection1();
    const std::string ex = catalogue.names().ex;
    const db::ResultSet row = c.query("select * from " + ex + ".katalogarhiva where id=" + std::to_string(archiveId));
    if (row.empty()) throw db::DbError("Arhiva " + std::to_string(archiveId) + " ne postoji u katalogu!");
    const std::string file = row.at(0, "fajl").asString();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw db::DbError("Ne mogu otvoriti fajl arhive " + file);

    // The four archive databases are made to exist before the dump is restored over a separate
    // connection with the catalogue's parameters.
    db::Connection restoring(catalogue.connectionParams());
    archive.ensureExist(restoring);
    db::restoreDump(restoring, in);

    TFirma firma(static_cast<int>(row.at(0, "fid").asInt()), row.at(0, "naziv").asString(),
                 static_cast<int>(row.at(0, "godina").asInt()));
    // The returned company is marked archival, and every role points at the archive database on
    // the catalogue's host rather than at the company's own databases.
    firma.arhivski = true;
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
        firma.db(role) = archive.of(role);
        firma.host(role) = catalogue.connectionParams().host;
    }
    // The catalogue's global parameters record which archive is now unpacked.
    catalogue.uGlobPar("idZadnjeRaspakovaneArhive", std::to_string(archiveId));
    return firma;
}

// Matches anywhere in the file name, checked in the order fin_, pr_, mat_, op_; e.g.
// "pr_fin_1.sql" is taken as Fin.
std::optional<DbRole> batchDumpRole(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.find("fin_") != std::string::npos) return DbRole::Fin;
    if (name.find("pr_") != std::string::npos) return DbRole::Pr;
    if (name.find("mat_") != std::string::npos) return DbRole::Mat;
    if (name.find("op_") != std::string::npos) return DbRole::Op;
    return std::nullopt;
}

std::optional<std::string> dumpedDatabase(const std::filesystem::path& file) {
    // mariadb-dump's head: "-- Host: localhost    Database: finansije_1_2024" among its first comment lines.
    constexpr std::string_view kMarker = "Database: ";
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Only the first ten lines are read, and of those only comment lines starting with "--" are
    // searched.
    for (int i = 0; i < 10 && std::getline(in, line); ++i) {
        if (!line.starts_with("--")) continue;
        const size_t at = line.find(kMarker);
        if (at == std::string::npos) continue;
        const std::string name = trimmed(line.substr(at + kMarker.size()));
        // A marker with nothing after it counts as naming no database.
        if (name.empty()) return std::nullopt;
        return name;
    }
    return std::nullopt;
}

std::optional<int> yearOfCompanyDatabase(TDM_firma& catalogue, int fid, const std::string& database) {
    const db::ResultSet found = catalogue.MyConnection1().query(
        "select godina from " + catalogue.names().ex + ".baza where fid=" + std::to_string(fid) + " and naziv=" +
        sqlQuoted(database));
    // No catalogue row for this company and database name gives nothing.
    if (found.empty()) return std::nullopt;
    return static_cast<int>(found.at(0, 0).asInt());
}

namespace {

// Moves every table of `staging` into `live` with one RENAME TABLE, the tables they replace into `trash`:
// the server renames all or none.
void swapTablesIn(db::Connection& c, const std::string& staging, const std::string& live, const std::string& trash) {
    // Only base tables are moved out of staging.
    const db::ResultSet restored = c.query(
        "select table_name from information_schema.tables where table_schema=" + sqlQuoted(staging) +
        " and table_type='BASE TABLE' order by table_name");
    const db::ResultSet existing = c.query("select table_name from information_schema.tables where table_schema=" +
                                           sqlQuoted(live));
    std::vector<std::string> renames;
    // For each restored table, a live table of the same name is first renamed into trash, then the
    // staging table takes its name. RENAME TABLE applies its pairs left to right, so the name is
    // free by then. Live tables with no restored counterpart are left alone.
    for (const db::Row& row : restored.rows()) {
        const std::string table = db::quoteIdentifier(row[0].asString());
        for (const db::Row& old : existing.rows())
            if (old[0].asString() == row[0].asString())
                renames.push_back(db::quoteIdentifier(live) + "." + table + " to " + db::quoteIdentifier(trash) + "." +
                                  table);
        renames.push_back(db::quoteIdentifier(staging) + "." + table + " to " + db::quoteIdentifier(live) + "." + table);
    }
    // An empty staging database issues no statement.
    if (renames.empty()) return;
    std::string sql = "rename table ";
    for (size_t i = 0; i < renames.size(); ++i) sql += (i ? ", " : "") + renames[i];
    c.execute(sql);
}

// Every table of `staging` the program defines must have the columns the program reads and writes.
void requireDefinedColumns(db::Connection& c, const std::string& staging) {
    const db::ResultSet columns = c.query(
        "select table_name, column_name from information_schema.columns where table_schema=" + sqlQuoted(staging));
    std::map<std::string, std::set<std::string>> present;
    // Column names are lowercased on both sides, so the comparison ignores case.
    for (const db::Row& row : columns.rows()) present[row[0].asString()].insert(utf8Lower(row[1].asString()));
    for (const auto& [table, names] : present) {
        std::string missing;
        for (const std::string& column : definedColumns(table))
            if (!names.contains(utf8Lower(column))) missing += (missing.empty() ? "" : ", ") + column;
        // The first table short of columns stops the restore, naming all of that table's missing
        // columns.
        if (!missing.empty())
            throw db::DbError("Tabela " + table + " u arhivi nema kolone koje program treba: " + missing);
    }
}

}  // namespace

RestoreOutcome dearhiviraj(TDM_firma& catalogue, const TFirma& firma, const std::filesystem::path& file,
                           const std::string& namedTarget) {
    RestoreOutcome outcome;
    const auto role = batchDumpRole(file);
    if (!role) {
        outcome.message = "Nije prepoznat modul u kojem je pravljena arhiva!!!";
        return outcome;
    }
    // The target is the company's database for the module that the file name indicates.
    outcome.database = firma.db(*role);
    if (outcome.database.empty()) {
        outcome.message = "GREŠKA! Firma nema bazu podataka za ovaj modul.";
        return outcome;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        outcome.message = "GREŠKA! Ne mogu otvoriti fajl " + file.string();
        return outcome;
    }
    std::optional<db::Connection> admin;
    std::string staging, trash;
    try {
        // If the admin connection cannot be made, the catch below reports it and, with admin
        // empty, no cleanup runs.
        admin.emplace(catalogue.connectionParams());
        // Whatever the outcome below, what a killed restore left goes now.
        const std::string stagingPrefix = db::stagingPrefix(*admin, "tarvo_povrat_");
        const std::string trashPrefix = db::stagingPrefix(*admin, "tarvo_staro_");
        db::dropAbandonedStaging(*admin, stagingPrefix);
        db::dropAbandonedStaging(*admin, trashPrefix);

        const std::optional<std::string> dumped = dumpedDatabase(file);
        if (!dumped) {
            outcome.message = "GREŠKA! Fajl nije arhiva baze podataka: zaglavlje ne navodi bazu iz koje je napravljen.";
            return outcome;
        }
        // A dump from another database is refused unless the caller named the target database
        // itself.
        if (*dumped != outcome.database && namedTarget != outcome.database) {
            outcome.message = "GREŠKA! Arhiva je napravljena iz baze \"" + *dumped + "\", a raspakivala bi se u bazu \"" +
                              outcome.database + "\". Ako je zaista treba raspakovati u \"" + outcome.database +
                              "\", navedite ime te baze.";
            return outcome;
        }
        // The dump is loaded into a database of its own and its tables swapped in at once, so a dump that is
        // refused or stops half-way leaves the company's database as it was.
        const std::string session = admin->scalar("select connection_id()").asString();
        staging = stagingPrefix + session;
        trash = trashPrefix + session;
        admin->execute("create database " + db::quoteIdentifier(staging) + " character set utf8");
        admin->execute("create database " + db::quoteIdentifier(trash) + " character set utf8");
        // The dump loads with staging as the current database.
        admin->selectDatabase(staging);
        db::DumpCheck check = db::DumpCheck::ofDatabase(outcome.database);
        db::restoreDump(*admin, in, check);
        // The column check runs before the swap, so a dump that lacks columns never replaces live
        // tables.
        requireDefinedColumns(*admin, staging);
        swapTablesIn(*admin, staging, outcome.database, trash);
        outcome.ok = true;
        outcome.message = "Podaci su uspješno raspakovani!";
    } catch (const std::exception& e) {
        // Any failure, including one before staging exists, yields a message saying the data was
        // not changed.
        outcome.message = std::string("GREŠKA! ") + e.what() + "\nPodaci nisu mijenjani.";
    }
    if (admin) {
        // staging and trash stay empty until their names are set, so a failure before that skips
        // them. After a successful swap, trash holds the replaced tables, and dropping it discards
        // them.
        for (const std::string& name : {staging, trash}) {
            if (name.empty()) continue;
            try {
                admin->execute("drop database if exists " + db::quoteIdentifier(name));
            } catch (const db::DbError&) {
                // Left for the next restore, which drops it once this session has ended.
            }
        }
    }
    return outcome;
}

}  // namespace tarvo
