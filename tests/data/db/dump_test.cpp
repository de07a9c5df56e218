/*
 * Round-trips tables through dumpTables and restoreDump between scratch databases, comparing
 * CHECKSUM TABLE and SHOW CREATE TABLE output of source and target. It also restores files written
 * by the mariadb-dump command against the same test server. fill supplies rows with quotes,
 * backslashes, semicolons, CRLF, empty strings and NULLs, so the script text must escape all of
 * them. One case cuts a dump short to check that a failed restore still leaves the table's keys in
 * place. The last test covers how runScript splits a script and its two error modes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/db/bulk_loader.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/script.h"
#include "test_server.h"

using namespace tarvo;

namespace {

// CHECKSUM TABLE returns one row of table name and checksum; column 1 is the checksum, which
// matches only when the rows match.
std::string checksum(db::Connection& c, const std::string& table) {
    return c.query("checksum table " + table).at(0, 1).asString();
}

// Every seventh row gets a NULL date (i = 7, 14, ...) and every third an empty text instead of the
// CRLF value, so both NULL and '' appear; flush sends what the loader still holds before the count
// is checked.
void fill(db::Connection& c) {
    c.execute(
        "create table nalog (id int primary key, opis varchar(60), ukdug double, datum date, napomena text);"
        "create table konnal (id int auto_increment primary key, nalogid int, opis varchar(60))");
    db::BulkLoader loader(c, "nalog", {"id", "opis", "ukdug", "datum", "napomena"}, 256);
    for (int i = 1; i <= 500; ++i) {
        loader.add({db::Value(std::to_string(i)), db::Value("Nalog 'č\"\\; " + std::to_string(i)),
                    db::Value(std::to_string(i * 1.25)), i % 7 ? db::Value("2024-01-15") : db::Value::null(),
                    i % 3 ? db::Value("red\r\nnovi") : db::Value("")});
    }
    loader.flush();
    EXPECT_EQ(loader.rowsLoaded(), 500u);
    // Ids 1 to 3, with one NULL and one empty opis, which the restore must keep apart.
    c.execute("insert into konnal (nalogid, opis) values (1, null), (1, ''), (2, 'x')");
}

TEST(Dump, RoundTripKeepsEveryRow) {
    test::ScratchDatabase source, target;
    auto c = source.connect();
    fill(c);
    const std::string nalog = checksum(c, "nalog"), konnal = checksum(c, "konnal");

    std::stringstream script;
    // An empty table list dumps every table, as both tables are restored below.
    db::dumpTables(c, source.name(), {}, script);

    auto t = target.connect();
    t.execute("create table nalog (id int)");  // replaced by the dump
    db::restoreDump(t, script);
    EXPECT_EQ(checksum(t, "nalog"), nalog);
    EXPECT_EQ(checksum(t, "konnal"), konnal);
    EXPECT_EQ(t.scalar("select count(*) from konnal where opis is null").asInt(), 1);
    t.execute("insert into konnal (nalogid) values (9)");
    EXPECT_EQ(t.lastInsertId(), 4u) << "auto-increment continues after the kept ids";
}

TEST(Dump, ListedTablesOnly) {
    test::ScratchDatabase source;
    auto c = source.connect();
    fill(c);
    std::stringstream script;
    db::dumpTables(c, source.name(), {"konnal"}, script);
    // Table names appear backquoted in the script, so searching for `nalog` cannot match another
    // table's name.
    EXPECT_EQ(script.str().find("`nalog`"), std::string::npos);
    EXPECT_NE(script.str().find("`konnal`"), std::string::npos);
}

TEST(Dump, RestoresAFileWrittenByMariadbDump) {
    test::ScratchDatabase source, target;
    auto c = source.connect();
    fill(c);
    const std::string nalog = checksum(c, "nalog");
    const auto params = test::serverParams();
    const std::string file = ::testing::TempDir() + "/" + source.name() + ".sql";
    const std::string command = "mariadb-dump --no-defaults -h 127.0.0.1 -P " + std::to_string(params.port) +
                                " -u root --routines " + source.name() + " > " + file;
    // Needs the mariadb-dump program on the path; a nonzero exit status fails the test here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto t = target.connect();
    std::ifstream in(file, std::ios::binary);
    db::restoreDump(t, in);
    EXPECT_EQ(checksum(t, "nalog"), nalog);
    // A dump file changes these session settings for its own load, and restoreDump must leave the
    // session with the values checked here and still on the target database.
    EXPECT_EQ(t.scalar("select @@foreign_key_checks").asInt(), 1) << "session settings are put back";
    EXPECT_EQ(t.scalar("select @@sql_mode").asString(), "NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(t.currentDatabase(), target.name());
    std::remove(file.c_str());
}

std::string definition(db::Connection& c, const std::string& table) {
    return c.query("show create table " + table).at(0, 1).asString();
}

// Secondary indexes are built after the rows; every table still comes back with its whole definition,
// also when the restore stops in the middle of a table's rows.
TEST(Dump, RestoredTablesKeepTheirWholeDefinition) {
    test::ScratchDatabase source, ours, theirs, broken;
    auto c = source.connect();
    c.execute(
        "create table o (id int primary key, a varchar(20), b int, key ia (a), unique key ub (b), key iab (a, b));"
        "create table p (id int primary key, oid int, n int, key n (n),"
        " constraint fk foreign key (oid) references o (id));"
        "insert into o values (1,'x',1),(2,'y',2),(3,null,null); insert into p values (1,1,5),(2,3,null)");
    const std::string o = definition(c, "o"), p = definition(c, "p"), sum = checksum(c, "o");

    std::stringstream script;
    db::dumpTables(c, source.name(), {"o", "p"}, script);
    auto t = ours.connect();
    db::restoreDump(t, script);
    EXPECT_EQ(definition(t, "o"), o);
    EXPECT_EQ(definition(t, "p"), p);
    EXPECT_EQ(checksum(t, "o"), sum);

    const auto params = test::serverParams();
    const std::string file = ::testing::TempDir() + "/" + source.name() + "_keys.sql";
    const std::string command = "mariadb-dump --no-defaults -h 127.0.0.1 -P " + std::to_string(params.port) +
                                " -u root " + source.name() + " o p > " + file;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto m = theirs.connect();
    std::ifstream in(file, std::ios::binary);
    db::restoreDump(m, in);
    EXPECT_EQ(definition(m, "o"), o);
    EXPECT_EQ(definition(m, "p"), p);
    EXPECT_EQ(checksum(m, "o"), sum);
    std::remove(file.c_str());

    // Right after the rows of o, while its indexes are still to come.
    std::stringstream failing(script.str().substr(0, script.str().find("DROP TABLE IF EXISTS `p`")) +
                              "INSERT INTO `o` VALUES (1,'z',9);\n");
    auto b = broken.connect();
    EXPECT_THROW(db::restoreDump(b, failing), db::DbError);
    EXPECT_EQ(definition(b, "o"), o);
}

TEST(Script, RunsWithCommentsAndQuotedSemicolonsAndCollectsErrors) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    const std::string script =
        "-- a table; with a comment\r\n"
        "create table t (id int primary key, a varchar(20)); /* block; comment */\r\n"
        "insert into t values (1, 'x;y'), (2, \"it\\\"s\");\r\n"
        "insert into t values (1, 'duplicate');\r\n"
        "# hash comment\r\n"
        "insert into t values (3, 'z')";
    // With Continue each failing statement is recorded and the rest still run; only the repeated
    // id 1 fails.
    auto errors = db::runScript(c, script, db::OnError::Continue);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].statement.find("duplicate"), std::string::npos);
    // The quoted semicolon and the escaped double quote stay inside their values, and no comment
    // line splits off a statement.
    EXPECT_EQ(c.scalar("select group_concat(a order by id separator '|') from t").asString(), "x;y|it\"s|z");

    EXPECT_THROW(db::runScript(c, "insert into t values (4, 'a'); insert into t values (4, 'b'); "
                                  "insert into t values (5, 'c')",
                               db::OnError::Stop),
                 db::DbError);
    // Rows 1 to 3 plus (4, 'a'); Stop throws on the second id 4, so (5, 'c') never runs.
    EXPECT_EQ(c.scalar("select count(*) from t").asInt(), 4) << "stops at the first failure";
}

}  // namespace
