/*
 * End-to-end tests on a demo company whose year was generated by the program. Setup creates the
 * company, resolves its databases, connects a data module, and picks a posted voucher. The tests
 * check that shipped report 41 prints that voucher, and that the installer restores shipped
 * reports without touching custom ones. They also drive the admin command line, including its
 * error messages and master/detail runs. Printed PDFs are turned into text and searched for the
 * voucher's amounts and totals.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "lifecycle/demo/demo_books.h"
#include "report_fixture.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/report_installer.h"
#include "test_catalogue.h"
#include "util/numbers.h"

namespace tarvo::test {
namespace {

constexpr int kYear = 2024;

struct Command {
  int status = 0;
  std::string output;
};

// Stderr is appended to stdout so failure messages can be matched against `output`.
Command runCommand(const std::string& command) {
  Command result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
  result.status = pclose(pipe);
  return result;
}

// A demo company whose year was created by the program: report 41 arrived as default rows.
class VoucherPrint : public ::testing::Test {
 protected:
  // Order matters. `GetBazeFirme` fills the company's database names before `copyFrom` hands them
  // to the data module, and `srediKonekciju` must succeed before any query.
  void SetUp() override {
    ASSERT_TRUE(catalogue.connected);
    options.fid = uniqueCompanyId();
    options.godina = kYear;
    options.vouchers = 12;
    demo = createDemoCompany(catalogue.dm, options);
    ASSERT_TRUE(demo.ok()) << (demo.report.failures.empty() ? "" : demo.report.failures.front());
    firma = TFirma(options.fid, options.naziv, kYear);
    catalogue.dm.GetBazeFirme(firma);
    data.setServer(catalogue.dm.connectionParams());
    data.copyFrom(firma);
    ASSERT_TRUE(data.srediKonekciju());
    // The first voucher with at least three lines that carry a partner gives the print several
    // rows to check.
    voucher = data.MyConnection2()
                  .scalar("select nalogid from konnal where partnerid<>0 group by nalogid having count(*)>=3 "
                          "order by nalogid limit 1")
                  .asInt();
    ASSERT_GT(voucher, 0);
    // A unique folder per test keeps parallel runs apart. `TearDown` deletes it.
    folder = std::filesystem::temp_directory_path() / uniqueName("vp");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  long long defizCount(int iid) {
    // Report definitions are read through connection 1, while voucher data comes through
    // connection 2.
    return data.MyConnection1().scalar("select count(*) from defiz where iid=" + std::to_string(iid)).asInt();
  }

  void expectVoucherText(const std::string& text) {
    EXPECT_NE(text.find("NALOG ZA KNJIŽENJE"), std::string::npos) << text;
    EXPECT_NE(text.find(options.naziv), std::string::npos);
    const db::ResultSet lines = data.MyConnection2().query(
        "select kontoid, duguje, potrazuje, rbr from konnal where nalogid=" + std::to_string(voucher) + " order by rbr, id");
    std::size_t previous = 0;
    for (const db::Row& line : lines.rows()) {
      // A line shows whichever side is nonzero: debit first, otherwise credit.
      const double amount = line[1].asDouble() != 0 ? line[1].asDouble() : line[2].asDouble();
      const std::string shown = formatFixed(2, 0, false, amount);
      // Each search starts at the previous match, so amounts must appear in `rbr` order.
      // `previous` is not advanced past the match, so two equal amounts can match the same place.
      const std::size_t at = text.find(shown, previous);
      EXPECT_NE(at, std::string::npos) << "line " << line[3].asString() << " " << shown;
      // Account ids are only required to appear somewhere in the text.
      EXPECT_NE(text.find(line[0].asString()), std::string::npos);
      if (at != std::string::npos) previous = at;
    }
    const db::ResultSet totals =
        data.MyConnection2().query("select ukdug, ukpot from nalog where id=" + std::to_string(voucher));
    // Only the debit total (`ukdug`) is checked, and its last occurrence must come after
    // "UKUPNO:".
    const std::string total = formatFixed(2, 0, false, totals.at(0, 0).asDouble());
    EXPECT_NE(text.find("UKUPNO:"), std::string::npos);
    EXPECT_NE(text.rfind(total), std::string::npos);
    EXPECT_GT(text.rfind(total), text.find("UKUPNO:")) << "the totals follow the lines";
  }

  TestCatalogue catalogue;
  DemoOptions options;
  DemoCompanyReport demo;
  TFirma firma;
  ScriptedPrompt prompt;
  TDataModule1 data{prompt};
  long long voucher = 0;
  std::filesystem::path folder;
};

TEST_F(VoucherPrint, ReportFortyOnePrintsTheVoucherFromTheBooks) {
  // 32 is the number of `defiz` rows the year starts with for report 41.
  EXPECT_EQ(defizCount(41), 32) << "shipped as default rows";
  TMyRep rep(prompt);
  ASSERT_TRUE(prepareVoucherPrint(rep, data, voucher));
  const auto file = folder / "nalog.pdf";
  ASSERT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
  expectVoucherText(ReportFixture::pdfTextOf(file));
}

TEST_F(VoucherPrint, InstallerReplacesShippedReportsAndKeepsTheOthers) {
  db::Connection& pr = data.MyConnection1();
  // The report is damaged (renamed, footer rows deleted) and a custom report 1900 is added. This
  // lets the installer's restore and keep behaviour both be seen.
  pr.execute("update izvjestaj set naziv='staro' where id=41");
  pr.execute("delete from defiz where iid=41 and sekcija='f'");
  pr.execute("insert into izvjestaj (id, naziv) values (1900, 'vlastiti')");
  pr.execute("insert into defiz (iid, sekcija, opis) values (1900, 'h', 'moj')");
  const ShippedReports reports = readShippedReports();
  ASSERT_FALSE(reports.ids.empty());
  EXPECT_EQ(reports.ids.front(), 41);
  EXPECT_EQ(std::count(reports.ids.begin(), reports.ids.end(), 41), 1);
  const std::vector<std::string> targets = {"nema_takve_baze_x", firma.db_pr};
  // Installing twice checks that a repeat gives the same result. Each pass must restore report 41
  // to its 32 rows and name, and leave report 1900's single row alone.
  for (int run = 0; run < 2; ++run) {
    const CopyToAllResult result = installReports(catalogue.connection(), reports, targets);
    ASSERT_EQ(result.targets.size(), 2u);
    EXPECT_FALSE(result.targets[0].ok) << "a missing database fails alone";
    EXPECT_TRUE(result.targets[1].ok) << result.targets[1].error;
    EXPECT_EQ(defizCount(41), 32);
    EXPECT_EQ(pr.scalar("select naziv from izvjestaj where id=41").asString(), "Nalog za knjiženje");
    EXPECT_EQ(defizCount(1900), 1);
  }
  // Only real company databases are listed. The made-up target name is not among them.
  EXPECT_EQ(prDatabases(catalogue.connection(), catalogue.names.ex), std::vector<std::string>{firma.db_pr});
}

TEST_F(VoucherPrint, AdminCommandWritesAnyReportHeadless) {
  // The admin binary's path comes from the `TARVO_ADMIN` build definition. `common` points it at
  // the same server and catalogue database.
  const std::string admin = TARVO_ADMIN;
  const std::string common = fmt::format(" --port {} --ex {}", serverParams().port, catalogue.names.ex);
  const auto file = folder / "headless.pdf";
  // p1 carries the voucher id and p2 the company name, quoted for the shell since the name may
  // contain spaces.
  const Command ok = runCommand(fmt::format("{} report 41 --company {} --year {}{} --key p1={} --key p2='{}' -o '{}'",
                                            admin, options.fid, kYear, common, voucher, options.naziv, file.string()));
  ASSERT_EQ(ok.status, 0) << ok.output;
  expectVoucherText(ReportFixture::pdfTextOf(file));

  const Command noCompany = runCommand(fmt::format("{} report 41 --company 99998 --year {}{} -o '{}'", admin, kYear,
                                                   common, (folder / "x.pdf").string()));
  EXPECT_NE(noCompany.status, 0);
  EXPECT_NE(noCompany.output.find("Nepoznata firma: 99998"), std::string::npos) << noCompany.output;
  const Command noYear = runCommand(fmt::format("{} report 41 --company {} --year 1999{} -o '{}'", admin, options.fid,
                                                common, (folder / "x.pdf").string()));
  EXPECT_NE(noYear.status, 0);
  EXPECT_NE(noYear.output.find("nema godinu 1999"), std::string::npos) << noYear.output;
  const Command noReport = runCommand(fmt::format("{} report 4242 --company {} --year {}{} -o '{}'", admin,
                                                  options.fid, kYear, common, (folder / "x.pdf").string()));
  EXPECT_NE(noReport.status, 0);
  EXPECT_NE(noReport.output.find("Nepoznat izvještaj: 4242"), std::string::npos) << noReport.output;
  // None of the failing runs may leave a PDF behind, and the unknown report id must not be added
  // to `izvjestaj`.
  EXPECT_FALSE(std::filesystem::exists(folder / "x.pdf"));
  EXPECT_EQ(data.MyConnection1().scalar("select count(*) from izvjestaj where id=4242").asInt(), 0)
      << "an unknown report is not created by a script";

  // Master/detail from the command line: one voucher print per voucher of the first three.
  const auto masters = folder / "masters.pdf";
  // `#db_fin#` is written as-is in the master query, and `#masterid#` passes each master row's id
  // as p1. Three master rows should give three voucher prints in one file.
  const Command run = runCommand(fmt::format(
      "{} report 41 --company {} --year {}{} --master 'select id as masterid from #db_fin#.nalog order by id limit 3' "
      "--master-key p1=#masterid# -o '{}'",
      admin, options.fid, kYear, common, masters.string()));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReportFixture::pdfTextOf(masters);
  std::size_t count = 0;
  // Searching again from `at + 1` counts every occurrence of the title, one per printed voucher.
  for (std::size_t at = text.find("NALOG ZA KNJIŽENJE"); at != std::string::npos; at = text.find("NALOG ZA KNJIŽENJE", at + 1))
    ++count;
  EXPECT_EQ(count, 3u);
}

}  // namespace
}  // namespace tarvo::test
