/*
 * Prepares the server at start and registers company years without asking the user anything.
 * prepareServer runs createCatalogue first and, only if that succeeds, removes half-made
 * companies, turning a DbError into a report line instead of letting it escape.
 * registerCompanyYear upserts the company row and makes sure each role in vbaze has a database
 * name for the year, registering it where missing. It then lets createCataloguedDatabases build
 * what is missing and writes the organisation type into the pr database only when that database is
 * new.
 */
#include "data/catalogue/server_setup.h"

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/catalogue/unfinished_company.h"
#include "data/db/error.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {

CreationReport prepareServer(TDM_firma& catalogue) {
    CreationReport report = createCatalogue(catalogue.MyConnection1(), catalogue.names());
    // Cleanup is skipped when the catalogue could not be made, since the marks table it reads
    // lives in `ex`.
    if (!report.ok()) return report;
    try {
        for (std::string& failure : removeUnfinishedCompanies(catalogue.MyConnection1(), catalogue.connectionParams(),
                                                              catalogue.names().ex))
            report.failures.push_back(std::move(failure));
    } catch (const db::DbError& error) {
        report.failures.push_back(error.what());
    }
    return report;
}

CreationReport registerCompanyYear(TDM_firma& catalogue, int fid, const std::string& naziv, int godina,
                                   const std::string& orgTip, const std::string& status) {
    CreationReport report;
    db::Connection& connection = catalogue.MyConnection1();
    const std::string& ex = catalogue.names().ex;
    const std::string suffix = "_" + std::to_string(fid) + "_" + std::to_string(godina);
    // The suffix is built before the check so the failure line can name the pair; for example, fid
    // 0 in 2024 reports "_0_2024".
    if (fid <= 0 || godina < 1000 || godina > 9999) {
        report.failures.push_back("Neispravna firma ili godina: " + suffix);
        return report;
    }
    // On a duplicate id, only tgodina changes, and it only moves up: a stored 2025 with godina
    // 2024 stays 2025, and a null tgodina becomes godina.
    connection.execute("insert into " + ex + ".firma(id,naziv,tgodina) values(" + std::to_string(fid) + "," +
                       sqlQuoted(naziv) + "," + std::to_string(godina) + ") on duplicate key update tgodina=" +
                       "greatest(ifnull(tgodina,0)," + std::to_string(godina) + ")");

    std::string prDatabase;
    const db::ResultSet roles = connection.query("select id, naziv from " + ex + ".vbaze order by id");
    for (const db::Row& role : roles.rows()) {
        const int vbid = static_cast<int>(role[0].asInt());
        const db::ResultSet registered =
            connection.query("select naziv from " + ex + ".baza where fid=" + std::to_string(fid) + " and vbid=" +
                             std::to_string(vbid) + " and godina=" + std::to_string(godina) + " order by id");
        // An existing registration (its first row by id) wins; otherwise the name is derived, so
        // role " PR " with fid 3 and year 2024 gives "pr_3_2024".
        std::string name = registered.empty() ? utf8Lower(trimmed(role[1].asString())) + suffix
                                              : registered.at(0, 0).asString();
        // Only a derived name is checked; a registered name is used as stored.
        if (registered.empty() && !isValidCataloguedName(name)) {
            report.failures.push_back("Neispravan naziv baze podataka: \"" + name + "\"");
            continue;
        }
        // uBaze runs only for unregistered roles, so a repeated call registers nothing twice.
        if (registered.empty() && !catalogue.uBaze(fid, vbid, status, name, godina)) {
            report.failures.push_back("Baza " + name + " nije registrovana");
            continue;
        }
        // A role whose name was refused or not registered never reaches this point, so prDatabase
        // can stay empty.
        if (vbid == 1) prDatabase = name;
    }

    // Existence is tested before creation so that newPr reflects the state before this call; an
    // empty or invalid name gives false.
    const bool newPr = isValidDatabaseName(prDatabase) && !databaseExists(connection, prDatabase);
    CreationReport created = createCataloguedDatabases(connection, catalogue.names(), {fid, godina}, orgTip);
    // Creation failures are appended; they do not stop the OrganizacioniTip step.
    report.failures.insert(report.failures.end(), created.failures.begin(), created.failures.end());
    // An existing pr database keeps the OrganizacioniTip it already has.
    if (newPr) {
        try {
            catalogue.distributer().writeIntoDatabase(prDatabase, "OrganizacioniTip", organizacioniTipOf(orgTip));
        } catch (const db::DbError& error) {
            report.failures.push_back("Parametar OrganizacioniTip u bazi " + prDatabase +
                                      " nije upisan: " + error.serverMessage());
        }
    }
    return report;
}

}  // namespace tarvo
