// A company made from nothing: the catalogue rows, every database with the default rows of its type, the
// first parameters and details; it opens in the program and takes a posted voucher.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "data/catalogue/identifiers.h"
#include "data/catalogue/server_setup.h"
#include "data/db/error.h"
#include "data/schema/default_rows.h"
#include "data/schema/table_definitions.h"
#include "lifecycle/company/detalji_firme.h"
#include "lifecycle/company/nova_firma.h"
#include "lifecycle/company/popuna_firme.h"
#include "shell/startup/session.h"
#include "child_process.h"
#include "test_catalogue.h"
#include "util/dates.h"

using namespace tarvo;

namespace {

// kYear is taken once from today's date, so every company in these tests is made for the current
// calendar year, and the expected godinaRada value follows the clock.
const int kYear = static_cast<int>(today().year());

// The rows a default-row file holds (one per line, each starting with "(").
long long rowsInFile(std::string_view table, std::string_view orgTip) {
    // Counts the lines that start with "(" by adding each boolean from starts_with. A file that
    // cannot be opened leaves the stream failed, getline never succeeds, and the count is 0.
    std::ifstream in(defaultRowsFile(table, orgTip));
    long long rows = 0;
    for (std::string line; std::getline(in, line);) rows += line.starts_with("(");
    return rows;
}

// Each test gets its own TestCatalogue. The constructor then moves the firma table's
// auto_increment, so the ids of the companies made here come from uniqueCompanyId().
class NewCompany : public ::testing::Test {
protected:
    // After this alter, the next company inserted takes uniqueCompanyId() as its id. Database
    // names built from that id then differ between tests sharing one server.
    NewCompany() {
        // Ids of the test's own, so that the company's databases never meet another test's.
        catalogue.connection().execute("alter table " + catalogue.names.ex + ".firma auto_increment=" +
                                       std::to_string(test::uniqueCompanyId()));
    }
    // Creates a company through napraviNovuFirmu and reports each entry of rezultat.failures as a
    // separate non-fatal failure before checking the creation status. The id is returned even when
    // those checks fail, so callers that need a valid id assert on it themselves.
    int make(const std::string& naziv, const std::string& orgTip) {
        PotvrdaRezultat rezultat;
        const int id = napraviNovuFirmu(catalogue.dm, naziv, kYear, orgTip, rezultat);
        for (const std::string& failure : rezultat.failures) ADD_FAILURE() << failure;
        EXPECT_TRUE(rezultat.creation.ok()) << rezultat.creation.message();
        return id;
    }
    // Reads one row's value from the parametar table of the given database. The key is quoted with
    // sqlQuoted, while the database name is joined into the statement as it stands.
    std::string value(const std::string& pr, const std::string& key) {
        return catalogue.connection().scalar("select value from " + pr + ".parametar where id=" + sqlQuoted(key)).asString();
    }
    test::TestCatalogue catalogue;
};

}  // namespace

TEST_F(NewCompany, FromNothingWithAQuotedNameOpensInTheProgramAndPostsAVoucher) {
    // The name holds double quotes, an apostrophe, a backslash and a non-ASCII letter. Every
    // statement that stores it must escape it, and the equality checks below compare what comes
    // back byte for byte.
    const std::string naziv = "\"ABC\" d.o.o. 'Kuća' \\ kraj";
    const int id = make(naziv, "PRED");
    ASSERT_GT(id, 0);
    db::Connection& c = catalogue.connection();
    const std::string ex = catalogue.names.ex;
    EXPECT_EQ(c.scalar("select naziv from " + ex + ".firma where id=" + std::to_string(id)).asString(), naziv);
    // Exactly four current databases must be registered for the company in kYear, one for each
    // role checked on the next lines.
    EXPECT_EQ(c.scalar("select count(*) from " + ex + ".baza where fid=" + std::to_string(id) + " and godina=" +
                       std::to_string(kYear) + " and status='tekuca'").asInt(), 4);
    TFirma firma(id, naziv, kYear);
    catalogue.dm.GetBazeFirme(firma);
    // The catalogue rows alone are not enough: each role's database must also exist on the server.
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) EXPECT_TRUE(databaseExists(c, firma.db(role)));
    EXPECT_EQ(value(firma.db_pr, "imeFirme"), naziv);
    EXPECT_EQ(value(firma.db_pr, "OrganizacioniTip"), "preduzece");
    // The remaining parameters are expected at their starting values. Only godinaRada follows the
    // year given to make, and mjesecRada starts at 1.
    EXPECT_EQ(value(firma.db_pr, "JIB_JMB"), "xxxxxxxxxxxx");
    EXPECT_EQ(value(firma.db_pr, "godinaRada"), std::to_string(kYear));
    EXPECT_EQ(value(firma.db_pr, "mjesecRada"), "1");
    EXPECT_EQ(value(firma.db_pr, "ulica"), "<ulica> <broj>");

    ScriptedPrompt prompt;
    // The session gets the company id and the year as its parameters, so autoSelect can pick this
    // company without a choice at the prompt. When it cannot, the assertion prints the prompt's
    // last message.
    Session session(prompt, registrujParametre({std::to_string(id), std::to_string(kYear)}), test::serverParams(),
                    catalogue.names);
    ASSERT_TRUE(session.connectCatalogue());
    IzborFirme selection(session.catalogue());
    const auto chosen = session.autoSelect(selection);
    ASSERT_TRUE(chosen.has_value()) << (prompt.messages.empty() ? "" : prompt.messages.back());
    ASSERT_TRUE(session.openCompany(*chosen));
    NewVoucher voucher;
    voucher.datum = today();
    voucher.opis = "prvi nalog";
    ASSERT_TRUE(session.entry().startVoucher(voucher));
    // Two lines of 150.25, one debit on 2000 and one credit on 6000, so the voucher balances
    // before post is called.
    for (const auto& [konto, duguje, potrazuje] : {std::tuple{"2000", 150.25, 0.0}, std::tuple{"6000", 0.0, 150.25}}) {
        LineInput line;
        line.kontoid = konto;
        line.duguje = duguje;
        line.potrazuje = potrazuje;
        ASSERT_TRUE(session.entry().addLine(line)) << (prompt.messages.empty() ? "" : prompt.messages.back());
    }
    ASSERT_TRUE(session.entry().post()) << (prompt.messages.empty() ? "" : prompt.messages.back());
    // Posting must leave exactly the two entered lines in konnal of the company's finance
    // database.
    EXPECT_EQ(c.scalar("select count(*) from " + firma.db_fin + ".konnal").asInt(), 2);
}

// `company new` killed at random moments: the catalogue never shows a half-made company, and a rerun (or
// the next start) removes what the killed run left and makes its own company whole.
TEST_F(NewCompany, AKilledRunLeavesNothingHalfMadeAndTheRerunIsWhole) {
    // `company new` runs as a separate process of the admin binary against the same server port
    // and catalogue, so SIGKILL can stop it at any moment.
    const std::string port = std::to_string(test::serverParams().port);
    const std::string year = std::to_string(kYear);
    auto start = [&](const std::string& naziv) {
        return test::startQuietly({TARVO_ADMIN, "company", "new", "--name", naziv, "--year", year, "--port", port,
                                   "--ex", catalogue.names.ex});
    };
    const auto finish = test::waitForExit;
    db::Connection& c = catalogue.connection();
    const std::string ex = catalogue.names.ex;
    // Read before any run: the next id the firma table will give out. The first, uninterrupted run
    // is expected to take it, so the model built from it holds the reference database names whose
    // table counts every company is compared against.
    const int firstId = static_cast<int>(c.scalar("select auto_increment from information_schema.tables where "
                                                  "table_schema='" + ex + "' and table_name='firma'").asInt());
    const auto began = std::chrono::steady_clock::now();
    // The uninterrupted run's duration sets the range of the kill delays below.
    ASSERT_EQ(finish(start("Prekinuta")), 0);
    const auto whole = std::chrono::steady_clock::now() - began;
    // Counts a database's tables through information_schema. A database that does not exist counts
    // 0, so a missing database shows up as a mismatch against the model.
    const auto tables = [&](const std::string& database) {
        return c.scalar("select count(*) from information_schema.tables where table_schema='" + database + "'").asInt();
    };
    TFirma model(firstId, "Prekinuta", kYear);
    catalogue.dm.GetBazeFirme(model);

    // Every company the catalogue shows has its four databases with every table and its parameters.
    auto expectOnlyWholeCompanies = [&] {
        const db::ResultSet companies = c.query("select id from " + ex + ".firma order by id");
        for (const db::Row& row : companies.rows()) {
            TFirma firma(static_cast<int>(row[0].asInt()), "", kYear);
            catalogue.dm.GetBazeFirme(firma);
            for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op})
                EXPECT_EQ(tables(firma.db(role)), tables(model.db(role))) << "firma " << firma.id;
            // The first nine characters are exactly "Prekinuta", so the first run's company and
            // every "Prekinuta N" pass this check.
            EXPECT_EQ(value(firma.db_pr, "imeFirme").substr(0, 9), "Prekinuta") << "firma " << firma.id;
        }
    };
    // Seeded with the process id, so separate test runs kill at different moments.
    std::mt19937 random(static_cast<unsigned>(getpid()));
    const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(whole).count();
    // Six kills, each followed by a rerun of the same name, so the same run can be interrupted at
    // different points.
    for (int kill = 0; kill < 6; ++kill) {
        const std::string naziv = "Prekinuta " + std::to_string(kill);
        const pid_t child = start(naziv);
        // The delay is uniform from 0 to wholeMs inclusive. For example, if the whole run took 900
        // ms, the kill lands anywhere from before the child has done anything to about when a
        // whole run would have ended.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<long>(0, wholeMs)(random)));
        ::kill(child, SIGKILL);
        // Waiting reaps the killed child, so it is gone before the catalogue is examined.
        finish(child);
        // Checked straight after the kill and before the rerun, so whatever the killed run left
        // must already be invisible in the firma table.
        expectOnlyWholeCompanies();
        // The rerun makes the company, or finds the one the killed run finished.
        ASSERT_EQ(finish(start(naziv)), 0) << naziv;
        expectOnlyWholeCompanies();
        // Exactly one row with this name: the rerun neither adds a second company beside one the
        // killed run finished nor ends with none.
        EXPECT_EQ(c.scalar("select count(*) from " + ex + ".firma where naziv='" + naziv + "'").asInt(), 1) << naziv;
    }
    // Nothing is left of the killed runs: every database of these ids belongs to a registered company.
    const long long lastId = c.scalar("select max(id) from " + ex + ".firma").asInt();
    // Scans from firstId to two ids past the highest registered one, building each role's database
    // name as role_id_year. Any such database that exists must have exactly one baza row.
    for (long long id = firstId; id <= lastId + 2; ++id)
        for (const char* role : {"prodaja", "finansije", "materijal", "opl"}) {
            const std::string name = std::string(role) + "_" + std::to_string(id) + "_" + year;
            if (!databaseExists(c, name)) continue;
            EXPECT_EQ(c.scalar("select count(*) from " + ex + ".baza where naziv='" + name + "'").asInt(), 1) << name;
        }
    // Once every rerun has finished, tarvo_nova_firma must hold no rows.
    EXPECT_EQ(c.scalar("select count(*) from " + ex + ".tarvo_nova_firma").asInt(), 0);
}

TEST_F(NewCompany, DefaultRowsFollowTheOrganisationTypeWhichIsStoredForTheDetails) {
    struct Case {
        const char* orgTip;
        const char* stored;
        int detailsType;
    };
    // Each case gives the organisation type passed in, the text expected in the parametar table,
    // and the index tipOrganizacijeIndeks must return for it in the details.
    for (const Case& k : {Case{"PRED", "preduzece", 0}, Case{"UDR", "udruzenje", 1},
                          Case{"SDT", "samostalnaDjelatnost", 2}}) {
        const int id = make(std::string("Firma ") + k.orgTip, k.orgTip);
        TFirma firma(id, "", kYear);
        catalogue.dm.GetBazeFirme(firma);
        db::Connection& c = catalogue.connection();
        // The konto and finsinteza row counts must equal the row count of that type's own
        // default-row file, so each type gets its own file's rows rather than another type's.
        EXPECT_EQ(c.scalar("select count(*) from " + firma.db_fin + ".konto").asInt(), rowsInFile("konto", k.orgTip))
            << k.orgTip;
        EXPECT_EQ(c.scalar("select count(*) from " + firma.db_fin + ".finsinteza").asInt(),
                  rowsInFile("finsinteza", k.orgTip)) << k.orgTip;
        EXPECT_EQ(value(firma.db_pr, "OrganizacioniTip"), k.stored);

        // The details show the type; saved, the company files as "PRED" or "UDR" only.
        DetaljiFirme details(c, firma.db_pr);
        DetaljiVrijednosti values = details.ucitaj();
        EXPECT_EQ(tipOrganizacijeIndeks(values.at("OrganizacioniTip")), k.detailsType) << k.orgTip;
        // snimi writes the values back and sets firma.orgTip. For example, SDT is stored as
        // samostalnaDjelatnost, shows index 2, and after saving the company carries "UDR".
        details.snimi(values, firma);
        EXPECT_EQ(firma.orgTip, std::string(k.orgTip) == "PRED" ? "PRED" : "UDR");
    }
}

TEST_F(NewCompany, AnEditedCompanyWhoseYearChangedRegistersThatYearAndKeepsTheOld) {
    const int id = make("Stara d.o.o.", "PRED");
    // The same id confirmed for the following year, with the two flags set as shown.
    PotvrdaFirme edited{id, "Stara d.o.o.", kYear + 1, "PRED", false, true};
    const PotvrdaRezultat rezultat = potvrdiFirmu(catalogue.dm, edited);
    EXPECT_TRUE(rezultat.ok());
    db::Connection& c = catalogue.connection();
    const std::string baza = catalogue.names.ex + ".baza where fid=" + std::to_string(id);
    // Both the old year and the new one must have four baza rows each, so the edit adds a year
    // without removing the earlier one.
    EXPECT_EQ(c.scalar("select count(*) from " + baza + " and godina=" + std::to_string(kYear)).asInt(), 4);
    EXPECT_EQ(c.scalar("select count(*) from " + baza + " and godina=" + std::to_string(kYear + 1)).asInt(), 4);
    // Registered, not created: an edit never makes databases.
    EXPECT_FALSE(databaseExists(c, "prodaja_" + std::to_string(id) + "_" + std::to_string(kYear + 1)));
}

TEST_F(NewCompany, NamesThatTheCatalogueCannotHoldAreRefusedBeforeAnythingIsWritten) {
    PotvrdaRezultat rezultat;
    // Five names: empty, blanks only, 61 characters, and two with non-ASCII byte sequences. Each
    // must make napraviNovuFirmu throw invalid_argument.
    for (const std::string& naziv : {std::string(), std::string("   "), std::string(61, 'a'),
                                     std::string("Firma \xF0\x9F\x98\x80"), std::string("Firma \xC3")})
        EXPECT_THROW(napraviNovuFirmu(catalogue.dm, naziv, kYear, "PRED", rezultat), std::invalid_argument);
    // A year of 99 is refused the same way.
    EXPECT_THROW(napraviNovuFirmu(catalogue.dm, "Firma", 99, "PRED", rezultat), std::invalid_argument);
    // The test's own catalogue started without companies, so a count of 0 shows that none of the
    // refused calls wrote a firma row.
    EXPECT_EQ(catalogue.connection().scalar("select count(*) from " + catalogue.names.ex + ".firma").asInt(), 0);
}

TEST_F(NewCompany, TheAccountantGoesIntoEveryCompanyOfTheYearEscaped) {
    const int first = make("Prva", "PRED");
    const int second = make("Druga", "UDR");
    TFirma one(first, "Prva", kYear), two(second, "Druga", kYear);
    catalogue.dm.GetBazeFirme(one);
    catalogue.dm.GetBazeFirme(two);
    DetaljiVrijednosti values;
    // A name with double quotes and an apostrophe checks that the value is escaped when written
    // into each company.
    values["racunovodja_ime"] = "Ana \"Računovođa\" O'Hara";
    values["racunovodja_email"] = "ana@example.ba";
    std::vector<std::string> status;
    const CopyToAllResult result =
        kopirajRacunovodju(catalogue.dm, kYear, values, [&status](const std::string& s) { status.push_back(s); });
    EXPECT_EQ(result.failures(), 0u);
    EXPECT_EQ(status.size(), 2u);
    for (const TFirma* firma : {&one, &two}) {
        EXPECT_EQ(value(firma->db_pr, "racunovodja_ime"), values["racunovodja_ime"]);
        EXPECT_EQ(value(firma->db_pr, "racunovodja_email"), "ana@example.ba");
        // racunovodja_JMB is not in the values passed, and it must read back empty in every
        // company.
        EXPECT_EQ(value(firma->db_pr, "racunovodja_JMB"), "");
    }
}

TEST_F(NewCompany, PopulatingTakesTheTickedTablesFromExistingTemplatesOnly) {
    db::Connection& c = catalogue.connection();
    // dodajFirmu and potvrdiFirmu only register the company; the assertion on db_fin checks that
    // no database was made yet.
    const int id = dodajFirmu(catalogue.dm, "Prazna", kYear);
    PotvrdaFirme registered{id, "Prazna", kYear, "PRED", true, false};
    ASSERT_TRUE(potvrdiFirmu(catalogue.dm, registered).ok());
    TFirma firma(id, "Prazna", kYear);
    catalogue.dm.GetBazeFirme(firma);
    ASSERT_FALSE(databaseExists(c, firma.db_fin)) << "registered, not created";

    // A scratch database serves as the finance template, with konto and vrstanal created from the
    // program's own table definitions.
    test::ScratchDatabase finTemplate("tfin");
    db::Connection templ = finTemplate.connect();
    templ.execute(tableDefinition("konto"));
    templ.execute(tableDefinition("vrstanal"));
    // A konto name containing double quotes checks that copied rows keep their text.
    templ.execute("insert into konto (id,naziv) values ('2000','Žiro \"račun\"'),('6000','Prihodi')");
    templ.execute("insert into vrstanal (id,opis,id2) values (1,'početno stanje','PS')");

    std::vector<PopunaLista> lists = pocetnePopune();
    ASSERT_EQ(lists[0].aplikacija, "Tarvo");
    lists[0].potvrdjeno = true;
    // Only konto is ticked in the first list, so every other table of that list must end up empty.
    for (auto& [table, ticked] : lists[0].tabele) ticked = table == "konto";
    // The Fin source exists, while the Pr source names no database on the server, so the first
    // call below must throw.
    std::map<DbRole, std::string> sources = {{DbRole::Fin, finTemplate.name()}, {DbRole::Pr, "nema_te_baze"}};
    std::vector<std::string> log;
    auto logTo = [&log](const std::string& line) { log.push_back(line); };

    // A template that does not exist is refused before anything is made.
    EXPECT_THROW(kreirajIPreuzmi(catalogue.dm, firma, lists, sources, logTo), db::DbError);
    EXPECT_FALSE(databaseExists(c, firma.db_fin));
    EXPECT_TRUE(log.empty());

    // Both roles now point at the existing template, so the second call can go through.
    sources[DbRole::Pr] = finTemplate.name();
    // kreirajIPreuzmi must restore the connection's current database afterwards; this value is
    // compared once the call returns.
    const std::string before = c.currentDatabase();
    kreirajIPreuzmi(catalogue.dm, firma, lists, sources, logTo);
    EXPECT_EQ(c.currentDatabase(), before);
    EXPECT_EQ(c.scalar("select naziv from " + firma.db_fin + ".konto where id='2000'").asString(), "Žiro \"račun\"");
    // vrstanal has a row in the template but was not ticked, so the new database has the table
    // with no rows.
    EXPECT_EQ(c.scalar("select count(*) from " + firma.db_fin + ".vrstanal").asInt(), 0) << "not ticked: empty";
    EXPECT_FALSE(log.empty());
}
