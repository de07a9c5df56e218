// Opening the next business year of the demo company: master data carried over, the opening balances as
// one voucher, a second run refused, and failures that leave the catalogue as it was.
#include <gtest/gtest.h>

#include <stdexcept>

#include "archive_fixture.h"
#include "data/catalogue/identifiers.h"
#include "lifecycle/newyear/nova_godina.h"

using namespace tarvo;

namespace {

long long count(db::Connection& c, const std::string& sql) { return c.scalar(sql).asInt(); }

// Every row of the company's catalogue entries, as text.
std::string catalogueOf(test::ArchiveFixture& f) {
    db::Connection& c = f.catalogue.connection();
    const std::string ex = f.catalogue.names.ex;
    const std::string fid = std::to_string(f.firma.id);
    std::string text;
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

std::string nextYearName(const test::ArchiveFixture& f, const char* role) {
    return std::string(role) + "_" + std::to_string(f.firma.id) + "_" + std::to_string(f.firma.godina + 1);
}

}  // namespace

TEST(NewYear, CarriesTheMasterDataAndTheOpenCardsOnceAndRefusesASecondRun) {
    test::ArchiveFixture f;
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const std::string database = c.currentDatabase();
    NovaGodinaOpcije opcije = pocetneOpcije(2025);
    opcije.stanjeTarvo = true;
    std::vector<std::string> log;
    OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt, [&log](const std::string& s) { log.push_back(s); });

    const NovaGodinaRezultat rezultat = otvaranje.otvori(f.firma, opcije);
    for (const std::string& failure : rezultat.failures) ADD_FAILURE() << failure;
    ASSERT_EQ(rezultat.otvorene, std::vector<int>{f.firma.id});
    ASSERT_FALSE(f.catalogue.prompt.messages.empty());
    EXPECT_EQ(f.catalogue.prompt.messages.back(), "OTVARANJE NOVE GODINE JE IZVRŠENO!");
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
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where fid=" + fid + " and godina=2024 and status<>'stara'"), 0);

    // Master data: the same rows in the same tables.
    const auto oldFin = f.checksums(f.firma.db_fin), newFin = f.checksums(nova.db_fin);
    const auto oldPr = f.checksums(f.firma.db_pr), newPr = f.checksums(nova.db_pr);
    for (const char* table : {"konto", "vrstanal", "finsinteza", "fpogidok", "sfkidok", "osnovnosredstvo"})
        EXPECT_EQ(newFin.at(table), oldFin.at(table)) << table;
    for (const char* table : {"partner", "izvjestaj", "defiz"}) EXPECT_EQ(newPr.at(table), oldPr.at(table)) << table;
    EXPECT_GT(count(c, "select count(*) from " + nova.db_pr + ".partner"), 0);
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
    const std::string old = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + f.firma.db_fin +
                            ".konnal group by kontoid,partnerid having s<>0)";
    const std::string carried = "(select kontoid,partnerid,round(duguje*100)-round(potrazuje*100) s from " + nova.db_fin +
                                ".konnal)";
    const long long cards = count(c, "select count(*) from " + old + " o");
    EXPECT_GT(cards, 5);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".konnal"), cards);
    EXPECT_EQ(count(c, "select count(*) from " + old + " o join " + carried +
                       " n on n.kontoid=o.kontoid and n.partnerid=o.partnerid and n.s=o.s"), cards);

    // Again: refused with its message; nothing demoted, copied or posted twice.
    const std::string catalogue = catalogueOf(f);
    f.catalogue.prompt.messages.clear();
    const NovaGodinaRezultat again = otvaranje.otvori(f.firma, opcije);
    EXPECT_TRUE(again.otvorene.empty());
    ASSERT_EQ(f.catalogue.prompt.messages.size(), 1u);
    EXPECT_EQ(f.catalogue.prompt.messages[0], "Godina 2025 već otvorena u firmi " + f.firma.naziv + "!");
    EXPECT_EQ(catalogueOf(f), catalogue);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".nalog"), 1);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".konnal"), cards);
    EXPECT_EQ(f.checksums(nova.db_pr).at("partner"), oldPr.at("partner"));
}

TEST(NewYear, TheSameYearIsRefusedBeforeAnythingChanges) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    const std::string catalogue = catalogueOf(f);
    OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt);
    const NovaGodinaRezultat rezultat = otvaranje.otvori(f.firma, pocetneOpcije(f.firma.godina));
    EXPECT_TRUE(rezultat.otvorene.empty());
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
        const std::string brokenStatement =
            std::string(breakAt) == "insert into " ? "insert into " + f.catalogue.names.ex + ".baza" : breakAt;
        OtvaranjeNoveGodine broken(f.catalogue.dm, f.catalogue.prompt, [&](const std::string& sql) {
            if (sql.starts_with(brokenStatement)) throw std::runtime_error("prekinuto");
        });
        const NovaGodinaRezultat rezultat = broken.otvori(f.firma, pocetneOpcije(2025));
        EXPECT_TRUE(rezultat.otvorene.empty()) << breakAt;
        ASSERT_EQ(rezultat.failures.size(), 1u) << breakAt;
        EXPECT_NE(rezultat.failures[0].find("prekinuto"), std::string::npos) << rezultat.failures[0];
        EXPECT_EQ(catalogueOf(f), catalogue) << breakAt;
        for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
            EXPECT_FALSE(databaseExists(c, nextYearName(f, role))) << breakAt << " " << role;

        // The year opens afterwards as if nothing had happened.
        OtvaranjeNoveGodine otvaranje(f.catalogue.dm, f.catalogue.prompt);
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
    const NovaGodinaRezultat rezultat = otvaranje.otvori(std::nullopt, pocetneOpcije(2025));
    for (const std::string& failure : rezultat.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(rezultat.otvorene, std::vector<int>{f.firma.id});
    const auto& messages = f.catalogue.prompt.messages;
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Godina 2025 već otvorena u firmi Već otvorena!"), messages.end());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "OTVARANJE NOVE GODINE JE IZVRŠENO!");
    EXPECT_EQ(count(c, "select count(*) from " + ex + ".baza where godina=2025"), 4);
    EXPECT_TRUE(databaseExists(c, "virman_2025")) << "made once, with the first company opened";
}
