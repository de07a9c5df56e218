/*
 * Checks the database connection wrapper against a live server. It covers password fallback, the
 * session's SQL mode and character set, and null and metadata reading. It also covers semicolon
 * batches, errors that carry the failing statement, the error log that keeps long statements
 * whole, transactions that roll back unless committed, escaping, and a scope that restores the
 * current database. Each test works in its own user or scratch database, so tests share no tables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "test_server.h"

using namespace tarvo;

namespace {

TEST(Connection, TriesThePasswordsInOrder) {
    const std::string user = test::uniqueName("u");
    auto admin = test::connect();
    admin.execute("create user '" + user + "'@'%' identified by 'tajna'");
    db::ConnectionParams params = test::serverParams();
    params.user = user;
    // The passwords are tried in the order given; the empty and wrong ones fail first, and the one
    // accepted is kept and reported by password().
    params.passwords = {"", "pogresna", "tajna"};
    db::Connection connection(params);
    EXPECT_EQ(connection.password(), "tajna");

    params.passwords = {"", "pogresna"};
    try {
        db::Connection refused(params);
        FAIL() << "a wrong password was accepted";
    } catch (const db::DbError& error) {
        // When no password fits, the constructor throws; 1045 is MySQL's access-denied error, and
        // the server's message names the user.
        EXPECT_EQ(error.code(), 1045u);
        EXPECT_NE(error.serverMessage().find(user), std::string::npos);
    }
    admin.execute("drop user '" + user + "'@'%'");
}

TEST(Connection, UsesTheLenientModeAndUtf8mb4) {
    auto connection = test::connect();
    // Only NO_ENGINE_SUBSTITUTION is set, so ANSI_QUOTES is off and double quotes still mark a
    // string literal, as the next check shows.
    EXPECT_EQ(connection.scalar("select @@sql_mode").asString(), "NO_ENGINE_SUBSTITUTION");
    EXPECT_EQ(connection.scalar("select @@character_set_client").asString(), "utf8mb4");
    EXPECT_EQ(connection.scalar("select \"double quoted\"").asString(), "double quoted");
    // Bosnian letters make the round trip through utf8mb4 unchanged.
    EXPECT_EQ(connection.scalar("select 'ČćŽšĐ'").asString(), "ČćŽšĐ");
}

TEST(Connection, TellsNullFromEmptyAndReadsMetadata) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    c.execute("create table t (id int auto_increment primary key, a varchar(20), b double, d date, n int)");
    c.execute("insert into t (a, b, d, n) values ('', 1.5, '2024-03-01', null), (null, null, null, 7)");
    db::ResultSet r = c.query("select a, b, d, n, a as A from t order by id");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(r.at(0, "a").isNull());
    // isNull tells NULL from an empty string, while asString, asDouble and asInt read NULL as ""
    // and 0.
    EXPECT_TRUE(r.at(1, "a").isNull());
    EXPECT_EQ(r.at(1, "a").asString(), "");
    EXPECT_EQ(r.at(1, "b").asDouble(), 0.0);
    EXPECT_EQ(r.at(0, "n").asInt(), 0);
    EXPECT_EQ(r.at(1, "n").asInt(), 7);
    EXPECT_EQ(r.at(0, "d").asString(), "2024-03-01");
    EXPECT_EQ(r.columns()[0].type, db::TypeClass::Text);
    EXPECT_EQ(r.columns()[1].type, db::TypeClass::Float);
    EXPECT_EQ(r.columns()[2].type, db::TypeClass::Date);
    EXPECT_EQ(r.columns()[3].type, db::TypeClass::Integer);
    // Asking for "A" returns column 0, the lower-case "a", so the first column whose name matches
    // is taken.
    EXPECT_EQ(*r.columnIndex("A"), 0u) << "the first of duplicate names wins";
}

TEST(Connection, RunsABatchAndReportsTheFailingStatement) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    // Several statements separated by semicolons run in one execute call.
    c.execute("create table t (id int primary key); insert into t values (1); insert into t values (2);");
    EXPECT_EQ(c.scalar("select count(*) from t").asInt(), 2);
    // execute returns the number of rows changed, here both.
    EXPECT_EQ(c.execute("update t set id = id + 10"), 2u);
    try {
        c.execute("select * from missing_table");
        FAIL();
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.statement(), "select * from missing_table");
        EXPECT_NE(error.serverMessage().find("missing_table"), std::string::npos);
    }
    EXPECT_EQ(c.scalar("select 5").asInt(), 5) << "the connection is usable after an error";
}

TEST(Connection, ALongFailingStatementIsCutInTheTextAndLoggedWhole) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    const std::string tail = "'kraj_" + test::uniqueName("naredbe") + "'";
    // The unique tail lets the log search find this run's statement among earlier ones.
    const std::string statement = "select * from missing_table where opis in ('" + std::string(50000, 'x') + "'," + tail + ")";
    try {
        c.execute(statement);
        FAIL();
    } catch (const db::DbError& error) {
        const std::string shown = error.what();
        // what() is cut to a few hundred characters but keeps the server's message and the log
        // path, while statement() still holds the full text.
        EXPECT_LT(shown.size(), 1000u) << "a message box shows a few hundred characters";
        EXPECT_NE(shown.find("missing_table"), std::string::npos) << "the server's message";
        EXPECT_NE(shown.find(db::errorLogPath().string()), std::string::npos) << "the box names the log";
        EXPECT_EQ(error.statement(), statement);
        std::ifstream log(db::errorLogPath(), std::ios::binary);
        const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find(std::string(50000, 'x') + "'," + tail), std::string::npos) << "the whole statement";
    }
    try {
        c.execute("select * from missing_table");
        FAIL();
    } catch (const db::DbError& error) {
        // The note about the statement being written to the log appears only when the statement
        // was cut.
        EXPECT_EQ(std::string(error.what()).find("zapisana"), std::string::npos) << "a short statement is shown whole";
    }
}

TEST(Connection, RolledBackTransactionLeavesNothing) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    // InnoDB is needed because MySQL's MyISAM tables ignore rollback.
    c.execute("create table t (id int auto_increment primary key, a varchar(10)) engine=InnoDB");
    {
        db::Transaction transaction(c);
        // Inside the transaction the insert is visible and gets id 1.
        c.execute("insert into t (a) values ('x')");
        EXPECT_EQ(c.lastInsertId(), 1u);
    }
    // The transaction went out of scope without commit, so the insert was rolled back.
    EXPECT_EQ(c.scalar("select count(*) from t").asInt(), 0);
    {
        db::Transaction transaction(c);
        c.execute("insert into t (a) values ('y')");
        transaction.commit();
    }
    EXPECT_EQ(c.scalar("select count(*) from t").asInt(), 1);
}

TEST(Connection, EscapesQuotesAndBackslashes) {
    auto c = test::connect();
    const std::string nasty = "a'b\"c\\d";
    // A single quote, a double quote and a backslash all survive escaping and come back unchanged.
    EXPECT_EQ(c.scalar("select '" + c.escape(nasty) + "'").asString(), nasty);
}

TEST(Connection, DatabaseScopeRestoresTheCurrentDatabase) {
    test::ScratchDatabase first, second;
    auto c = first.connect();
    {
        // The scope records the current database and selects it again when it ends.
        db::DatabaseScope scope(c);
        c.selectDatabase(second.name());
        EXPECT_EQ(c.currentDatabase(), second.name());
    }
    EXPECT_EQ(c.currentDatabase(), first.name());
}

}  // namespace
