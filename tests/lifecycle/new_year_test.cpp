// Opening the next business year of the demo company: master data carried over, the opening balances as
// one voucher, a second run refused, and failures that leave the catalogue as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <thread>

#include "archive_fixture.h"
#include "child_process.h"
#include "data/catalogue/identifiers.h"
#include "lifecycle/newyear/nova_godina.h"

using namespace tarvo;

namespace {

// Returns a query's first value as an integer. It is used for counts and also for reading tgodina.
long long count(db::Connection& c, const std::string& sql) { return c.scalar(sql).asInt(); }

// Every row of the company's catalogue entries, as text.
std::string catalogueOf(test::ArchiveFixture& f) {
    db::Connection& c = f.catalogue.connection();
    const std::string ex = f.catalogue.names.ex;
    const std::string fid = std::to_string(f.firma.id);
    std::string text;
    // The company's firma row and its baza rows ordered by id. Each row's values are joined with
    // "|" and each row ends a line, so two snapshots can be compared as whole strings before and
    // after a run.
    for (const std::string& sql : {"select id,naziv,tgodina from " + ex + ".firma where id=" + fid,
                                   "select id,naziv,vbid,fid,godina,status from " + ex + ".baza where fid=" + fid +
                                       " order by id"}) {
        const db::ResultSet rows = c.query(sql);
        for (const db::Row& row : rows.rows()) {
            for (const db::Value& value : row) text += value.asString() + "|";
            text += "\n";
        }
    }
    return text;
}

// Builds the name of a role's database for the year after the fixture's. For example, firma 7 in
// 2024 with role "finansije" gives "finansije_7_2025".
std::string nextYearName(const test::ArchiveFixture& f, const char* role) {
    return std::string(role) + "_" + std::to_string(f.firma.id) + "_" + std::to_string(f.firma.godina + 1);
}

}  // namespace

TEST(NewYear, CarriesTheMasterDataAndTheOpenCardsOnceAndRefusesASecondRun) {
    test::ArchiveFixture f;
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const std::string database = c.currentDatabase();
    // pocetneOpcije gives the starting options for opening 2025, with stanjeTarvo switched on as
    // well.
    NovaGodinaOpcije opcije = pocetneOpcije(2025);
    opcije.stanjeTarvo = true;
    std::vector<std::string> log;
    // The callback collects progress lines; the test only requires that some arrive.
    OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt, [&log](const std::string& s) { log.push_back(s); });

    const NovaGodinaRezultat rezultat = otvaranje.otvori(f.firma, opcije);
    for (const std::string& failure : rezultat.failures) ADD_FAILURE() << failure;
    // otvorene lists the ids of the companies opened; here it must hold only the fixture's
    // company.
    ASSERT_EQ(rezultat.otvorene, std::vector<int>{f.firma.id});
    ASSERT_FALSE(f.catalogue.prompt.messages.empty());
    EXPECT_EQ(f.catalogue.prompt.messages.back(), "OTVARANJE NOVE GODINE JE IZVRŠENO!");
    // Opening the year must leave the connection on the database it started in.
    EXPECT_EQ(c.currentDatabase(), database);
    EXPECT_FALSE(log.empty());

    // The catalogue: the new year current, every earlier database old.
    TFirma nova(f.firma.id, f.firma.naziv, 2025);
    f.catalogue.dm.GetBazeFirme(nova);
    EXPECT_EQ(nova.db_fin, nextYearName(f, "finansije"));
    EXPECT_EQ(nova.db_op, nextYearName(f, "opl"));
    const std::string ex = f.catalogue.names.ex;
    const std::string fid = std::to_string(f.firma.id);
    EXPECT_EQ(count(c, "select tgodina from " + ex + ".firma where id=" + fid), 2025);
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2025 and status='tekuca'"), 4);
    // No 2024 database may keep any status other than 'stara'.
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2024 and status<>'stara'"), 0);

    // Master data: the same rows in the same tables.
    const auto oldFin = f.checksums(f.firma.db_fin), newFin = f.checksums(nova.db_fin);
    const auto oldPr = f.checksums(f.firma.db_pr), newPr = f.checksums(nova.db_pr);
    for (const char* table : {"konto", "vrstanal", "finsinteza", "fpogidok", "sfkidok", "osnovnosredstvo"})
        EXPECT_EQ(newFin.at(table), oldFin.at(table)) << table;
    for (const char* table : {"partner", "izvjestaj", "defiz"}) EXPECT_EQ(newPr.at(table), oldPr.at(table)) << table;
    EXPECT_GT(count(c, "select count(*) from " + nova.db_pr + ".partner"), 0);
    // The left join lists old parameters that have no row with the same id and value in the new
    // year. Only godinaRada and mjesecRada may differ; every other parameter must be carried
    // unchanged.
    EXPECT_EQ(count(c, "select count(*) from " + f.firma.db_pr + ".parametar o left join " + nova.db_pr +
                       ".parametar n on n.id=o.id and n.value=o.value where n.id is null and o.id not in "
                       "('godinaRada','mjesecRada')"), 0);
    EXPECT_EQ(c.scalar("select value from " + nova.db_pr + ".parametar where id='godinaRada'").asString(), "2025");
    EXPECT_EQ(c.scalar("select value from " + nova.db_pr + ".parametar where id='mjesecRada'").asString(), "1");

    // The opening voucher: one, balanced, its lines the old year's open cards to the cent.
    const db::ResultSet header =
        c.query("select id,datum,round(ukdug*100),round(ukpot*100) from " + nova.db_fin + ".nalog");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.at(0, 1).asString(), "2025-01-01");
    EXPECT_EQ(header.at(0, 2).asInt(), header.at(0, 3).asInt());
    // An open card is a konto/partner pair whose net balance in cents is not zero. Each carried
    // line's debit minus credit must equal that net. For example, an old card with 300.00 debit
    // and 120.50 credit has a net of 17950, and the carried line must come to 17950 as well.
    const std::string old = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + f.firma.db_fin +
                            ".konnal group by kontoid,partnerid having s<>0)";
    const std::string carried = "(select kontoid,partnerid,round(duguje*100)-round(potrazuje*100) s from " + nova.db_fin +
                                ".konnal)";
    const long long cards = count(c, "select count(*) from " + old + " o");
    // More than five open cards, so the comparison covers a real set of cards.
    EXPECT_GT(cards, 5);
    // The join below must match every card, and the line count must equal the card count, so each
    // card is carried exactly once.
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".konnal"), cards);
    EXPECT_EQ(count(c, "select count(*) from " + old + " o join " + carried +
                       " n on n.kontoid=o.kontoid and n.partnerid=o.partnerid and n.s=o.s"), cards);

    // Again: refused with its message; nothing demoted, copied or posted twice.
    const std::string catalogue = catalogueOf(f);
    f.catalogue.prompt.messages.clear();
    const NovaGodinaRezultat again = otvaranje.otvori(f.firma, opcije);
    EXPECT_TRUE(again.otvorene.empty());
    ASSERT_EQ(f.catalogue.prompt.messages.size(), 1u);
    // The refusal names the year and the company, and it is the only message.
    EXPECT_EQ(f.catalogue.prompt.messages[0], "Godina 2025 već otvorena u firmi " + f.firma.naziv + "!");
    EXPECT_EQ(catalogueOf(f), catalogue);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".nalog"), 1);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".konnal"), cards);
    // Partners are not copied a second time.
    EXPECT_EQ(f.checksums(nova.db_pr).at("partner"), oldPr.at("partner"));
}

// Two workstations opening the same year at one moment: the year is opened once, with one opening voucher.
TEST(NewYear, TwoRunsOfTheSameYearAtOnceOpenItOnce) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    // Standard error is redirected into the pipe, so each run's messages end up in its output.
    const std::string command = std::string(TARVO_ADMIN) + " year open --company " + std::to_string(f.firma.id) +
                                " --year 2025 --port " + std::to_string(test::serverParams().port) + " --ex " +
                                f.catalogue.names.ex + " 2>&1";
    // Both processes start before either pipe is read, so the two runs open the year at the same
    // time.
    std::array<FILE*, 2> runs{popen(command.c_str(), "r"), popen(command.c_str(), "r")};
    std::array<std::string, 2> output;
    std::array<int, 2> status{};
    for (size_t run = 0; run < runs.size(); ++run) {
        ASSERT_NE(runs[run], nullptr);
        char buffer[4096];
        for (size_t read = 0; (read = fread(buffer, 1, sizeof buffer, runs[run])) > 0;) output[run].append(buffer, read);
        // pclose returns the child's wait status, and nonzero means the run failed.
        status[run] = pclose(runs[run]);
    }
    // One run opens the year; the other is refused while it runs, or finds the year open after it.
    const bool firstOpened = output[0].find("OTVARANJE NOVE GODINE JE IZVRŠENO!") != std::string::npos;
    const bool secondOpened = output[1].find("OTVARANJE NOVE GODINE JE IZVRŠENO!") != std::string::npos;
    // Exactly one of the two outputs may report the year opened.
    ASSERT_NE(firstOpened, secondOpened) << output[0] << "\n----\n" << output[1];
    const size_t opened = firstOpened ? 0 : 1;
    EXPECT_EQ(status[opened], 0) << output[opened];
    const std::string& refused = output[1 - opened];
    // A run refused while the other is working must end with a nonzero status. Otherwise it must
    // have found the year already open.
    if (refused.find("Godina se upravo otvara na drugoj radnoj stanici") != std::string::npos)
        EXPECT_NE(status[1 - opened], 0);
    else
        EXPECT_NE(refused.find("već otvorena"), std::string::npos) << refused;

    db::Connection& c = f.catalogue.connection();
    const std::string ex = f.catalogue.names.ex;
    const std::string fid = std::to_string(f.firma.id);
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2025 and status='tekuca'"), 4);
    // Exactly four 2025 rows in total, so neither run registered the year twice.
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2025"), 4);
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2024 and status='stara'"), 4);
    EXPECT_EQ(count(c, "select count(*) from " + nextYearName(f, "finansije") + ".nalog"), 1) << "one opening voucher";
    // tarvo_zakup must be empty once both runs have ended.
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".tarvo_zakup"), 0) << "the lease is given back";
}

// `year open` killed at random moments, then run again: the year ends whole, as after one uninterrupted
// run, and the rerun says so with exit 0. A killed run once left the year without opening balances, or
// databases the rerun filled twice.
TEST(NewYear, ARunKilledAtAnyMomentIsFinishedByTheRerun) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const std::string ex = f.catalogue.names.ex;
    const std::string fid = std::to_string(f.firma.id);
    const std::vector<std::string> args = {TARVO_ADMIN, "year", "open", "--company", fid, "--year", "2025",
                                           "--port", std::to_string(test::serverParams().port), "--ex", ex};
    // startQuietly returns the child's pid, so it can be killed and waited for.
    auto start = [&args] { return test::startQuietly(args); };
    const auto finish = test::waitForExit;
    const std::string newFin = nextYearName(f, "finansije");
    // The year as it stands: its catalogue rows, its master data and its opening voucher's lines.
    auto yearAsItStands = [&] {
        // Builds one string from tgodina, the company's baza rows in a fixed order, and the new
        // year's databases. nalog and konnal are left out of the checksums and enter instead as
        // sorted konto, partner and amount lines plus the count of vouchers.
        std::string text = c.scalar("select tgodina from " + ex + ".firma where id=" + fid).asString() + "\n";
        const db::ResultSet registered = c.query("select naziv,vbid,godina,status from " + ex + ".baza where fid=" +
                                                 fid + " order by godina,vbid,naziv");
        for (const db::Row& row : registered.rows())
            text += row[0].asString() + "|" + row[1].asString() + "|" + row[2].asString() + "|" + row[3].asString() + "\n";
        for (const char* role : {"prodaja", "finansije", "materijal", "opl"}) {
            const std::string database = nextYearName(f, role);
            if (!databaseExists(c, database)) continue;
            for (const auto& [table, checksum] : f.checksums(database))
                if (table != "nalog" && table != "konnal") text += database + "." + table + "=" + checksum + "\n";
        }
        if (databaseExists(c, newFin)) {
            const db::ResultSet lines = c.query("select kontoid,partnerid,duguje,potrazuje from " + newFin +
                                                ".konnal order by kontoid,partnerid");
            for (const db::Row& row : lines.rows())
                text += row[0].asString() + "|" + row[1].asString() + "|" + row[2].asString() + "|" +
                        row[3].asString() + "\n";
            text += "nalozi=" + c.scalar("select count(*) from " + newFin + ".nalog").asString();
        }
        return text;
    };
    // Back to the old year, as if the new one had never been opened.
    auto undo = [&] {
        // Removes the 2025 baza rows, makes 2024 current again, sets tgodina back, empties
        // tarvo_nova_godina and drops every next-year database.
        c.execute("delete from " + ex + ".baza where fid=" + fid + " and godina=2025");
        c.execute("update " + ex + ".baza set status='tekuca' where fid=" + fid + " and godina=2024");
        c.execute("update " + ex + ".firma set tgodina=2024 where id=" + fid);
        c.execute("delete from " + ex + ".tarvo_nova_godina");
        for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
            c.execute("drop database if exists " + nextYearName(f, role));
    };

    const auto began = std::chrono::steady_clock::now();
    // The first run goes uninterrupted. Its duration bounds the kill delays, and its final state
    // is the reference every rerun must reach.
    ASSERT_EQ(finish(start()), 0);
    const long long wholeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    const std::string whole = yearAsItStands();
    ASSERT_NE(whole.find("nalozi=1"), std::string::npos) << whole;

    std::mt19937 random(static_cast<unsigned>(getpid()));
    for (int kill = 0; kill < 5; ++kill) {
        // Each kill starts from the old year, so every interruption falls on a fresh run rather
        // than on a rerun.
        undo();
        const pid_t child = start();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<long>(0, wholeMs)(random)));
        ::kill(child, SIGKILL);
        finish(child);
        // runToEnd waits for the rerun and keeps its exit status and output for the messages
        // below.
        const test::Finished rerun = test::runToEnd(args);
        EXPECT_EQ(rerun.exit, 0) << "the rerun ends the year: " << rerun.output;
        // After a kill and a rerun, the year must look exactly as it did after the uninterrupted
        // run, including a single opening voucher.
        EXPECT_EQ(yearAsItStands(), whole);
    }
}

TEST(NewYear, TheSameYearIsRefusedBeforeAnythingChanges) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    const std::string catalogue = catalogueOf(f);
    OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt);
    // Asking to open the fixture company's own current year must be refused.
    const NovaGodinaRezultat rezultat = otvaranje.otvori(f.firma, pocetneOpcije(f.firma.godina));
    EXPECT_TRUE(rezultat.otvorene.empty());
    // Exactly one message, and the catalogue snapshot must be unchanged.
    EXPECT_EQ(f.catalogue.prompt.messages, std::vector<std::string>{"Ova godina je već otvorena!"});
    EXPECT_EQ(catalogueOf(f), catalogue);
}

TEST(NewYear, AFailureBeforeTheCatalogueChangesLeavesItAsItWasAndNoNewDatabase) {
    // Where the run breaks: while the databases are created, and in the catalogue's own transaction.
    for (const char* breakAt : {"create database if not exists opl_", "insert into "}) {
        test::ArchiveFixture f(5);
        ASSERT_TRUE(f.demo.ok());
        db::Connection& c = f.catalogue.connection();
        // The year's payment orders are shared by every company (and by tests running beside this one):
        // made beforehand, they are not this run's to remove.
        c.execute("create database if not exists virman_2025 character set=utf8");
        const std::string catalogue = catalogueOf(f);
        // "insert into " is narrowed to inserts into this catalogue's baza table, so only that
        // statement breaks. The other break point is matched as given.
        const std::string brokenStatement =
            std::string(breakAt) == "insert into " ? "insert into " + f.catalogue.names.ex + ".baza" : breakAt;
        // The callback receives each SQL statement and throws for the first one that starts with
        // the chosen prefix, breaking the run at that point.
        OtvaranjeNoveGodine broken(f.catalogue.dm, f.catalogue.prompt, [&](const std::string& sql) {
            if (sql.starts_with(brokenStatement)) throw std::runtime_error("prekinuto");
        });
        const NovaGodinaRezultat rezultat = broken.otvori(f.firma, pocetneOpcije(2025));
        EXPECT_TRUE(rezultat.otvorene.empty()) << breakAt;
        // A single failure is reported, and it carries the text of the exception that was thrown.
        ASSERT_EQ(rezultat.failures.size(), 1u) << breakAt;
        EXPECT_NE(rezultat.failures[0].find("prekinuto"), std::string::npos) << rezultat.failures[0];
        EXPECT_EQ(catalogueOf(f), catalogue) << breakAt;
        for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
            EXPECT_FALSE(databaseExists(c, nextYearName(f, role))) << breakAt << " " << role;

        // The year opens afterwards as if nothing had happened.
        OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt);
        // A fresh OtvaranjeNoveGodine without the breaking callback must then open the year for
        // the fixture company.
        EXPECT_EQ(otvaranje.otvori(f.firma, pocetneOpcije(2025)).otvorene, std::vector<int>{f.firma.id}) << breakAt;
        }
}

TEST(NewYear, ForAllCompaniesACompanyAlreadyInTheYearIsSkippedWithItsMessageAndTheOthersOpen) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const std::string ex = f.catalogue.names.ex;
    // Rows of the test's own catalogue only: the skipped companies get no database.
    c.execute("insert into " + ex + ".firma(id,naziv,tgodina) values(" + std::to_string(f.firma.id + 1) +
              ",'Već otvorena',2025),(" + std::to_string(f.firma.id + 2) + ",'xxx',0)");
    OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt);
    // Passing nullopt opens the year for every company in the catalogue.
    const NovaGodinaRezultat rezultat = otvaranje.otvori(std::nullopt, pocetneOpcije(2025));
    for (const std::string& failure : rezultat.failures) ADD_FAILURE() << failure;
    // Only the fixture's company is opened. The row with tgodina 2025 is skipped with its message,
    // and the row with tgodina 0 is not opened either.
    EXPECT_EQ(rezultat.otvorene, std::vector<int>{f.firma.id});
    const auto& messages = f.catalogue.prompt.messages;
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Godina 2025 već otvorena u firmi Već otvorena!"), messages.end());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "OTVARANJE NOVE GODINE JE IZVRŠENO!");
    // Four 2025 rows across the whole catalogue, so only one company got its databases.
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where godina=2025"), 4);
    EXPECT_TRUE(databaseExists(c, "virman_2025")) << "made once, with the first company opened";
}
