/*
 * Runs db::TableSwap and db::replaceTableFromScript against a scratch server database and checks
 * that the live table konto is only ever replaced whole. A TableSwap works in a staging database,
 * and swap() refuses a built table whose columns differ from the live one. Once the TableSwap
 * object is gone, the staging database with the old table is gone too. A failing statement, a
 * second statement hidden in one text, a statement over max_allowed_packet and a loader killed
 * part way must each leave the live table's checksum as it was.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/table_swap.h"
#include "test_server.h"

using namespace tarvo;

namespace {

// "checksum table" returns one row of table name and checksum; column 1 is used as a fingerprint
// that stays equal while the rows do.
std::string checksum(db::Connection& c, const std::string& table) {
    return c.query("checksum table " + table).at(0, 1).asString();
}

long long count(db::Connection& c, const std::string& sql) { return c.scalar(sql).asInt(); }

void createKonto(db::Connection& c, int rows) {
    c.execute("create table konto (id char(9) not null primary key, naziv char(60)) engine=InnoDB");
    std::string insert = "insert into konto values ";
    // Builds a single multi-row insert with quoted char ids; rows=2 gives ('1','Konto
    // 1'),('2','Konto 2').
    for (int i = 1; i <= rows; ++i) insert += (i > 1 ? ",('" : "('") + std::to_string(i) + "','Konto " + std::to_string(i) + "')";
    c.execute(insert);
}

bool databaseExists(db::Connection& c, const std::string& name) {
    return count(c, "select count(*) from information_schema.schemata where schema_name='" + name + "'") > 0;
}

// A dump of konto with `rows` rows in statements of 100 rows each.
std::string kontoScript(int rows, const std::string& naziv) {
    // Starts with a drop and create of konto, so a script load replaces both the structure and the
    // rows.
    std::string script =
        "SET NAMES utf8mb4;\nDROP TABLE IF EXISTS `konto`;\n"
        "CREATE TABLE `konto` (`id` char(9) NOT NULL, `naziv` char(60) DEFAULT NULL, PRIMARY KEY (`id`)) "
        "ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;\n";
    for (int i = 1; i <= rows; ++i) {
        // i % 100 == 1 opens a new INSERT. With rows=250 this gives three statements holding rows
        // 1-100, 101-200 and 201-250.
        script += (i % 100 == 1 ? "INSERT INTO `konto` VALUES ('" : ",('") + std::to_string(i) + "','" + naziv + "')";
        if (i % 100 == 0 || i == rows) script += ";\n";
    }
    // The closing SET gives the tests a fixed anchor: they use rfind("SET UNIQUE") to slip extra
    // statements in after the last INSERT.
    return script + "SET UNIQUE_CHECKS=1;\n";
}

TEST(TableSwap, ReplacesTheLiveTableInOneStep) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    createKonto(c, 5);
    std::string staging;
    {
        db::TableSwap swap(c, scratch.name(), "konto");
        staging = swap.stagingDatabase();
        swap.createLikeLive();
        // konto is unqualified here, yet lands in the staging database, while the live table is
        // reached only through liveTable().
        swap.execute("insert into konto values ('9','Novi'),('8','Drugi')");
        EXPECT_EQ(count(c, "select count(*) from " + swap.liveTable()), 5) << "the live table is untouched before the swap";
        // swap() returns the row count of the table it put live: two rows were inserted.
        EXPECT_EQ(swap.swap(), 2u);
    }
    EXPECT_EQ(c.currentDatabase(), scratch.name()) << "the current database is restored";
    EXPECT_EQ(count(c, "select count(*) from konto"), 2);
    EXPECT_FALSE(databaseExists(c, staging)) << "the old table leaves with the staging database";
}

TEST(TableSwap, RefusesATableWithOtherColumnsOrNone) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    createKonto(c, 3);
    const std::string before = checksum(c, "konto");
    {
        db::TableSwap swap(c, scratch.name(), "konto");
        // Three refusals follow: a staging table with a column missing, one with a column of
        // another type, and no staging table at all. Each must throw, and the checksum at the end
        // shows the live table survived all three.
        swap.execute("create table konto (id char(9) not null primary key)");
        EXPECT_THROW(swap.swap(), db::DbError);
    }
    {
        db::TableSwap swap(c, scratch.name(), "konto");
        swap.execute("create table konto (id char(12) not null primary key, naziv char(60))");
        EXPECT_THROW(swap.swap(), db::DbError) << "a changed column type";
    }
    {
        db::TableSwap swap(c, scratch.name(), "konto");
        EXPECT_THROW(swap.swap(), db::DbError) << "nothing was built";
    }
    EXPECT_EQ(checksum(c, "konto"), before);
}

TEST(TableSwap, ScriptFailureNamesTheStatementAndKeepsTheTable) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    createKonto(c, 3);
    const std::string before = checksum(c, "konto");

    std::string script = kontoScript(250, "x");
    // The first INSERT already holds id '1', so this added statement fails after all 250 rows are
    // in staging. The result names it without its semicolon.
    script.insert(script.rfind("SET UNIQUE"), "INSERT INTO `konto` VALUES ('1','dupli ključ');\n");
    std::istringstream in(script);
    const db::TableSwapResult result = db::replaceTableFromScript(c, scratch.name(), "konto", in);
    EXPECT_FALSE(result.replaced);
    EXPECT_NE(result.error.find("Duplicate"), std::string::npos) << result.error;
    EXPECT_EQ(result.statement, "INSERT INTO `konto` VALUES ('1','dupli ključ')");
    EXPECT_EQ(checksum(c, "konto"), before);

    // A second load on the same connection succeeds, so the failed one left nothing behind that
    // blocks a new staging database.
    std::istringstream whole(kontoScript(250, "y"));
    const db::TableSwapResult loaded = db::replaceTableFromScript(c, scratch.name(), "konto", whole);
    EXPECT_TRUE(loaded.replaced) << loaded.error;
    EXPECT_EQ(loaded.rows, 250u);
    EXPECT_EQ(count(c, "select count(*) from konto where naziv='y'"), 250);
}

// The load's session takes one statement per text, so a second statement slipped into one never runs.
TEST(TableSwap, ASecondStatementInOneTextNeverRuns) {
    test::ScratchDatabase scratch, other("tudja");
    auto c = scratch.connect();
    createKonto(c, 3);
    c.execute("create table `" + other.name() + "`.t (id int)");
    const std::string before = checksum(c, "konto");
    std::string script = kontoScript(5, "x");
    script.insert(script.rfind("SET UNIQUE"), "DELIMITER $$\nINSERT INTO `konto` VALUES ('9','x'); DROP TABLE `" +
                                                  other.name() + "`.`t`$$\nDELIMITER ;\n");
    std::istringstream in(script);
    const db::TableSwapResult result = db::replaceTableFromScript(c, scratch.name(), "konto", in);
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(checksum(c, "konto"), before);
    EXPECT_EQ(count(c, "select count(*) from information_schema.tables where table_schema='" + other.name() + "'"), 1);
    // After a load, the caller's connection accepts several statements in one text again.
    EXPECT_NO_THROW(c.execute("set @a=1; set @b=2")) << "the caller's session takes several again";
}

TEST(TableSwap, StatementOverThePacketSizeIsRefusedAndTheConnectionLives) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    createKonto(c, 3);
    const std::string before = checksum(c, "konto");
    const long long packet = count(c, "select @@max_allowed_packet");
    std::string script = kontoScript(1, "x");
    script.insert(script.rfind("SET UNIQUE"),
                  "INSERT INTO `konto` VALUES ('2','" + std::string(static_cast<size_t>(packet) + 10, 'a') + "');\n");
    std::istringstream in(script);
    const db::TableSwapResult result = db::replaceTableFromScript(c, scratch.name(), "konto", in);
    EXPECT_FALSE(result.replaced);
    EXPECT_NE(result.error.find("max_allowed_packet"), std::string::npos) << result.error;
    EXPECT_LE(result.statement.size(), 310u) << "the statement is cut to a readable length";
    EXPECT_EQ(checksum(c, "konto"), before) << "the connection still works and the table is whole";
}

// A child process loads a large file and is killed at several points; each time the live table is whole,
// old or new, and the next swap clears what the dead session left.
TEST(TableSwap, KilledLoadLeavesTheOldOrTheNewTableWhole) {
    test::ScratchDatabase scratch;
    auto c = scratch.connect();
    createKonto(c, 40);
    const std::string old = checksum(c, "konto");
    const std::string script = kontoScript(30000, "novi");

    std::vector<std::string> stagings;
    // Thresholds 0, 5000 and 20000 wait until staging holds more rows than that before the kill;
    // -1 skips the wait and kills right after the id arrives.
    for (long long threshold : {0LL, 5000LL, 20000LL, -1LL}) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child opens its own connection and sends its connection id through the pipe; the
        // parent builds the staging database name from stagingPrefix and that id.
        if (child == 0) {
            close(pipeFds[0]);
            auto own = scratch.connect();
            const long long id = own.scalar("select connection_id()").asInt();
            if (write(pipeFds[1], &id, sizeof id) != sizeof id) _exit(2);
            std::istringstream in(script);
            // _exit leaves without running the destructors and exit handlers the child inherited
            // through fork.
            _exit(db::replaceTableFromScript(own, scratch.name(), "konto", in).replaced ? 0 : 1);
        }
        close(pipeFds[1]);
        long long id = 0;
        ASSERT_EQ(read(pipeFds[0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
        close(pipeFds[0]);
        const std::string staging = db::stagingPrefix(c) + std::to_string(id);
        stagings.push_back(staging);
        // Wait until the staging table holds more rows than the threshold, then kill the loader.
        for (int i = 0; i < 6000 && threshold >= 0; ++i) {
            try {
                if (count(c, "select count(*) from `" + staging + "`.konto") > threshold) break;
            } catch (const db::DbError&) {
                // not created yet
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const long long rows = count(c, "select count(*) from konto");
        // The table must hold either the old 40 rows with the old checksum or all 30000 new rows,
        // never a mixture.
        EXPECT_TRUE((checksum(c, "konto") == old && rows == 40) || rows == 30000)
            << "after a kill past " << threshold << ": " << rows << " rows";
    }
    // Once the dead sessions have ended on the server, a new swap drops their staging databases.
    auto anyLeft = [&] {
        for (const auto& staging : stagings)
            if (databaseExists(c, staging)) return true;
        return false;
    };
    // Each TableSwap constructed and dropped here gets a chance to clear staging databases of
    // sessions that have ended. The dead sessions may linger on the server for a while, so this
    // retries up to 400 times, 50 ms apart.
    for (int i = 0; i < 400 && anyLeft(); ++i) {
        { db::TableSwap cleaner(c, scratch.name(), "konto"); }
        if (anyLeft()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(anyLeft());
}

}  // namespace
