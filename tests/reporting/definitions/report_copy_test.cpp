/*
 * Tests copying one report from a source company's database into every other company of the
 * catalogue's `baza` table with the same `vbid`. SetUp creates four databases and registers each
 * in `baza`, with one of them on another host. It gives each database report 41 with three items
 * and report 77, then replaces the source's 41 with a two-item version and drops a column from one
 * target. `kopirajIzvjestajUSveFirme` asks once, logs its catalogue query, replaces the report
 * wherever it can, and returns the copied and skipped targets. Refusing, having no other
 * companies, and a missing report each make it return false.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/db/connection.h"
#include "data/schema/table_definitions.h"
#include "reporting/definitions/report_copy.h"
#include "test_catalogue.h"

namespace tarvo::test {
namespace {

// A catalogue with the source company and three others: one sound, one whose `izvjestaj` lacks a column,
// one catalogued on another server. Each of them holds an older report 41 with three items.
class ReportCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.connected);
    source = uniqueName("src");
    sound = uniqueName("dobra");
    older = uniqueName("stara");
    remote = uniqueName("daleka");
    int id = 0;
    // Each database gets both tables and a `baza` row. `fid` runs 1 to 4 and `vbid` is always 1.
    for (const std::string& name : {source, sound, older, remote}) {
      conn().execute("create database `" + name + "`");
      conn().execute("use `" + name + "`");
      conn().execute(tableDefinition("izvjestaj"));
      conn().execute(tableDefinition("defiz"));
      // Only the database named by `remote` is catalogued on another host. The copy skips it and
      // keeps its data.
      conn().execute("insert into " + catalogue.names.ex + ".baza (naziv, vbid, fid, godina, status, host) values ('" +
                     name + "', 1, " + std::to_string(++id) + ", 2024, 'tekuca', '" +
                     (name == remote ? "drugi.server" : "localhost") + "')");
      addReport(name, 41, "Stari nalog", 3);
      addReport(name, 77, "Drugi izvještaj " + name, 1);
    }
    // The source's old 41 is replaced by "Nalog za knjiženje" with two items, so copies can be
    // told from the targets' three old items.
    conn().execute("delete from `" + source + "`.izvjestaj where id=41");
    conn().execute("delete from `" + source + "`.defiz where iid=41");
    addReport(source, 41, "Nalog za knjiženje", 2);
    // Without this column, copying into `older` fails, and its error names the column.
    conn().execute("alter table `" + older + "`.izvjestaj drop column polozi_stranu");
    conn().execute("use `" + catalogue.names.ex + "`");
  }

  db::Connection& conn() { return catalogue.connection(); }

  // Each item's `xpos` is its number `i`, which `items` sorts by.
  void addReport(const std::string& database, int id, const std::string& naziv, int items) {
    conn().execute("insert into `" + database + "`.izvjestaj (id, naziv, upitd) values (" + std::to_string(id) + ", '" +
                   naziv + "', 'select " + std::to_string(id) + "')");
    for (int i = 1; i <= items; ++i)
      conn().execute("insert into `" + database + "`.defiz (iid, sekcija, opis, xpos) values (" + std::to_string(id) +
                     ", 'h', '" + naziv + " " + std::to_string(i) + "', " + std::to_string(i) + ")");
  }

  std::string naziv(const std::string& database, int id) {
    return conn().scalar("select naziv from `" + database + "`.izvjestaj where id=" + std::to_string(id)).asString();
  }
  std::string items(const std::string& database, int id) {
    // Joins the texts in `xpos` order with '|'; for example, three items give "Stari nalog 1|Stari
    // nalog 2|Stari nalog 3".
    return conn()
        .scalar("select group_concat(opis order by xpos separator '|') from `" + database + "`.defiz where iid=" +
                std::to_string(id))
        .asString();
  }

  // Copy source: the catalogue, the source database on localhost, report 41.
  reports::ReportCopySource from() { return {catalogue.names.ex, source, "localhost", 41}; }

  TestCatalogue catalogue;
  ScriptedPrompt prompt;
  std::string source, sound, older, remote;
};

TEST_F(ReportCopy, ReplacesTheReportWhereItCanAndLeavesTheOthersUntouched) {
  // Answers yes to the single question.
  prompt.answers = {true};
  std::vector<std::string> log;
  CopyToAllProgress progress;
  progress.log = [&](const std::string& line) { log.push_back(line); };
  const auto outcome = reports::kopirajIzvjestajUSveFirme(conn(), from(), prompt, progress);
  ASSERT_TRUE(outcome);
  ASSERT_EQ(prompt.questions.size(), 1u);
  // Three databases: every other company, counted before any copy is tried.
  EXPECT_EQ(prompt.questions[0], "Promjene obuhvataju 3 baza. Nastaviti?");
  ASSERT_FALSE(log.empty());
  // The first log line is the catalogue query: same `vbid`, a name other than the source's, in id
  // order.
  EXPECT_EQ(log[0], "Izvršavam upit: select * from " + catalogue.names.ex + ".baza where vbid=1 and naziv<>\"" +
                        source + "\" order by id");

  // The sound target has the source's report and items (with ids of its own); its other report stays.
  EXPECT_EQ(naziv(sound, 41), "Nalog za knjiženje");
  // Two items, not five: the target's old items were replaced, not added to.
  EXPECT_EQ(items(sound, 41), "Nalog za knjiženje 1|Nalog za knjiženje 2");
  // The target's other report keeps its per-database name.
  EXPECT_EQ(naziv(sound, 77), "Drugi izvještaj " + sound);
  ASSERT_EQ(outcome->copied.targets.size(), 1u);
  EXPECT_TRUE(outcome->copied.targets[0].ok);

  // The target that lacks a column and the one on another server keep everything, and are reported.
  for (const std::string& untouched : {older, remote}) {
    EXPECT_EQ(naziv(untouched, 41), "Stari nalog") << untouched;
    EXPECT_EQ(items(untouched, 41), "Stari nalog 1|Stari nalog 2|Stari nalog 3") << untouched;
  }
  // Skipped targets come in catalogue order, `older` before `remote`.
  ASSERT_EQ(outcome->skipped.size(), 2u);
  EXPECT_EQ(outcome->skipped[0].target, older);
  EXPECT_NE(outcome->skipped[0].error.find("polozi_stranu"), std::string::npos) << outcome->skipped[0].error;
  EXPECT_EQ(outcome->skipped[1].target, remote);
  ASSERT_EQ(prompt.messages.size(), 1u);
  // A single closing message starts with the number of targets not copied.
  EXPECT_EQ(prompt.messages[0].rfind("Kopiranje završeno!\n\nNije kopirano (2):", 0), 0u) << prompt.messages[0];
  EXPECT_NE(prompt.messages[0].find(older), std::string::npos);
  EXPECT_NE(prompt.messages[0].find(remote), std::string::npos);

  // The source itself is unchanged.
  EXPECT_EQ(items(source, 41), "Nalog za knjiženje 1|Nalog za knjiženje 2");
}

TEST_F(ReportCopy, NoAnswerChangesNothing) {
  // A no answer returns false, changes no target and shows no message.
  prompt.answers = {false};
  EXPECT_FALSE(reports::kopirajIzvjestajUSveFirme(conn(), from(), prompt));
  EXPECT_EQ(naziv(sound, 41), "Stari nalog");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ReportCopy, WithoutOtherCompaniesThereIsNothingToDo) {
  // Leaves only the source in `baza`.
  conn().execute("delete from " + catalogue.names.ex + ".baza where naziv<>'" + source + "'");
  EXPECT_FALSE(reports::kopirajIzvjestajUSveFirme(conn(), from(), prompt));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], "Nema drugih baza!");
  EXPECT_TRUE(prompt.questions.empty());
  // Puts back `baza` rows for the three other databases, with `naziv` and `vbid` only.
  conn().execute("insert into " + catalogue.names.ex + ".baza (naziv, vbid) values ('" + sound + "', 1), ('" + older +
                 "', 1), ('" + remote + "', 1)");
}

TEST_F(ReportCopy, AMissingReportIsNotCopied) {
  reports::ReportCopySource missing = from();
  // Report 999 does not exist in the source. The copy reports "ne postoji" and no target changes.
  missing.reportId = 999;
  EXPECT_FALSE(reports::kopirajIzvjestajUSveFirme(conn(), missing, prompt));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("ne postoji"), std::string::npos);
  EXPECT_EQ(naziv(sound, 41), "Stari nalog");
}

}  // namespace
}  // namespace tarvo::test
