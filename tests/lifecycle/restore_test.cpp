// tarvo-admin restore with files that are not the company's own dump: each is refused and nothing changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "archive_fixture.h"
#include "data/db/table_swap.h"
#include "lifecycle/archive/batch_archive.h"

namespace tarvo {
namespace {

// Runs a shell command with stderr merged into stdout. It returns the exit code, or -1 when the
// process did not exit normally, together with all the output.
std::pair<int, std::string> runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Reads a whole file in binary, so line endings stay as written.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a fresh fixture and a separate database, other, holding one row that the refused
// files try to drop or change. TearDown drops that database and the user one refused file tries to
// create.
class Restore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.demo.ok());
        c().execute("create database `" + other + "`");
        c().execute("create table `" + other + "`.t (id int)");
        c().execute("insert into `" + other + "`.t values (1)");
    }
    void TearDown() override {
        c().execute("drop database if exists `" + other + "`");
        c().execute("drop user if exists 'tarvo_uljez'@'%'");
    }
    db::Connection& c() { return f.catalogue.connection(); }

    // The company year's fin database as the batch method dumps it.
    std::filesystem::path finDump(const TFirma& firma, const std::filesystem::path& folder) {
        // Dumps through runBatchArchive with a silent progress callback; any error it reports
        // fails the test.
        const ArchiveResult made = runBatchArchive(f.catalogue.dm, firma, folder, [](const std::string&) {});
        for (const std::string& error : made.errors) ADD_FAILURE() << error;
        // Returns the first file in the folder whose name contains fin_, which is taken as the fin
        // database's dump.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find("fin_") != std::string::npos) return entry.path();
        ADD_FAILURE() << "no fin dump";
        return {};
    }
    // Runs the tarvo-admin binary against the test server's port and the fixture's ex catalogue.
    // options appends flags such as --year or --baza.
    std::pair<int, std::string> restore(const std::filesystem::path& file, const std::string& options = "") {
        return runCommand(std::string(TARVO_ADMIN) + " restore " + file.string() + " --port " +
                          std::to_string(test::serverParams().port) + " --ex " + f.catalogue.names.ex + options);
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        // The name follows the f<id>fin_ form used for fin dumps, so only the file's content
        // decides whether it is refused.
        const std::filesystem::path file = f.folder / ("f" + std::to_string(f.firma.id) + "fin_" + name + ".sql");
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    long long count(const std::string& sql) { return c().scalar(sql).asInt(); }

    test::ArchiveFixture f{5};
    const std::string other = test::uniqueName("tudja");
};

TEST_F(Restore, FilesThatDoMoreThanRebuildTheCompanysTablesAreRefused) {
    const std::string dump = readFile(finDump(f.firma, f.folder / "dumps"));
    // The header ends where the first versioned comment begins. Keeping the header plus its
    // newline lets each case reuse a genuine header.
    const size_t body = dump.find("\n/*!40101");
    ASSERT_NE(body, std::string::npos);
    const std::string header = dump.substr(0, body + 1);
    // This is a header line naming another database, for the case that pretends to come from a
    // foreign dump.
    const std::string headerOf = "-- Host: 127.0.0.1    Database: ";
    const std::string end = "SET NAMES utf8mb4;\n";
    const size_t named = header.find("Database: " + f.firma.db_fin);
    ASSERT_NE(named, std::string::npos) << header;
    // The name follows the finansije_<id>_<year> form but uses the previous year, which the server
    // does not hold.
    const std::string otherYear = "finansije_" + std::to_string(f.firma.id) + "_" + std::to_string(f.firma.godina - 1);
    std::string otherYearDump = dump;
    // Only the database name in the header changes; the body stays the real dump.
    otherYearDump.replace(named + std::string("Database: ").size(), f.firma.db_fin.size(), otherYear);

    // This is the refusal expected for any statement that does more than rebuild tables of the
    // company's fin database.
    const std::string statementRefused = "ne obnavlja samo tabele baze " + f.firma.db_fin;
    struct Case {
        std::string name;
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        {"dropdb", header + "DROP DATABASE `" + other + "`;\n" + end, statementRefused},
        {"user", header + "CREATE USER 'tarvo_uljez'@'%' IDENTIFIED BY 'x';\nGRANT ALL ON *.* TO 'tarvo_uljez'@'%';\n" + end,
         statementRefused},
        {"use", header + "USE `" + other + "`;\nDROP TABLE t;\n" + end, statementRefused},
        {"foreign", headerOf + other + "\nDROP TABLE IF EXISTS `t`;\nCREATE TABLE `t` (`id` int);\n" + end,
         "napravljena iz baze \"" + other + "\""},
        {"column", header + "DROP TABLE IF EXISTS `nalog`;\nCREATE TABLE `nalog` (`id` int);\n"
                            "INSERT INTO `nalog` VALUES (1);\n" + end,
         "Tabela nalog u arhivi nema kolone koje program treba: vnalid, oznaka"},
        {"empty", "", "zaglavlje ne navodi bazu"},
        {"delimiter", header + "DELIMITER $$\nINSERT INTO `konnal` (`id`) VALUES (999999); DROP TABLE `" + other +
                          "`.`t`$$\nDELIMITER ;\n" + end,
         statementRefused},
        {"loadfile", header + "INSERT INTO `nalog` (`id`,`vnalid`,`opis`) VALUES (999999,1,LOAD_FILE('/etc/hostname'));\n" + end,
         statementRefused},
        // A dump of a year this server does not hold, without --year: never written over the current year.
        {"year", otherYearDump, "napravljena iz baze \"" + otherYear + "\""},
    };
    // Per-table checksums of fin are taken once and compared after every refused restore.
    const auto before = f.checksums(f.firma.db_fin);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto [status, output] = restore(write(test.name, test.text));
        // Every case must exit with 1, print its refusal and not the success word. It must also
        // leave fin, the row in other and mysql.user untouched.
        EXPECT_EQ(status, 1) << output;
        EXPECT_NE(output.find(test.refusal), std::string::npos) << output;
        EXPECT_EQ(output.find("uspješno"), std::string::npos) << output;
        EXPECT_EQ(f.checksums(f.firma.db_fin), before);
        EXPECT_EQ(count("select count(*) from `" + other + "`.t"), 1);
        EXPECT_EQ(count("select count(*) from mysql.user where user='tarvo_uljez'"), 0);
    }
}

// The books of 2024 and 2025, 2025 the current year: a dump of 2024 goes back into 2024 whatever the current
// year, and into 2025 only when that database is named.
TEST_F(Restore, ADumpGoesIntoTheDatabaseItWasMadeFrom) {
    // The next year is opened and made the company's current year, so a restore without flags
    // cannot just fall back to the current year.
    const TFirma next = f.openNextYear();
    c().execute("update " + f.catalogue.names.ex + ".firma set tgodina=" + std::to_string(next.godina) +
                " where id=" + std::to_string(f.firma.id));
    const std::filesystem::path file = finDump(f.firma, f.folder / "dumps");
    const auto made = f.checksums(f.firma.db_fin);
    const auto nextYear = f.checksums(next.db_fin);
    // The old year is then cut down, so only a restore that really works brings the dumped rows
    // back.
    c().execute("delete from " + f.firma.db_fin + ".konnal where nalogid > 2");
    c().execute("delete from " + f.firma.db_fin + ".nalog where id > 2");
    // Working databases of a restore that was killed: the next restore drops them.
    const std::string killed = "4000000000";
    // These are leftover databases under the staging and trash prefixes, and the restore must drop
    // them.
    const std::string leftStaging = db::stagingPrefix(c(), "tarvo_povrat_") + killed;
    const std::string leftTrash = db::stagingPrefix(c(), "tarvo_staro_") + killed;
    for (const std::string& name : {leftStaging, leftTrash}) c().execute("create database `" + name + "`");
    // Counts databases with either working prefix. The underscores are escaped because _ matches
    // any character in LIKE.
    const auto working = [&] {
        return count("select count(*) from information_schema.schemata where schema_name like 'tarvo\\_povrat\\_%'"
                     " or schema_name like 'tarvo\\_staro\\_%'");
    };

    // Without flags the dump goes back into the database it was made from, and the current year
    // stays as it was.
    const auto [status, output] = restore(file);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Podaci su uspješno raspakovani!"), std::string::npos) << output;
    EXPECT_EQ(f.checksums(f.firma.db_fin), made);
    EXPECT_EQ(f.checksums(next.db_fin), nextYear);
    EXPECT_EQ(working(), 0);

    const std::string year = " --year " + std::to_string(next.godina);
    // Giving only --year for the current year is refused, and the message names both databases.
    const auto [refused, refusal] = restore(file, year);
    EXPECT_EQ(refused, 1) << refusal;
    EXPECT_NE(refusal.find("Arhiva je napravljena iz baze \"" + f.firma.db_fin + "\", a raspakivala bi se u bazu \"" +
                           next.db_fin + "\""),
              std::string::npos)
        << refusal;
    EXPECT_EQ(f.checksums(next.db_fin), nextYear);

    // Naming the target with --baza lets the restore through, and that year's nalog then matches
    // the dump.
    const auto [named, namedOutput] = restore(file, year + " --baza " + next.db_fin);
    EXPECT_EQ(named, 0) << namedOutput;
    EXPECT_EQ(f.checksums(next.db_fin).at("nalog"), made.at("nalog"));
    EXPECT_EQ(working(), 0);
}

}  // namespace
}  // namespace tarvo
