// Table files that would reach beyond their table are refused and change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "data/db/connection.h"
#include "journal/tables/table_file.h"
#include "test_server.h"

using namespace tarvo;
using namespace tarvo::tables;

namespace {

// The saved dump of konto gets extra statements spliced in just before its closing "SET FOREIGN"
// part. Each variant must be refused with the expected phrase, leave konto's checksum as it was,
// and leave the other database's table t in place.
TEST(TableFile, StatementsHiddenInAFileAreRefused) {
    // The second scratch database holds table t, which the spliced DROP names, so t surviving
    // shows that nothing outside konto ran.
    test::ScratchDatabase scratch("konto"), other("tudja");
    db::Connection c = scratch.connect();
    c.execute("create table konto (id char(9) not null primary key, naziv char(60))");
    c.execute("insert into konto values ('2000','Kupci'),('4320','Dobavljači')");
    c.execute("create table `" + other.name() + "`.t (id int)");
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / test::uniqueName("tabele");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "konto.sql";
    // The dump that saveTable writes is used unchanged as the base for every variant.
    saveTable(c, {scratch.name(), "konto"}, file);
    std::ifstream in(file, std::ios::binary);
    const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind takes the last "SET FOREIGN", so the spliced text lands after the table's data and
    // before the trailing settings.
    const size_t tail = dump.rfind("SET FOREIGN");
    ASSERT_NE(tail, std::string::npos);
    // The checksum is taken before any load, so even a partial insert of row '9' would change it.
    const std::string before = c.query("checksum table konto").at(0, 1).asString();

    // The first variant hides a DROP of the other database's table behind a DELIMITER change after
    // a plausible insert. The second reads a server-side file through LOAD_FILE inside an insert
    // into konto itself.
    const std::string hidden[] = {
        "DELIMITER $$\nINSERT INTO `konto` VALUES ('9','x'); DROP TABLE `" + other.name() + "`.`t`$$\nDELIMITER ;\n",
        "INSERT INTO `konto` VALUES ('9', LOAD_FILE('/etc/hostname'));\n",
    };
    for (const std::string& text : hidden) {
        SCOPED_TRACE(text);
        // trunc rewrites the whole file from the original dump each round, so the variants never
        // pile up.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << dump.substr(0, tail) << text << dump.substr(tail);
        const TableLoadResult result = loadTable(c, {scratch.name(), "konto"}, file);
        EXPECT_EQ(result.outcome, TableLoadResult::Outcome::Refused);
        EXPECT_NE(result.message().find("ne odnosi samo na tabelu konto"), std::string::npos) << result.message();
        EXPECT_EQ(c.query("checksum table konto").at(0, 1).asString(), before);
        EXPECT_EQ(c.scalar("select count(*) from information_schema.tables where table_schema='" + other.name() +
                           "' and table_name='t'").asInt(), 1);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
