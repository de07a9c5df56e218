#include "lifecycle/archive/archive_restore.h"

#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"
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
    try {
        db::ConnectionParams params = catalogue.connectionParams();
        params.database = outcome.database;
        db::Connection connection(params);
        db::restoreDump(connection, in);
        outcome.ok = true;
        outcome.message = "Podaci su uspješno raspakovani!";
    } catch (const db::DbError& e) {
        outcome.message = std::string("GREŠKA! ") + e.what();
    }
    return outcome;
}

}  // namespace tarvo
