/*
 * Tests for report definitions, run against a fixture database that the constructor fills for
 * every test: report 43 with a header, a detail and a footer item, an empty report 50, and two
 * data rows. Free functions copy one item, take over all items of a report, open a new report
 * number and copy a whole report. The designer and the list editor wrap those operations in edit,
 * confirm and save steps. The tests check the resulting defiz and izvjestaj rows and what the
 * engine draws or prints afterwards. The last tests dump both tables to files under KELMA_HOME and
 * load them back, including a broken file and a missing table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/schema/table_definitions.h"
#include "journal/tables/table_file.h"
#include "report_fixture.h"
#include "reporting/definitions/definition_items.h"
#include "reporting/definitions/report_designer.h"
#include "reporting/definitions/report_list_editor.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Fixture shared by every test here. Report 43 is the source of all copies; report 50 is the
// target that starts without items.
class Definitions : public ReportFixture {
 protected:
  Definitions() {
    // Values are SQL literals, so texts carry their own quotes. The query lists `naziv` from
    // `stavke`, which the detail item's attribute prints.
    defineReport(43, {{"naziv", "'Kartica'"}, {"upitd", "'select naziv from stavke order by id'"}});
    // The header item's key 'p1' is the one the designer test fills with 2000 for its trial print.
    addItem(43, 'h', {{"opis", "'SUBANALITIČKA KARTICA'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'p1'"}, {"xpos", "1"}, {"ypos", "0.5"}});
    addItem(43, 'd', {{"atribut", "'naziv'"}, {"xpos", "1"}, {"imefonta", "'Arial'"}, {"velfonta", "11"}});
    addItem(43, 'f', {{"kljuc", "'p2'"}, {"linetype", "'prava'"}});
    // Report 50 has no items. The tests expect any newly created report number to be above 50.
    defineReport(50, {{"naziv", "'Zaključni list'"}});
    fillRows(2);
  }

  // Returns the single value of any query as an integer. The tests use it for ids and iids as well
  // as for counts.
  long long count(const std::string& sql) { return connection.scalar(sql).asInt(); }

  // The texts of the report's first page as the engine draws them.
  std::vector<std::string> firstPage(int report) {
    // EXPECT rather than ASSERT, so a failed reload still draws the page and reports what it got.
    EXPECT_TRUE(rep.Reload(std::to_string(report)));
    RecordingSurface surface;
    // Draws page 1 onto a surface that only records the texts.
    rep.CrtajStranu(surface, 1);
    return surface.texts();
  }

  static bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

// Pairs of items (a, b) equal in every column but their id and report number, NULLs included.
std::string sameItems() {
  // The join condition `on 1` pairs every row with every row. Each listed column then adds a `<=>`
  // test, MySQL's null-safe equality, so two NULLs count as equal. `id` and `iid` are not in the
  // list, so a copy in another report still matches its original.
  std::string sql = "select count(*) from defiz a join defiz b on 1";
  for (const char* column : {"sekcija", "opis", "opfmt", "prikaziopis", "atribut", "kljuc", "akfmt", "imefonta",
                             "stilfonta", "velfonta", "linetype", "lx", "ly", "ltox", "ltoy", "xpos", "ypos", "sirina",
                             "redova", "vrvpomak", "brushcolor", "spejsing"})
    sql += std::string(" and a.") + column + " <=> b." + column;
  return sql;
}

TEST_F(Definitions, CopyAnItemIntoAnotherReport) {
  // `count` fetches the id of report 43's only 'd' item.
  const long long item = count("select id from defiz where iid=43 and sekcija='d'");
  const long long copy = reports::kopirajStavku(connection, db.name(), item, 50);
  EXPECT_NE(copy, item);
  EXPECT_EQ(count("select iid from defiz where id=" + std::to_string(copy)), 50);
  // Narrowed to the one pair (original, copy), the count is 1 only if every listed column matches.
  EXPECT_EQ(count(sameItems() + " where a.id=" +
                  std::to_string(item) + " and b.id=" + std::to_string(copy)),
            1);
  // Copying leaves the source report with its three items.
  EXPECT_EQ(count("select count(*) from defiz where iid=43"), 3);
  // An item id that has no row makes the copy throw.
  EXPECT_THROW(reports::kopirajStavku(connection, db.name(), 99999, 50), std::runtime_error);
}

TEST_F(Definitions, TakeOverTheItemsOfAnotherReport) {
  // Returns how many items were taken over, one per item of report 43.
  EXPECT_EQ(reports::preuzmiStavke(connection, db.name(), 43, 50), 3u);
  EXPECT_EQ(count("select count(*) from defiz where iid=50"), 3);
  // Each of the three items of 43 pairs with exactly one item of 50, because the three originals
  // differ from one another.
  EXPECT_EQ(count(sameItems() + " where a.iid=43 and b.iid=50"),
            3);
}

TEST_F(Definitions, ANewReportAndItsFirstItem) {
  const int number = reports::otvoriNoviIzvjestaj(connection, db.name());
  EXPECT_GT(number, 50);
  // The new report's `det_rps` is expected to be 40.
  EXPECT_EQ(count("select det_rps from izvjestaj where id=" + std::to_string(number)), 40);
  // "+ (INSERT)" in the designer: an item whose iid is the new report's number.
  ASSERT_TRUE(rep.Reload(std::to_string(number)));
  // Naming the table `defiz` lets the dataset's insert and post write to that table.
  db::Dataset items = db::Dataset::query(connection, "select * from defiz where iid=" + std::to_string(number), "defiz");
  items.open();
  items.insert();
  // The iid comes from the reloaded definition, which shows that `Reload` put the new number into
  // `rep.definition()`.
  items.setField("iid", db::Value(std::to_string(rep.definition().id)));
  items.post();
  EXPECT_EQ(count("select count(*) from defiz where iid=" + std::to_string(number)), 1);
}

TEST_F(Definitions, CopyAReportUnderANewNumber) {
  const int copy = reports::kopirajIzvjestajUNovi(connection, db.name(), 43);
  EXPECT_GT(copy, 50);
  EXPECT_EQ(connection.scalar("select naziv from izvjestaj where id=" + std::to_string(copy)).asString(), "Kartica");
  EXPECT_EQ(count(sameItems() + " where a.iid=43 and b.iid=" + std::to_string(copy)),
            3);
  EXPECT_THROW(reports::kopirajIzvjestajUNovi(connection, db.name(), 4242), std::runtime_error);
}

// The heading edited in the designer's item is what the next run prints.
TEST_F(Definitions, AnItemEditedInTheDesignerIsPrintedByTheNextRun) {
  // The designer shares `rep` with the fixture, so `firstPage` and the trial print see what the
  // designer saves.
  reports::ReportDesigner designer(rep, connection, db.name(), prompt);
  ASSERT_TRUE(designer.Reload(43));
  // Checks that the old heading is printed before the edit.
  EXPECT_TRUE(contains(firstPage(43), "SUBANALITIČKA KARTICA"));
  // `firstPage` reloaded the shared engine, so the designer is reloaded before its items are
  // edited.
  ASSERT_TRUE(designer.Reload(43));
  db::Dataset& items = designer.items().dataset();
  EXPECT_EQ(items.recordCount(), 3u);
  // Makes the header item the current record, which is the one `ispravka` edits.
  ASSERT_TRUE(items.locate("sekcija", "h"));
  ASSERT_TRUE(designer.items().ispravka());
  ASSERT_TRUE(designer.items().setInput("opis", "KARTICA KONTA"));
  // `potvrdi` returns a result whose `saved` flag tells whether the row was written.
  ASSERT_TRUE(designer.items().potvrdi().saved);

  // Gives the key 'p1' the value 2000 for the trial print, and the printed text must contain it.
  designer.setTestKeys({{"p1", "2000"}});
  const fs::path pdf = outputFile("probni.pdf");
  // On failure, the last prompt message explains why the print did not run.
  ASSERT_TRUE(designer.probniIspis(pdf)) << (prompt.messages.empty() ? "" : prompt.messages.back());
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("KARTICA KONTA"), std::string::npos) << text;
  // The old heading must be gone, not printed beside the new one.
  EXPECT_EQ(text.find("SUBANALITIČKA"), std::string::npos);
  EXPECT_NE(text.find("2000"), std::string::npos);
}

TEST_F(Definitions, DesignerSavesTheDefinitionRow) {
  reports::ReportDesigner designer(rep, connection, db.name(), prompt);
  ASSERT_TRUE(designer.Reload(43));
  ASSERT_TRUE(designer.definition().ispravka());
  ASSERT_TRUE(designer.definition().setInput("naziv", "Kartica konta"));
  // The value uses a decimal comma, "0,25", and is expected to reach the definition as 0.25.
  ASSERT_TRUE(designer.definition().setInput("razmakd", "0,25"));
  // Saving updates the engine's definition and ends editing.
  ASSERT_TRUE(designer.snimiParametre());
  EXPECT_EQ(rep.definition().naziv, "Kartica konta");
  EXPECT_DOUBLE_EQ(rep.definition().razmakd, 0.25);
  EXPECT_FALSE(designer.definition().editing());
}

// "+ (INSERT)" on a freshly created definition gives an item of that definition.
TEST_F(Definitions, DesignerNewReportAndItsFirstItem) {
  reports::ReportDesigner designer(rep, connection, db.name(), prompt);
  ASSERT_TRUE(designer.Reload(43));
  // Opening a new report also switches the designer and `rep` to the new number.
  ASSERT_TRUE(designer.otvoriNoviIzvjestaj());
  const int created = designer.report();
  EXPECT_GT(created, 50);
  EXPECT_EQ(rep.definition().id, created);
  // `novaStavka` starts an item of the current, new report, which `setInput` and `potvrdi` then
  // fill and save.
  ASSERT_TRUE(designer.novaStavka());
  ASSERT_TRUE(designer.items().setInput("opis", "Naslov"));
  ASSERT_TRUE(designer.items().potvrdi().saved);
  EXPECT_EQ(count("select count(*) from defiz where opis='Naslov' and iid=" + std::to_string(created)), 1);
}

TEST_F(Definitions, DesignerCopiesTheReportAndTakesOverItems) {
  reports::ReportDesigner designer(rep, connection, db.name(), prompt);
  ASSERT_TRUE(designer.Reload(43));
  // The copy gets a new number, the designer moves to it, and the copy shows the source's three
  // items and name.
  ASSERT_TRUE(designer.kopirajIzvjestajUNovi());
  const int copy = designer.report();
  EXPECT_NE(copy, 43);
  EXPECT_EQ(designer.items().dataset().recordCount(), 3u);
  EXPECT_EQ(rep.definition().naziv, "Kartica");

  ASSERT_TRUE(designer.Reload(50));
  ASSERT_TRUE(designer.preuzmiStavke(43));
  EXPECT_EQ(designer.items().dataset().recordCount(), 3u);
  // The first item of report 50 is made current. `kopirajStavku(43)` then copies it back into 43,
  // which raises 43's items from three to four.
  designer.items().dataset().first();
  ASSERT_TRUE(designer.kopirajStavku(43));
  EXPECT_EQ(count("select count(*) from defiz where iid=43"), 4);

  // Answers yes to the deletion question.
  prompt.answers = {true};
  ASSERT_TRUE(designer.brisiStavku());
  EXPECT_EQ(designer.items().dataset().recordCount(), 2u);
  // The list holds 43, 50 and the copy made above, three reports in all, with 43 first.
  const auto list = designer.izvjestaji();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (std::pair<int, std::string>{43, "Kartica"}));
}

// Adds a per-database temporary directory, exported as KELMA_HOME, where the dumps go under
// `tabele`. The destructor removes the directory.
class DefinitionFiles : public Definitions {
 protected:
  DefinitionFiles() {
    family = fs::temp_directory_path() / (db.name() + "-kelma");
    // The last argument, 1, makes `setenv` overwrite any existing value.
    setenv("KELMA_HOME", family.c_str(), 1);
    // Replaces the dataset built by the member initialiser and opens it.
    list = db::Dataset::table(connection, "izvjestaj");
    list.open();
  }
  ~DefinitionFiles() override { fs::remove_all(family); }

  fs::path family;
  db::Dataset list = db::Dataset::table(connection, "izvjestaj");
};

TEST_F(DefinitionFiles, EditSaveLoadBothTables) {
  reports::ReportListEditor editor(list, connection, prompt);
  ASSERT_TRUE(list.locate("id", "43"));
  ASSERT_TRUE(editor.ispravka());
  ASSERT_TRUE(editor.setInput("naziv", "Kartica konta"));
  ASSERT_TRUE(editor.potvrdi().saved);
  // A failed reload compares "" and so fails the check.
  EXPECT_EQ(rep.Reload("43") ? rep.definition().naziv : "", "Kartica konta");

  // Dumps `defiz` and `izvjestaj` to `defiz.sql` and `izvjestaj.sql`; the last message is "OK".
  editor.snimiTabeluUFajl();
  EXPECT_TRUE(fs::exists(family / "tabele" / "defiz.sql"));
  EXPECT_TRUE(fs::exists(family / "tabele" / "izvjestaj.sql"));
  EXPECT_EQ(prompt.messages.back(), "OK");

  // Damages both tables so that the load has something to restore: three items of 43 and the
  // edited name.
  connection.execute("delete from defiz where iid=43");
  connection.execute("update izvjestaj set naziv='pokvareno'");
  editor.ucitajTabeluIzFajla();
  // `rfind(..., 0) == 0` checks that the message begins with "OK".
  EXPECT_EQ(prompt.messages.back().rfind("OK", 0), 0u) << prompt.messages.back();
  EXPECT_EQ(count("select count(*) from defiz where iid=43"), 3);
  EXPECT_EQ(connection.scalar("select naziv from izvjestaj where id=43").asString(), "Kartica konta");
}

// A broken izvjestaj.sql: the items loaded before it go back, so definitions and items stay together.
TEST_F(DefinitionFiles, AFailedLoadOfTheDefinitionsPutsTheItemsBack) {
  reports::ReportListEditor editor(list, connection, prompt);
  editor.snimiTabeluUFajl();
  // Replaces `izvjestaj.sql` with a drop followed by an invalid statement, so the load fails after
  // the drop.
  std::ofstream(family / "tabele" / "izvjestaj.sql", std::ios::trunc) << "drop table if exists izvjestaj;\nnije sql;\n";
  // An item added after the dump survives the failed load. This shows `defiz` went back to its
  // state before the load, not to the dumped one.
  connection.execute("insert into defiz (iid, opis) values (43, 'nova stavka')");
  editor.ucitajTabeluIzFajla();
  EXPECT_EQ(prompt.messages.back().rfind("GREŠKA!", 0), 0u) << prompt.messages.back();
  EXPECT_NE(prompt.messages.back().find("DEFIZ je vraćena"), std::string::npos) << prompt.messages.back();
  EXPECT_EQ(count("select count(*) from defiz where opis='nova stavka'"), 1);
  // Both reports are still there, although the broken file dropped the table.
  EXPECT_EQ(count("select count(*) from izvjestaj"), 2);
}

TEST_F(DefinitionFiles, AFailedDumpOfTheItemsIsReportedAndTheDefinitionsAreStillSaved) {
  // With `defiz` renamed, its dump fails. The table gets its name back at the end of the test.
  connection.execute("rename table defiz to defiz_drugdje");
  reports::ReportListEditor editor(list, connection, prompt);
  editor.snimiTabeluUFajl();
  ASSERT_GE(prompt.messages.size(), 2u);
  // The second-to-last message is the error for DEFIZ, and the last is "OK" for `izvjestaj`.
  EXPECT_EQ(prompt.messages[prompt.messages.size() - 2], "GREŠKA - tabela DEFIZ!");
  EXPECT_EQ(prompt.messages.back(), "OK");
  EXPECT_TRUE(fs::exists(family / "tabele" / "izvjestaj.sql"));
  connection.execute("rename table defiz_drugdje to defiz");
}

}  // namespace
}  // namespace tarvo::test
