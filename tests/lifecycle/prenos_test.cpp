/*
 * Exercises the year-end transfer of balances. prenesiPocetnoStanje carries every nonzero
 * account/partner balance of the old fin database into one opening voucher of the next year. A
 * Prenos built from stored definitions previews rows with generisiPregled, builds a script with
 * pripremiUpite and writes it with azuriraj. Each test builds its own fixture and calls
 * openNextYear before transferring. Results are checked by counting rows through the catalogue
 * connection. The helpers insert raw definition rows into the ex prenos table and pick one back
 * out of definicije() by id.
 */
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "data/db/error.h"
#include "lifecycle/transfer/prenos.h"

using namespace tarvo;

namespace {

// Reads a single-value query as an integer and is used for every count and sum below.
long long count(db::Connection& c, const std::string& sql) { return c.scalar(sql).asInt(); }

// Inserts a 'stanje' definition row straight into the catalogue's prenos table. The second table,
// its link column and its query default to empty strings, so a one-table definition can be
// written. Every text goes through escape so quotes inside the queries survive.
void addDefinition(test::ArchiveFixture& f, int id, int vbid, const std::string& t1, const std::string& q1,
                   const std::string& t2 = "", const std::string& link2 = "", const std::string& q2 = "") {
    db::Connection& c = f.catalogue.connection();
    c.execute("insert into " + f.catalogue.names.ex +
              ".prenos(id,opis,vbid,vrsta,imetabele1,upittab1,imetabele2,atrvezesat2,upittab2) values (" +
              std::to_string(id) + ",'test'," + std::to_string(vbid) + ",'stanje','" + c.escape(t1) + "','" +
              c.escape(q1) + "','" + c.escape(t2) + "','" + c.escape(link2) + "','" + c.escape(q2) + "')");
}

// Searches whatever definicije() returns for the given id. Throwing keeps a missing id from
// quietly testing some other definition.
PrenosDefinition definitionNumbered(Prenos& prenos, int id) {
    for (const PrenosDefinition& d : prenos.definicije())
        if (d.id == id) return d;
    throw std::runtime_error("no definition " + std::to_string(id));
}

}  // namespace

TEST(Prenos, OpeningBalancesCarryEveryOpenCardIntoOneVoucherOfTheNextYear) {
    test::ArchiveFixture f;
    // Without the demo company the counts below would have nothing to compare.
    ASSERT_TRUE(f.demo.ok());
    // nova names the newly opened year's databases, while f.firma keeps naming the old year.
    const TFirma nova = f.openNextYear();
    db::Connection& c = f.catalogue.connection();

    prenesiPocetnoStanje(f.catalogue.dm, f.firma, "finansije");

    const std::string& fin = nova.db_fin;
    // Amounts are rounded to whole cents so debit and credit totals compare exactly as integers.
    const db::ResultSet header = c.query("select id,vnalid,oznaka,opis,datum,round(ukdug*100),round(ukpot*100) from " +
                                         fin + ".nalog");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.at(0, 1).asInt(), 1);
    EXPECT_EQ(header.at(0, 2).asString(), "1");
    EXPECT_EQ(header.at(0, 3).asString(), "nalog prenosa početnog stanja");
    EXPECT_EQ(header.at(0, 4).asString(), "2025-01-01");
    EXPECT_EQ(header.at(0, 5).asString(), header.at(0, 6).asString()) << "balanced";
    const std::string id = header.at(0, 0).asString();

    // Card by card, the new year's line equals the old year's balance, to the cent.
    const std::string old = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + f.firma.db_fin +
                            ".konnal group by kontoid,partnerid having s<>0)";
    // These are the same per-card sums in the new year, but without the nonzero filter, so a card
    // carried with a wrong or zero balance fails the join below.
    const std::string carried = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + fin +
                                ".konnal group by kontoid,partnerid)";
    // A card is an account/partner pair with a nonzero old-year balance. Requiring more than five
    // makes sure the demo data really exercises the transfer.
    const long long cards = count(c, "select count(*) from " + old + " o");
    EXPECT_GT(cards, 5);
    // There is one new line per card, no more.
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".konnal"), cards);
    // Every old card must find a new card with the same account, partner and balance in cents.
    EXPECT_EQ(count(c, "select count(*) from " + old + " o join " + carried +
                       " n on n.kontoid=o.kontoid and n.partnerid=o.partnerid and n.s=o.s"), cards);
    // No line may belong to another voucher or carry another date than the opening one.
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".konnal where nalogid<>" + id + " or datum<>'2025-01-01'"), 0);
    // The voucher's stored debit total must equal the sum of its lines' debits.
    EXPECT_EQ(count(c, "select sum(round(duguje*100)) from " + fin + ".konnal"), header.at(0, 5).asInt());

    // Run again (the new-year window opened twice): the voucher is made anew, nothing doubled.
    prenesiPocetnoStanje(f.catalogue.dm, f.firma, "finansije");
    // A rerun replaces the voucher rather than adding a second one.
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".nalog"), 1);
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".konnal"), cards);
}

// The old year is corrected after the new one was opened; the opening balance is carried again. It once
// was refused when the totals stayed the same, and doubled when they changed.
TEST(Prenos, ARefreshAfterACorrectionReplacesTheOpeningVoucher) {
    test::ArchiveFixture f(30);
    ASSERT_TRUE(f.demo.ok());
    const TFirma nova = f.openNextYear();
    db::Connection& c = f.catalogue.connection();
    const std::string& oldFin = f.firma.db_fin;
    const std::string& fin = nova.db_fin;
    prenesiPocetnoStanje(f.catalogue.dm, f.firma, "finansije");
    const std::string old = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + oldFin +
                            ".konnal group by kontoid,partnerid having s<>0)";
    const std::string carried = "(select kontoid,partnerid,round((sum(duguje)-sum(potrazuje))*100) s from " + fin +
                                ".konnal group by kontoid,partnerid)";
    // The lowest-id debit line of the old year is the one each correction alters.
    const std::string line = "(select id from " + oldFin + ".konnal where duguje>0 order by id limit 1)";

    // The corrections are applied one after the other to the same line, each followed by a
    // refresh; the trace names the one that failed.
    struct Correction {
        const char* what;
        std::string sql;
    };
    // The second correction adds the same amount to both sides of one line, so the voucher totals
    // grow while that line's balance stays unchanged.
    const Correction corrections[] = {
        // The debit moves to another account: both totals stay as they were.
        {"equal totals", "update " + oldFin + ".konnal k join " + line + " l on l.id=k.id set k.kontoid="
                         "(select id from " + oldFin + ".konto where id<>k.kontoid order by id limit 1)"},
        {"changed totals", "update " + oldFin + ".konnal k join " + line + " l on l.id=k.id set k.duguje=k.duguje+"
                           "1234.56, k.potrazuje=k.potrazuje+1234.56"},
    };
    for (const Correction& correction : corrections) {
        SCOPED_TRACE(correction.what);
        c.execute(correction.sql);
        prenesiPocetnoStanje(f.catalogue.dm, f.firma, "finansije");
        EXPECT_EQ(count(c, "select count(*) from " + fin + ".nalog"), 1) << "one opening voucher";
        // Cards are recounted after each correction, since moving a debit to another account can
        // create or cancel a card.
        const long long cards = count(c, "select count(*) from " + old + " o");
        EXPECT_EQ(count(c, "select count(*) from " + fin + ".konnal"), cards);
        EXPECT_EQ(count(c, "select count(*) from " + old + " o join " + carried +
                           " n on n.kontoid=o.kontoid and n.partnerid=o.partnerid and n.s=o.s"),
                  cards);
    }

    // The user's own opening voucher is in the way: refused, saying so, and nothing changes.
    c.execute("insert into " + fin + ".nalog (id,vnalid,oznaka,opis,datum,ukdug,ukpot) select 900,vnalid,'2',"
              "'ručno početno stanje',datum,0,0 from " + fin + ".nalog limit 1");
    // This is the line count before the refused refresh, to show that nothing was written.
    const long long lines = count(c, "select count(*) from " + fin + ".konnal");
    // The refresh must throw a DbError that names the manual voucher by its id; reaching
    // ADD_FAILURE means it carried on instead.
    try {
        prenesiPocetnoStanje(f.catalogue.dm, f.firma, "finansije");
        ADD_FAILURE() << "the refresh went on";
    } catch (const db::DbError& error) {
        EXPECT_NE(std::string(error.what()).find("(id=900)"), std::string::npos) << error.what();
    }
    // Both vouchers remain and the line count is as before.
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".nalog"), 2);
    EXPECT_EQ(count(c, "select count(*) from " + fin + ".konnal"), lines);
}

TEST(Prenos, ValuesAreWrittenAsTheyAreWithNullKeptNull) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    const TFirma nova = f.openNextYear();
    db::Connection& c = f.catalogue.connection();
    // The name holds double quotes, single quotes and backslashes, including a trailing one, so
    // any escaping slip in the generated script changes the stored name.
    const std::string awkward = "Kuća \"A\" d.o.o. \\ 'B' \\n kraj\\";
    // identbroj is set to null so the copy must keep a real null.
    c.execute("update " + f.firma.db_pr + ".partner set naziv='" + c.escape(awkward) + "', identbroj=null where id=1");
    addDefinition(f, 90, 1, "partner", "select id,naziv,identbroj,rokpldana from partner where id=1");

    // The definition has to be previewed with generisiPregled before pripremiUpite can build a
    // script from it.
    Prenos prenos(f.catalogue.dm, f.firma, "stanje");
    prenos.generisiPregled(definitionNumbered(prenos, 90));
    ASSERT_TRUE(prenos.pripremiUpite());
    // The script keeps the inserted id in @MYLASTID and takes no table locks.
    EXPECT_NE(prenos.skripta().find("set @MYLASTID=LAST_INSERT_ID();"), std::string::npos);
    EXPECT_EQ(prenos.skripta().find("LOCK TABLES"), std::string::npos);
    prenos.azuriraj();
    // mozeAzurirati reports false once the script has run.
    EXPECT_FALSE(prenos.mozeAzurirati());
    const db::ResultSet row = c.query("select naziv,identbroj from " + nova.db_pr + ".partner where id=1");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row.at(0, 0).asString(), awkward);
    EXPECT_TRUE(row.at(0, 1).isNull());
}

// The first table's query selects no rows (1=0) while the linked query returns three. Linked rows
// need a first row to attach to, so no script may be built.
TEST(Prenos, LinkedRowsWithoutTheirFirstRowAreNotWritten) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    f.openNextYear();
    addDefinition(f, 91, 2, "nalog", "select 1 as vnalid,'x' as oznaka from nalog where 1=0", "konnal", "nalogid",
                  "select 1 as rbr,kontoid,partnerid from konnal limit 3");
    Prenos prenos(f.catalogue.dm, f.firma, "stanje");
    prenos.generisiPregled(definitionNumbered(prenos, 91));
    // pregled() holds an optional preview per table, and index 1 is the linked table with its
    // three rows.
    ASSERT_TRUE(prenos.pregled()[1].has_value());
    EXPECT_EQ(prenos.pregled()[1]->size(), 3u);
    // pripremiUpite refuses, which leaves mozeAzurirati false and the script empty.
    EXPECT_FALSE(prenos.pripremiUpite());
    EXPECT_FALSE(prenos.mozeAzurirati());
    EXPECT_TRUE(prenos.skripta().empty());
}

TEST(Prenos, AFailingScriptWritesNothingAndLeavesTheCatalogueConnectionAlone) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    const TFirma nova = f.openNextYear();
    db::Connection& c = f.catalogue.connection();
    // The first table's row is valid, but the linked query adds a column that the test expects
    // konnal not to have, so the second insert fails.
    addDefinition(f, 92, 2, "nalog", "select 1 as vnalid,'9' as oznaka,'#d1#' as datum", "konnal", "nalogid",
                  "select 1 as rbr,'200' as kontoid,0 as partnerid,1 as nema_te_kolone");
    // The current database is noted first, to check that azuriraj leaves the catalogue connection
    // where it was.
    const std::string before = c.currentDatabase();
    Prenos prenos(f.catalogue.dm, f.firma, "stanje");
    prenos.generisiPregled(definitionNumbered(prenos, 92));
    ASSERT_TRUE(prenos.pripremiUpite());
    // The failure surfaces as DbError. Afterwards the new year's nalog is empty and the
    // definitions are still in place.
    EXPECT_THROW(prenos.azuriraj(), db::DbError);
    EXPECT_EQ(count(c, "select count(*) from " + nova.db_fin + ".nalog"), 0) << "table 1 rolled back";
    EXPECT_EQ(c.currentDatabase(), before);
    EXPECT_GT(count(c, "select count(*) from " + f.catalogue.names.ex + ".prenos"), 0);
}

// Clearing the table lets ensureDefaultDefinitions install the shipped rows. A second call returns
// empty because definitions now exist, and installDefaultDefinitions writes the same number of
// rows again.
TEST(Prenos, ShippedDefinitionsInstallByNumber) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    c.execute("delete from " + f.catalogue.names.ex + ".prenos");
    EXPECT_EQ(ensureDefaultDefinitions(f.catalogue.dm), "OK");
    const long long installed = count(c, "select count(*) from " + f.catalogue.names.ex + ".prenos");
    EXPECT_GT(installed, 0);
    EXPECT_EQ(ensureDefaultDefinitions(f.catalogue.dm), "") << "left alone when there are definitions";
    EXPECT_EQ(installDefaultDefinitions(f.catalogue.dm), "OK");
    EXPECT_EQ(count(c, "select count(*) from " + f.catalogue.names.ex + ".prenos"), installed);
    Prenos prenos(f.catalogue.dm, f.firma, "stanje");
    bool finance = false;
    // At least one shipped definition must belong to the finansije program.
    for (const PrenosDefinition& d : prenos.definicije()) finance = finance || d.vbNaziv == "finansije";
    EXPECT_TRUE(finance);
}

TEST(Prenos, DefinitionsAreEditedFieldByField) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    addDefinition(f, 9001, 2, "konto", "select 1");
    Prenos prenos(f.catalogue.dm, f.firma, "stanje");

    // Quotes and a trailing backslash must be stored verbatim.
    saveDefinitionField(f.catalogue.dm, 9001, "opis", "Početna stanja \"kupaca\"\\");
    saveDefinitionField(f.catalogue.dm, 9001, "upittab1", "select id from konto where id like 'x%'");
    // Changing vbid also changes the program name resolved for the definition, here prodaja.
    saveDefinitionField(f.catalogue.dm, 9001, "vbid", "1");
    const PrenosDefinition d = definitionNumbered(prenos, 9001);
    EXPECT_EQ(definitionField(d, "opis"), "Početna stanja \"kupaca\"\\");
    EXPECT_EQ(definitionField(d, "upittab1"), "select id from konto where id like 'x%'");
    EXPECT_EQ(definitionField(d, "vbid"), "1");
    EXPECT_EQ(d.vbNaziv, "prodaja");

    struct Refused {
        const char* column;
        std::string value;
    };
    // These edits are each refused: the id key, vrsta 'ostalo', the unknown vbid 77, the
    // non-numeric '1 or 1', and a 31-character table name.
    const Refused refused[] = {{"id", "5"}, {"vrsta", "ostalo"}, {"vbid", "77"}, {"vbid", "1 or 1"},
                               {"imetabele1", std::string(31, 'x')}};
    // Comparing the table checksum before and after shows that no refused edit wrote anything.
    const std::string before = c.query("checksum table " + f.catalogue.names.ex + ".prenos").at(0, 1).asString();
    for (const Refused& r : refused)
        EXPECT_THROW(saveDefinitionField(f.catalogue.dm, 9001, r.column, r.value), std::invalid_argument) << r.column;
    EXPECT_EQ(c.query("checksum table " + f.catalogue.names.ex + ".prenos").at(0, 1).asString(), before);
    // Thirty č letters are 60 bytes in UTF-8 but only 30 characters, so this passes only if the
    // limit counts characters.
    std::string thirtyLetters;
    for (int i = 0; i < 30; ++i) thirtyLetters += "č";
    EXPECT_NO_THROW(saveDefinitionField(f.catalogue.dm, 9001, "imetabele1", thirtyLetters)) << "letters, not bytes";
}
