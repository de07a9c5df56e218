/*
 * Runs kreirajBazuPodataka against a live server. It must create the pr and fin databases with
 * their tables, log each statement and end with the success line, and a second run must change
 * nothing. A name containing a statement separator must throw before anything is logged. Dropped
 * removes the created databases when a test ends, including when an assertion returns early.
 */
#include "lifecycle/structure/company_year_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/db/connection.h"
#include "test_server.h"

namespace tarvo::lifecycle {
namespace {

// Drops the databases the run under test creates.
struct Dropped {
    std::vector<std::string> names;
    // Opens a connection of its own, so cleanup does not depend on the connections the test used.
    ~Dropped() {
        db::Connection c = test::connect();
        for (const std::string& name : names) c.execute("drop database if exists `" + name + "`");
    }
};

std::vector<std::string> tablesOf(db::Connection& c, const std::string& database) {
    std::vector<std::string> tables;
    const db::ResultSet rows = c.query("select table_name from information_schema.tables where table_schema='" +
                                       database + "' order by table_name");
    for (const db::Row& row : rows.rows()) tables.push_back(row[0].asString());
    return tables;
}

TEST(CreateCompanyYearTables, CreatesThePrAndFinTablesAndASecondRunChangesNothing) {
    const std::string dbPr = test::uniqueName("kpr"), dbFin = test::uniqueName("kfin");
    // Declared before the run, so its destructor drops both databases even when a later ASSERT
    // ends the test.
    Dropped dropped{{dbPr, dbFin}};
    db::Connection pr = test::connect(), fin = test::connect();
    std::vector<std::string> log;
    kreirajBazuPodataka(pr, fin, dbPr, dbFin, [&log](const std::string& line) { log.push_back(line); });
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "create database if not exists " + dbFin + " character set=utf8;");
    EXPECT_EQ(log.back(), kKreiranjeUspjesno);

    EXPECT_EQ(tablesOf(pr, dbPr), (std::vector<std::string>{"defiz", "izvjestaj", "parametar", "partner"}));
    const std::vector<std::string> finTables = tablesOf(pr, dbFin);
    for (const char* table : {"konto", "vrstanal", "nalog", "konnal"})
        EXPECT_NE(std::find(finTables.begin(), finTables.end(), table), finTables.end()) << table;
    // partner belongs to the pr database only.
    EXPECT_EQ(std::find(finTables.begin(), finTables.end(), "partner"), finTables.end());
    EXPECT_EQ(std::stoll(fin.scalar("select count(*) from " + dbFin + ".konto").asString()), 0) << "no default rows";

    // A row added between the two runs must survive the second one, so tables are neither
    // recreated nor refilled.
    fin.execute("insert into " + dbFin + ".konto(id, naziv) values ('100', 'Blagajna')");
    log.clear();
    kreirajBazuPodataka(pr, fin, dbPr, dbFin, [&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(log.back(), kKreiranjeUspjesno);
    EXPECT_EQ(tablesOf(pr, dbFin), finTables);
    EXPECT_EQ(std::stoll(fin.scalar("select count(*) from " + dbFin + ".konto").asString()), 1);
}

TEST(CreateCompanyYearTables, AnInvalidNameStopsBeforeAnyStatement) {
    db::Connection pr = test::connect(), fin = test::connect();
    std::vector<std::string> log;
    // The ";" in the fin name must throw before any line reaches the log.
    EXPECT_ANY_THROW(kreirajBazuPodataka(pr, fin, "pr", "fin; drop database x",
                                         [&log](const std::string& line) { log.push_back(line); }));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tarvo::lifecycle
