/*
 * Tests applying a structure-change SQL script to a list of database targets. splitByLineRule cuts
 * a script into numbered statements at lines ending in a semicolon. applyStructureChange connects
 * to each target through a supplied connector, runs the script statement by statement or whole,
 * and collects ok, failed and skipped log lines. structureTargets builds the target list for a
 * company year from the catalogue. Each test writes a temporary script and removes it after the
 * run.
 */
#include "lifecycle/structure/structure_change.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "data/catalogue/catalogue_names.h"
#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"
#include "test_server.h"

namespace tarvo::lifecycle {
namespace {

namespace fs = std::filesystem;

// The script is written in binary so CRLF endings reach the splitter unchanged.
fs::path writeScript(const std::string& name, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / (test::uniqueName("ms") + "_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Every target connects to the local test server using only its database name; its server field is
// ignored.
TargetConnector testConnector() {
    return [](const StructureTarget& target) {
        db::ConnectionParams params = test::serverParams();
        params.database = target.database;
        return db::Connection(params);
    };
}

// The count is parsed from the value's string form.
long long count(db::Connection& c, const std::string& sql) { return std::stoll(c.scalar(sql).asString()); }

TEST(LineRuleTest, StatementsEndAtALineEndingInSemicolon) {
    struct Case {
        const char* script;
        std::vector<std::string> texts;
        std::vector<size_t> lines;
        bool lastTerminated;
    };
    const Case cases[] = {
        {"a;\r\nb;\r\n", {"a;", "b;"}, {1, 2}, true},
        {"a; \t\r\nb;  ", {"a;", "b;"}, {1, 2}, true},
        {"alter table t\r\n  add x int;\r\n\r\nc;\n", {"alter table t\n  add x int;", "c;"}, {1, 4}, true},
        {"\xEF\xBB\xBF" "a;\nb", {"a;", "b"}, {1, 2}, false},
        {"a; -- note\nb;\n", {"a; -- note\nb;"}, {1}, true},
        {"\n\n  \r\n", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::vector<LineStatement> statements = splitByLineRule(c.script);
        ASSERT_EQ(statements.size(), c.texts.size());
        for (size_t i = 0; i < statements.size(); ++i) {
            // Statement numbers run from 1 in order.
            EXPECT_EQ(statements[i].number, i + 1);
            EXPECT_EQ(statements[i].text, c.texts[i]);
            EXPECT_EQ(statements[i].line, c.lines[i]);
        }
        if (!statements.empty()) {
            EXPECT_EQ(statements.back().terminated, c.lastTerminated);
        }
    }
}

TEST(StructureChangeTest, CrlfScriptAppliesEveryStatementOnEveryTarget) {
    test::ScratchDatabase first("msa"), second("msb");
    const fs::path script = writeScript("crlf.sql",
                                        "create table t(id int,\r\n  naziv char(10));\r\n"
                                        "insert into t values (1, 'a');  \r\n"
                                        "alter table t add iznos double not null default 0;\r\n");
    const StructureLog log = applyStructureChange({{"localhost", first.name()}, {"localhost", second.name()}}, script,
                                                  StructureMode::ByStatement, testConnector());
    fs::remove(script);
    EXPECT_EQ(log.failed, std::vector<std::string>{});
    // Each statement on each target adds two ok lines: 2 targets × 3 statements × 2 = 12.
    EXPECT_EQ(log.ok.size(), 2u * 3u * 2u);
    EXPECT_EQ(log.ok.front(), "OK: host=\"localhost\", baza=\"" + first.name() + "\"");
    for (const auto* database : {&first, &second}) {
        db::Connection c = database->connect();
        EXPECT_EQ(count(c, "select count(*) from t where id=1 and iznos=0"), 1);
    }
}

TEST(StructureChangeTest, FailingStatementIsReportedWithItsNumberAndTheRestGoOn) {
    test::ScratchDatabase database("msf");
    const fs::path script = writeScript("fail.sql",
                                        "create table t(id int);\r\n"
                                        "alter table nema_je add x int;\r\n"
                                        "insert into t values (7);\r\n"
                                        "insert into t values (8)\r\n");
    const StructureLog log = applyStructureChange({{"localhost", database.name()}}, script,
                                                  StructureMode::ByStatement, testConnector());
    fs::remove(script);
    // Each failure logs three lines: the target, the statement, and a message with its number and
    // line. Statement 2 fails, and the unterminated statement 4 is reported rather than run, so
    // only 7 lands in t.
    ASSERT_EQ(log.failed.size(), 6u);
    EXPECT_EQ(log.failed[0], "Greška: host=\"localhost\", baza=\"" + database.name() + "\"");
    EXPECT_EQ(log.failed[1], "        upit=\"alter table nema_je add x int;\"");
    EXPECT_NE(log.failed[2].find("upit broj 2 (red 2)"), std::string::npos) << log.failed[2];
    EXPECT_NE(log.failed[5].find("upit broj 4 (red 4)"), std::string::npos) << log.failed[5];
    db::Connection c = database.connect();
    EXPECT_EQ(count(c, "select count(*) from t"), 1);
    EXPECT_EQ(count(c, "select count(*) from t where id=7"), 1);
}

TEST(StructureChangeTest, UnreachableTargetIsLoggedAndTheNextFollows) {
    test::ScratchDatabase database("msu");
    const fs::path script = writeScript("u.sql", "create table t(id int);\n");
    // The first target's database does not exist, so it logs one failed line that starts with the
    // host. The next target still gets its two ok lines for the one statement.
    const StructureLog log = applyStructureChange(
        {{"localhost", test::uniqueName("nema")}, {"localhost", database.name()}}, script,
        StructureMode::ByStatement, testConnector());
    fs::remove(script);
    ASSERT_EQ(log.failed.size(), 1u);
    EXPECT_EQ(log.failed[0].rfind("Greška, host=\"localhost\"", 0), 0u);
    EXPECT_EQ(log.ok.size(), 2u);
}

// An installation without the sibling programs lacks their databases: they are skipped, not failures.
TEST(StructureChangeTest, AMissingOptionalDatabaseIsSkippedAndAMissingCompanyDatabaseFails) {
    test::ScratchDatabase database("mso");
    const fs::path script = writeScript("o.sql", "create table t(id int);\n");
    const std::string missing = test::uniqueName("nema");
    // The extra flags on the first target make it optional, so its absence goes to skipped. The
    // second missing database has no such flags and fails.
    const StructureLog log = applyStructureChange(
        {{"localhost", missing, false, true}, {"localhost", missing + "f"}, {"localhost", database.name()}}, script,
        StructureMode::ByStatement, testConnector());
    fs::remove(script);
    EXPECT_EQ(log.skipped, std::vector<std::string>{"baza \"" + missing + "\" ne postoji"});
    ASSERT_EQ(log.failed.size(), 1u);
    EXPECT_NE(log.failed[0].find(missing + "f"), std::string::npos);
    EXPECT_EQ(log.ok.size(), 2u);
}

TEST(StructureChangeTest, WholeScriptRunsThroughTheStreamingRunnerAndGoesOnAfterAFailure) {
    test::ScratchDatabase database("msw");
    const fs::path script = writeScript("w.sql",
                                        "create table t(id int);\r\n"
                                        "insert into t values (1); insert into nema_je values (2);\r\n"
                                        "insert into t values (3);\r\n");
    // WholeScript runs the file as one stream, so the second line's two statements run separately.
    // The failing insert is logged in three lines, the third line still runs, and t ends with rows
    // 1 and 3.
    const StructureLog log = applyStructureChange({{"localhost", database.name()}}, script,
                                                  StructureMode::WholeScript, testConnector());
    fs::remove(script);
    ASSERT_EQ(log.failed.size(), 3u);
    EXPECT_EQ(log.failed[1], "        upit=\"insert into nema_je values (2)\"");
    db::Connection c = database.connect();
    EXPECT_EQ(count(c, "select count(*) from t"), 2);
}

TEST(StructureChangeTest, TargetsOfACompanyYear) {
    test::ScratchDatabase ex("msex");
    db::Connection c = ex.connect();
    c.execute("create table kasa(godina int, firma int, imebaze char(40), imeservera char(40))");
    // Only the kasa row matching both this company and its year becomes a target.
    c.execute("insert into kasa values (2024, 3, 'kasa1', 'blagajna'), (2023, 3, 'stara', 'x'), (2024, 4, 'druga', 'y')");
    const CatalogueNames names{ex.name(), "p_finansije"};
    TFirma firma(3, "F", 2024, "fin3", "mat3", "pr3", "op3", "hf", "hm", "hp", "ho");
    // There are thirteen ByStatement targets. The matching point-of-sale database comes first, the
    // company's own required databases start at index 1, then optional year-named siblings such as
    // virman_ plus the year, and x_opl comes last.
    const auto byStatement = structureTargets(c, names, firma, StructureMode::ByStatement, {}, {});
    ASSERT_EQ(byStatement.size(), 13u);
    EXPECT_TRUE(byStatement[0].pointOfSale);
    EXPECT_EQ(byStatement[0].server, "blagajna");
    EXPECT_EQ(byStatement[0].database, "kasa1");
    EXPECT_EQ(byStatement[1].database, "pr3");
    EXPECT_EQ(byStatement[5].server, "ho");
    EXPECT_EQ(byStatement[5].database, "virman_2024");
    EXPECT_TRUE(byStatement[5].optional);
    EXPECT_FALSE(byStatement[1].optional) << "the company's own databases must be there";
    EXPECT_EQ(byStatement[12].database, "x_opl");
    // A year with no kasa row drops the point-of-sale target and leaves 12, while WholeScript
    // lists 8.
    firma.godina = 2022;
    EXPECT_EQ(structureTargets(c, names, firma, StructureMode::ByStatement, {}, {}).size(), 12u);
    EXPECT_EQ(structureTargets(c, names, firma, StructureMode::WholeScript, {}, {}).size(), 8u);
}

}  // namespace
}  // namespace tarvo::lifecycle
