#include "lifecycle/archive/archive_restore.h"

#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/catalogue/identifiers.h"
#include "util/sqltext.h"
#include "util/strings.h"

namespace tarvo {

std::string archiveListQuery(const std::string& ex, const ArchiveFilter& filter) {
    std::vector<std::string> conditions;
    if (filter.vrsta == "sigurnosna" || filter.vrsta == "trajna") conditions.push_back("status=\"" + filter.vrsta + "\"");
    if (filter.godina != "sve" && looksLikeNumber(filter.godina))
        conditions.push_back("godina=" + std::to_string(std::stoll(filter.godina)));
    if (filter.fid != "svi" && looksLikeNumber(filter.fid))
        conditions.push_back("fid=" + std::to_string(std::stoll(filter.fid)));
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

    db::Connection restoring(catalogue.connectionParams());
    archive.ensureExist(restoring);
    db::restoreDump(restoring, in);

    TFirma firma(static_cast<int>(row.at(0, "fid").asInt()), row.at(0, "naziv").asString(),
                 static_cast<int>(row.at(0, "godina").asInt()));
    firma.arhivski = true;
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
        firma.db(role) = archive.of(role);
        firma.host(role) = catalogue.connectionParams().host;
    }
    catalogue.uGlobPar("idZadnjeRaspakovaneArhive", std::to_string(archiveId));
    return firma;
}

std::optional<DbRole> batchDumpRole(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.find("fin_") != std::string::npos) return DbRole::Fin;
    if (name.find("pr_") != std::string::npos) return DbRole::Pr;
    if (name.find("mat_") != std::string::npos) return DbRole::Mat;
    if (name.find("op_") != std::string::npos) return DbRole::Op;
    return std::nullopt;
}

namespace {

std::string quotedName(const std::string& name) { return "`" + name + "`"; }

// Moves every table of `staging` into `live` with one RENAME TABLE, the tables they replace into `trash`:
// the server renames all or none.
void swapTablesIn(db::Connection& c, const std::string& staging, const std::string& live, const std::string& trash) {
    const db::ResultSet restored = c.query(
        "select table_name from information_schema.tables where table_schema=" + sqlQuoted(staging) +
        " and table_type='BASE TABLE' order by table_name");
    const db::ResultSet existing = c.query("select table_name from information_schema.tables where table_schema=" +
                                           sqlQuoted(live));
    std::vector<std::string> renames;
    for (const db::Row& row : restored.rows()) {
        const std::string table = quotedName(row[0].asString());
        for (const db::Row& old : existing.rows())
            if (old[0].asString() == row[0].asString())
                renames.push_back(quotedName(live) + "." + table + " to " + quotedName(trash) + "." + table);
        renames.push_back(quotedName(staging) + "." + table + " to " + quotedName(live) + "." + table);
    }
    if (renames.empty()) return;
    std::string sql = "rename table ";
    for (size_t i = 0; i < renames.size(); ++i) sql += (i ? ", " : "") + renames[i];
    c.execute(sql);
}

}  // namespace

RestoreOutcome dearhiviraj(TDM_firma& catalogue, const TFirma& firma, const std::filesystem::path& file) {
    RestoreOutcome outcome;
    const auto role = batchDumpRole(file);
    if (!role) {
        outcome.message = "Nije prepoznat modul u kojem je pravljena arhiva!!!";
        return outcome;
    }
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
    // The dump is loaded into a database of its own and its tables swapped in at once, so a dump that
    // stops half-way leaves the company's database as it was.
    const std::string staging = "tarvo_povrat_" + outcome.database;
    const std::string trash = "tarvo_staro_" + outcome.database;
    std::optional<db::Connection> admin;
    try {
        requireDatabaseName(staging);
        admin.emplace(catalogue.connectionParams());
        for (const std::string& name : {staging, trash}) admin->execute("drop database if exists " + quotedName(name));
        admin->execute("create database " + quotedName(staging) + " character set utf8");
        admin->execute("create database " + quotedName(trash) + " character set utf8");
        db::ConnectionParams params = catalogue.connectionParams();
        params.database = staging;
        {
            db::Connection connection(params);
            db::restoreDump(connection, in);
        }
        swapTablesIn(*admin, staging, outcome.database, trash);
        outcome.ok = true;
        outcome.message = "Podaci su uspješno raspakovani!";
    } catch (const std::exception& e) {
        outcome.message = std::string("GREŠKA! ") + e.what();
    }
    if (admin) {
        for (const std::string& name : {staging, trash}) {
            try {
                admin->execute("drop database if exists " + quotedName(name));
            } catch (const db::DbError&) {
                // Left for the next restore, which drops it first.
            }
        }
    }
    return outcome;
}

}  // namespace tarvo
