/*
 * Creates a company year's two databases and their tables, logging each statement just before it
 * is sent. Both databases are created over the pr connection. The pr database then gets four fixed
 * tables, and the fin database gets the "fin"-role entries of the "Tarvo" table set.
 */
#include "lifecycle/structure/company_year_tables.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"

namespace tarvo::lifecycle {

void kreirajBazuPodataka(db::Connection& pr, db::Connection& fin, const std::string& dbPr, const std::string& dbFin,
                         const std::function<void(const std::string&)>& log) {
    auto run = [&log](db::Connection& connection, const std::string& statement) {
        log(statement);
        connection.execute(statement);
    };
    // The fin database is created first, then pr's, both through the pr connection.
    for (const std::string* database : {&dbFin, &dbPr})
        run(pr, "create database if not exists " + requireDatabaseName(*database) + " character set=utf8;");
    {
        db::DatabaseScope restore(pr);
        pr.selectDatabase(dbPr);
        // The pr database gets exactly these four tables, each built by tableDefinition from its
        // name.
        for (const char* table : {"partner", "izvjestaj", "defiz", "parametar"}) run(pr, tableDefinition(table));
    }
    db::DatabaseScope restore(fin);
    fin.selectDatabase(dbFin);
    for (const TableSetEntry& entry : tableSet("Tarvo"))
        if (entry.role == "fin") run(fin, tableDefinition(entry.name));
    log("------------------------------------------");
    log(kKreiranjeUspjesno);
}

}  // namespace tarvo::lifecycle
