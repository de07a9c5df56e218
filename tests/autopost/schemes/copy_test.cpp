/*
 * Checks copying of views (fpogidok) and schemes (sfkidok, with their lines in dsfkidok) from the
 * fixture's books into other finance databases listed in a scratch catalogue. It also checks the
 * installer that loads the shipped set, and the column lists the line editor derives from a view's
 * query. The constructor builds the catalogue and two targets. One is current books holding a
 * foreign scheme 1 and an old scheme 911 with one line. The other is older books whose fpogidok
 * lacks a column and which have no scheme tables. Each test calls targets() again, so the list
 * always comes fresh from the catalogue rows.
 */
#include <gtest/gtest.h>

#include "autopost/schemes/rule_choices.h"
#include "autopost/schemes/scheme_copy.h"
#include "autopost/schemes/scheme_installer.h"
#include "data/schema/table_definitions.h"
#include "schemes_fixture.h"

namespace tarvo::test {
namespace {

using autopost::FinanceDatabase;

class SchemeCopy : public SchemesFixture {
protected:
    // Of the four baza rows, the tests expect exactly two targets, the old books and the current
    // target; the books' own row and the prDb row with vbid 1 are the ones left out.
    SchemeCopy() {
        db::Connection ex = exDb.connect();
        ex.execute(tableDefinition("baza"));
        ex.execute(tableDefinition("firma"));
        ex.execute("insert into firma (id, naziv) values (7,'Test'),(8,'Druga')");
        ex.execute("insert into baza (naziv, vbid, fid, godina) values ('" + books() + "',2,7,2024),('" + target.name() +
                   "',2,8,2024),('" + old.name() + "',2,8,2023),('" + prDb.name() + "',1,7,2024)");
        db::Connection t = target.connect();
        for (const char* table : {"fpogidok", "sfkidok", "dsfkidok"}) t.execute(tableDefinition(table));
        // Scheme 1 must survive a replacing copy, and scheme 911 with its single 9999 line is what
        // the copies either replace or leave alone.
        t.execute("insert into sfkidok (id, opis, fpogidok_id) values (1,'tuđa šema',5),(911,'stara 911',11)");
        t.execute("insert into dsfkidok (sfkidok_id, akontoid) values (911,'9999')");
        // An older books' view table without the last column.
        db::Connection o = old.connect();
        // Because this table lacks the column, copying view 11 here fails and row 11 keeps its own
        // description.
        o.execute("create table fpogidok (id int(4) not null, opis char(80), vnalid int(3), upit varchar(4000),"
                  " atributvrste char(20) not null default '', primary key (id)) engine=InnoDB");
        o.execute("insert into fpogidok (id, opis, vnalid, upit) values (11,'stari pogled',11,'select 1 as idbroj')");
    }

    // Reads the catalogue each time, so a test can index the result repeatedly without storing it.
    std::vector<FinanceDatabase> targets() { return autopost::otherFinanceDatabases(fin, exDb.name(), books()); }

    ScratchDatabase exDb{"jex"};
    ScratchDatabase target{"jtarget"};
    ScratchDatabase old{"jold"};
};

TEST_F(SchemeCopy, AViewReplacesItsNumberAndATargetThatCannotTakeItKeepsItsOwn) {
    ASSERT_EQ(targets().size(), 2u);
    // The first target is the older books, which is also the one whose copy fails below.
    EXPECT_EQ(autopost::copyStatusText(targets()[0]), "FIRMA:Druga GODINA:2023 BAZA:" + old.name());
    std::vector<std::string> status;
    const CopyToAllResult result =
        autopost::copyViewToAll(fin, books(), 11, targets(), {{}, [&](const std::string& s) { status.push_back(s); }});
    EXPECT_EQ(result.failures(), 1u);
    EXPECT_EQ(status, (std::vector<std::string>{autopost::copyStatusText(targets()[0]) + "...GREŠKA!",
                                                autopost::copyStatusText(targets()[1]) + "...OK!", "KOPIRANJE ZAVRŠENO!"}));
    EXPECT_EQ(fin.scalar("select opis from " + old.name() + ".fpogidok where id=11").asString(), "stari pogled");
    // In the target that can take it, view 11's query now equals the books' query.
    EXPECT_EQ(fin.scalar("select upit from " + target.name() + ".fpogidok where id=11").asString(),
              fin.scalar("select upit from " + books() + ".fpogidok where id=11").asString());
}

TEST_F(SchemeCopy, AnAddedSchemeTakesTheIdOfItsOwnInsertAndStartsSwitchedOff) {
    // The connection's last insert id points elsewhere before the copy.
    fin.execute("insert into " + target.name() + ".sfkidok (opis, fpogidok_id) values ('zadnja',5)");
    // One failure is expected because the older books lack sfkidok.
    const CopyToAllResult result = autopost::copySchemeAsNew(fin, books(), 911, targets());
    EXPECT_EQ(result.failures(), 1u);  // the old books have no scheme tables
    const db::ResultSet added = fin.query("select id, aktivna from " + target.name() + ".sfkidok where opis like 'Izlazne%'");
    ASSERT_EQ(added.size(), 1u);
    // A scheme added as new is switched off (aktivna 'ne') whatever the source's state.
    EXPECT_EQ(added.at(0, "aktivna").asString(), "ne");
    const std::string id = added.at(0, "id").asString();
    // The copy gets a fresh id, and its three lines are attached to that id rather than to the id
    // of the earlier insert.
    EXPECT_NE(id, "911");
    EXPECT_EQ(count("select count(*) from " + target.name() + ".dsfkidok where sfkidok_id=" + id), 3);
    // The target's own scheme 911 keeps its single line.
    EXPECT_EQ(count("select count(*) from " + target.name() + ".dsfkidok where sfkidok_id=911"), 1);
}

TEST_F(SchemeCopy, AReplacingCopyReplacesTheSchemeAndItsLines) {
    // A replacing copy keeps id 911, takes the books' description and three lines, drops the 9999
    // line and leaves scheme 1 untouched.
    autopost::copySchemeReplacing(fin, books(), 911, targets());
    EXPECT_EQ(fin.scalar("select opis from " + target.name() + ".sfkidok where id=911").asString(),
              "Izlazne fakture: kupac, PDV, prihod");
    EXPECT_EQ(count("select count(*) from " + target.name() + ".dsfkidok where sfkidok_id=911"), 3);
    EXPECT_EQ(count("select count(*) from " + target.name() + ".dsfkidok where akontoid='9999'"), 0);
    EXPECT_EQ(count("select count(*) from " + target.name() + ".sfkidok where id=1"), 1);
}

TEST_F(SchemeCopy, LinesOfAnotherSchemeAreAddedOnlyFromAnotherChosenScheme) {
    fin.execute("insert into sfkidok (id, opis, fpogidok_id) values (960,'nova',11)");
    // Without a source id, or with a source equal to the target, the call returns false and shows
    // one message each; only source 926 copies its three lines.
    EXPECT_FALSE(autopost::kopirajDetaljeIzDrugeSeme(fin, books(), 960, std::nullopt, prompt));
    EXPECT_FALSE(autopost::kopirajDetaljeIzDrugeSeme(fin, books(), 960, 960, prompt));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{
                                   "GREŠKA! ID izvorne sheme nije određen, pa kopiranje nije izvršeno!",
                                   "GREŠKA! ID izvorne sheme i ID ciljne sheme su jednaki, a to nije dozvoljeno, pa "
                                   "kopiranje nije izvršeno!"}));
    EXPECT_TRUE(autopost::kopirajDetaljeIzDrugeSeme(fin, books(), 960, 926, prompt));
    EXPECT_EQ(count("select count(*) from dsfkidok where sfkidok_id=960 and akontoid in ('ikonto','2700','1300')"), 3);
}

TEST_F(SchemeCopy, TheInstallerReplacesTheShippedViewsAndSchemesOnly) {
    const autopost::ShippedSchemes shipped = autopost::readShippedSchemes();
    // Two runs in a row must both succeed, and the counts after the second show the install does
    // not duplicate rows. failureLines().front() is streamed only if the expectation fails.
    for (int run = 0; run < 2; ++run) {
        const CopyToAllResult result = autopost::installSchemes(fin, shipped, {target.name()});
        EXPECT_EQ(result.failures(), 0u) << result.failureLines().front();
    }
    EXPECT_EQ(count("select count(*) from " + target.name() + ".fpogidok"), 4);
    EXPECT_EQ(count("select count(*) from " + target.name() + ".sfkidok"), 5);
    EXPECT_EQ(count("select count(*) from " + target.name() + ".dsfkidok"),
              count("select count(*) from " + books() + ".dsfkidok"));
}

TEST_F(SchemeCopy, TheLineEditorListsComeFromTheViewsColumns) {
    const std::string upit = fin.scalar("select upit from fpogidok where id=11").asString();
    // The lists come from the columns of view 11's query; a query that cannot run leaves only the
    // built-in izravnaj amount and an empty account list.
    const autopost::RuleChoices choices = autopost::ruleChoices(fin, firma, upit);
    EXPECT_EQ(choices.account, std::vector<std::string>{"ukonto"});
    EXPECT_EQ(choices.partner, std::vector<std::string>{"partnerid"});
    EXPECT_EQ(choices.date, (std::vector<std::string>{"iddatum", "dfakture"}));
    EXPECT_EQ(choices.amount, (std::vector<std::string>{"izravnaj", "partnerid", "osnovica", "pdv", "ukupno"}));
    EXPECT_EQ(choices.description, (std::vector<std::string>{"#kalk.", "*opis", "idbroj", "vdokid", "brfakture", "opis"}));
    const autopost::RuleChoices failing = autopost::ruleChoices(fin, firma, "select nema from nigdje");
    EXPECT_EQ(failing.amount, std::vector<std::string>{"izravnaj"});
    EXPECT_TRUE(failing.account.empty());
}

}  // namespace
}  // namespace tarvo::test
