/*
 * Exercises the company catalogue's data module against a live test server. It connects by host or
 * by a "port_" argument and finds a database name by company (fid), role (vbid) and year. It
 * registers and renames rows only after the user agrees, fills a company's database names and
 * hosts, and lists company years. The registerRow helper writes straight into the catalogue's baza
 * table. The module's messages and questions go to a scripted prompt instead of dialogs, so each
 * test checks them as plain strings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "test_catalogue.h"
#include "data/db/error.h"
#include "data/server/private_server.h"
#include "test_server.h"
#include "util/event_log.h"

using namespace tarvo;

namespace {

// Writes a row with plain SQL and passes by the module's name checks, so names the module would
// refuse, such as "bad;name", can be stored for the lookup to meet; host defaults to localhost
// like the module's own rows.
void registerRow(test::TestCatalogue& catalogue, const std::string& naziv, int vbid, int fid, int godina,
                 const std::string& status, const std::string& host = "localhost") {
    catalogue.connection().execute("insert into " + catalogue.names.ex + ".baza(naziv,vbid,fid,godina,status,host) "
                                   "values('" + naziv + "'," + std::to_string(vbid) + "," + std::to_string(fid) +
                                   "," + std::to_string(godina) + ",'" + status + "','" + host + "')");
}

TEST(Catalogue, ConnectsAndStaysOnTheCatalogue) {
    test::TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    // After connecting, the catalogue database is current on both connections, and no message has
    // been shown.
    EXPECT_EQ(catalogue.connection().currentDatabase(), catalogue.names.ex);
    EXPECT_TRUE(catalogue.prompt.messages.empty());
    ASSERT_TRUE(catalogue.dm.srediKonekciju2());
    EXPECT_EQ(catalogue.dm.MyConnection2().currentDatabase(), catalogue.names.ex);
}

TEST(Catalogue, PortModeReachesTheServerOfThatPort) {
    const unsigned port = test::serverParams().port;
    ScriptedPrompt prompt;
    db::ConnectionParams socketOnly;  // nothing but the host argument says where the server is
    // The port comes only from the "port_N" argument; the test checks that the server reached
    // reports that port and that the module's connection parameters record it.
    TDM_firma dm(prompt, HostArgument::parse("port_" + std::to_string(port)), socketOnly, test::uniqueCatalogueNames());
    ASSERT_TRUE(dm.srediKonekciju()) << (prompt.messages.empty() ? "" : prompt.messages.back());
    EXPECT_EQ(dm.MyConnection1().scalar("select @@port").asInt(), static_cast<long long>(port));
    EXPECT_EQ(dm.connectionParams().port, port);
}

TEST(Catalogue, SaysSoWhenNoServerAnswers) {
    ScriptedPrompt prompt;
    // freePort gives a port nothing listens on: srediKonekciju returns false, leaves the
    // connection closed and shows exactly one message.
    TDM_firma dm(prompt, HostArgument::parse("port_" + std::to_string(server::freePort())));
    EXPECT_FALSE(dm.srediKonekciju());
    EXPECT_FALSE(dm.MyConnection1().isOpen());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Nema potrebne konekcije! Napuštam aplikaciju!");
}

TEST(Catalogue, FindsRegisteredDatabases) {
    test::TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    // A catalogue from before its key of company, year and role may hold twins: the lowest id is read.
    catalogue.connection().execute("alter table " + catalogue.names.ex + ".baza drop key tarvo_firma_godina_uloga");
    registerRow(catalogue, "finansije_7_2021", 2, 7, 2021, "tekuca");
    registerRow(catalogue, "prodaja_7_2021", 1, 7, 2021, "tekuca");
    registerRow(catalogue, "prodaja_7_2021b", 1, 7, 2021, "tekuca");
    registerRow(catalogue, "bad;name", 3, 7, 2021, "tekuca");

    EXPECT_EQ(catalogue.dm.izBaza(7, 2, 2021), "finansije_7_2021");
    EXPECT_TRUE(catalogue.prompt.messages.empty());

    // With two rows the first by id is returned, and one warning names the vbid.
    EXPECT_EQ(catalogue.dm.izBaza(7, 1, 2021), "prodaja_7_2021") << "the lowest id wins";
    ASSERT_EQ(catalogue.prompt.messages.size(), 1u);
    EXPECT_EQ(catalogue.prompt.messages[0], "Ima previše baza podataka za vbid=1");

    catalogue.prompt.messages.clear();
    // A missing role gives an empty name, and the message quotes the exact query, ordered by id.
    EXPECT_EQ(catalogue.dm.izBaza(7, 4, 2021), "");
    ASSERT_EQ(catalogue.prompt.messages.size(), 1u);
    EXPECT_EQ(catalogue.prompt.messages[0], "Nema odgovarajuće baze podataka:upit=select * from " + catalogue.names.ex +
                                                ".baza where fid=7 and vbid=4 and godina=2021 order by id");

    catalogue.prompt.messages.clear();
    // The stored name is checked before it is used, so "bad;name" gives an empty result and one
    // message quoting it.
    EXPECT_EQ(catalogue.dm.izBaza(7, 3, 2021), "") << "a stored name that is not valid never reaches SQL";
    ASSERT_EQ(catalogue.prompt.messages.size(), 1u);
    EXPECT_EQ(catalogue.prompt.messages[0], "Neispravan naziv baze podataka: \"bad;name\"");

    // The next start cannot add the key: the twins stay as they are and go to the log, the start goes on.
    EXPECT_TRUE(prepareServer(catalogue.dm).ok());
    std::ifstream log(eventLogPath());
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Katalog " + catalogue.names.ex + " ima više baza iste firme, godine i uloge"),
              std::string::npos);
    // Each twin group is logged by company, year and role, followed by the names involved.
    EXPECT_NE(logged.find("firma 7, godina 2021, uloga 1: "), std::string::npos);
}

TEST(Catalogue, RegistersAndRenamesOnlyWhenTheUserAgrees) {
    test::TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    const std::string baza = catalogue.names.ex + ".baza";
    auto rows = [&] {
        return catalogue.connection().query("select naziv,vbid,fid,godina,status,host from " + baza + " order by id");
    };

    // A first registration asks nothing and stores the row with host localhost.
    EXPECT_TRUE(catalogue.dm.uBaze(7, 2, "tekuca", "finansije_7_2021", 2021));
    EXPECT_TRUE(catalogue.prompt.questions.empty());
    db::ResultSet stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.rows()[0], (db::Row{"finansije_7_2021", "2", "7", "2021", "tekuca", "localhost"}));

    catalogue.prompt.answers = {false};
    // An existing row for the same company and role triggers the question; a "no" makes uBaze
    // return false and leaves the row untouched.
    EXPECT_FALSE(catalogue.dm.uBaze(7, 2, "stara", "finansije_7_2021", 2021));
    ASSERT_EQ(catalogue.prompt.questions.size(), 1u) << "asked even when the name is the same";
    EXPECT_EQ(catalogue.prompt.questions[0],
              "Želite li ispraviti postojeće nazive baza podataka za ovu firmu?\n"
              "(ako to učinite, možda nećete imati pristup podacima ako ste ih već imali)\n"
              "stari naziv: finansije_7_2021\nnovi naziv: finansije_7_2021");
    EXPECT_EQ(rows().rows(), stored.rows());

    catalogue.prompt.answers = {true};
    // A "yes" updates the existing row in place, both name and status, rather than adding a second
    // row.
    EXPECT_TRUE(catalogue.dm.uBaze(7, 2, "stara", "fin_7_2021", 2021));
    EXPECT_EQ(rows().rows()[0], (db::Row{"fin_7_2021", "2", "7", "2021", "stara", "localhost"}));

    // Each of these is refused before any write: one with quotes and a semicolon, one with a
    // capital letter, one longer than the accepted names; the table keeps its single row.
    for (const std::string bad : {"fin'; drop database ex; --", "Finansije_7_2021", "finansije_7_2021_predugo"}) {
        SCOPED_TRACE(bad);
        catalogue.prompt.messages.clear();
        EXPECT_FALSE(catalogue.dm.uBaze(8, 2, "tekuca", bad, 2021));
        ASSERT_EQ(catalogue.prompt.messages.size(), 1u);
        EXPECT_EQ(catalogue.prompt.messages[0], "Neispravan naziv baze podataka: \"" + bad + "\"");
    }
    EXPECT_EQ(rows().size(), 1u);
}

TEST(Catalogue, FillsACompanyWithTheHostRule) {
    test::TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    registerRow(catalogue, "prodaja_7_2021", 1, 7, 2021, "tekuca");
    registerRow(catalogue, "finansije_7_2021", 2, 7, 2021, "tekuca", "db2.firma.ba");
    registerRow(catalogue, "opl_7_2021", 4, 7, 2021, "tekuca");

    const db::ConnectionParams server = test::serverParams();
    struct Case {
        HostArgument argument;
        const char* prHost;
    };
    // Rows with host localhost take the host the argument names when it is a host, and stay
    // localhost when the argument is a port; any other host is kept as stored.
    const Case cases[] = {
        {HostArgument::parse(server.host), server.host.c_str()},
        {HostArgument::parse("port_" + std::to_string(server.port)), "localhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.text());
        ScriptedPrompt prompt;
        TDM_firma dm(prompt, c.argument, server, catalogue.names);
        ASSERT_TRUE(dm.srediKonekciju());
        TFirma firma(7, "Kelma", 2021);
        dm.GetBazeFirme(firma);
        EXPECT_EQ(firma.db_pr, "prodaja_7_2021");
        EXPECT_EQ(firma.hostPr, c.prHost);
        EXPECT_EQ(firma.db_fin, "finansije_7_2021");
        EXPECT_EQ(firma.hostFin, "db2.firma.ba") << "a host other than localhost is never changed";
        // Role 3 is not registered, so the inventory database and its host stay empty, and one
        // message names vbid=3.
        EXPECT_EQ(firma.db_mat, "");
        EXPECT_EQ(firma.hostMat, "");
        EXPECT_EQ(firma.db_op, "opl_7_2021");
        ASSERT_EQ(prompt.messages.size(), 1u) << "the missing inventory database";
        EXPECT_NE(prompt.messages[0].find("vbid=3"), std::string::npos);
    }
}

TEST(Catalogue, ListsEachCompanyYearOnceNewestFirst) {
    test::TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    registerRow(catalogue, "prodaja_7_2020", 1, 7, 2020, "stara");
    registerRow(catalogue, "finansije_7_2020", 2, 7, 2020, "stara");
    registerRow(catalogue, "prodaja_7_2021", 1, 7, 2021, "tekuca");
    registerRow(catalogue, "finansije_7_2021", 2, 7, 2021, "tekuca");
    registerRow(catalogue, "prodaja_3_2021", 1, 3, 2021, "tekuca");

    // Each company year appears once although it has a row per role; here 2021 comes before 2020,
    // and within 2021 company 3 comes before 7.
    db::Dataset years = catalogue.dm.sveBaze_MyQuery2();
    std::vector<std::pair<long long, long long>> seen;
    for (years.first(); !years.eof(); years.next()) seen.emplace_back(years.asInt("fid"), years.asInt("godina"));
    EXPECT_EQ(seen, (std::vector<std::pair<long long, long long>>{{3, 2021}, {7, 2021}, {7, 2020}}));
}

}  // namespace
