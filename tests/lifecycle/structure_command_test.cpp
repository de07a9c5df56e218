// The headless structure change: a CRLF script reaches every database of the company year, and a failing
// statement is reported with its number.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/catalogue/server_setup.h"
#include "test_catalogue.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The script name is made unique, so concurrent runs do not write to the same temporary file.
TEST(StructureCommand, CrlfScriptReachesEveryCompanyDatabaseAndNamesTheFailingStatement) {
    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, fid, "Struktura d.o.o.", 2023).ok());
    const fs::path script = fs::temp_directory_path() / (test::uniqueName("ms") + ".sql");
    std::ofstream(script, std::ios::binary) << "create table if not exists ms_probna(id int,\r\n  naziv char(10));\r\n"
                                               "insert into ms_probna values (1, 'a');  \r\n"
                                               "insert into nema_tabele values (2);\r\n";
    // "2>&1" folds stderr into the captured text, so the error report is searched in the same
    // output as the OK lines.
    const std::string command = std::string(TARVO_ADMIN) + " structure '" + script.string() + "' --company " +
                                std::to_string(fid) + " --year 2023 --samo-firma --port " +
                                std::to_string(test::serverParams().port) + " --ex " + catalogue.names.ex + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (char buffer[512]; fgets(buffer, sizeof buffer, pipe);) output += buffer;
    // pclose returns the wait status, and WEXITSTATUS takes the tool's exit code from it. The code
    // is expected to be 1 because one statement failed.
    const int status = pclose(pipe);
    fs::remove(script);
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    const db::ResultSet databases = catalogue.connection().query("select naziv from " + catalogue.names.ex +
                                                                 ".baza where fid=" + std::to_string(fid));
    // Four databases are registered for the company id.
    ASSERT_EQ(databases.size(), 4u);
    for (const db::Row& row : databases.rows()) {
        const std::string database = row[0].asString();
        // The first two statements ran in each database, so each holds exactly the one inserted
        // row despite the later failure.
        EXPECT_EQ(catalogue.connection().scalar("select count(*) from " + database + ".ms_probna").asString(), "1")
            << database;
        EXPECT_NE(output.find("OK: host=\"127.0.0.1\", baza=\"" + database + "\""), std::string::npos) << output;
    }
    // The quoted statement ends at the semicolon, so it is reported without its trailing CR.
    EXPECT_NE(output.find("upit=\"insert into nema_tabele values (2);\""), std::string::npos) << output;
    EXPECT_NE(output.find("upit broj 3 (red 4)"), std::string::npos) << output;
}

}  // namespace
}  // namespace tarvo
