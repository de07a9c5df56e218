/*
 * Checks the voucher panel's Pregledaj action from start to end on the shared company year. The
 * test builds a working database over the company's catalogue, a VoucherEntry with a fixed today
 * and a VoucherPanel in a window. It then opens a voucher with a 100 debit and a 60 credit, which
 * leaves it unbalanced. The printer callback records the voucher id it receives and writes the
 * print to a temporary PDF. The test checks that both lines reach konnal, that the voucher stays
 * open and that the PDF shows both amounts and their difference. Finally it deletes the voucher
 * again.
 */
#include <gtest/gtest.h>

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "company_year_fixture.h"
#include "journal/gui/voucher_commands.h"
#include "journal/gui/voucher_panel.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "qt_application.h"
#include "report_fixture.h"
#include "reporting/core/company_reports.h"

namespace tarvo::test {
namespace {

// The fixed date is used both by setToday and as the voucher date, so the result does not depend
// on the day the test runs.
constexpr Date kToday{std::chrono::year(2024), std::chrono::month(3), std::chrono::day(15)};

// "Pregledaj" on an open voucher: the voucher goes into the books as it stands and its print is made.
TEST(Pregledaj, WritesTheVoucherIntoTheBooksAndPrintsIt) {
  CompanyYear& company = companyYear();
  ASSERT_TRUE(company.opened);
  company.setAccounts({"2000", "4320"});
  TDMlokalni working{company.prompt, company.catalogue.names.work};
  // The connection must be set up before the lookup tables are attached and before otvoriTabele
  // opens the tables.
  ASSERT_TRUE(working.srediKonekciju(company.catalogue.dm.connectionParams()));
  TDataModule1& data = company.data;
  working.setLookupTables(data.MyTable_konto(), data.MyTable_partner(), data.MyTable_vrstanal());
  working.otvoriTabele();
  VoucherEntry entry(working, data.MyConnection2(), booksNamesOf(data), 2024, JournalSettings{}, company.prompt);
  entry.setToday([] { return kToday; });
  QMainWindow window;
  journal::VoucherPanel* panel = journal::installVoucherPanel(window, entry, data, company.prompt);

  NewVoucher voucher;
  voucher.vnalid = 4;
  voucher.datum = kToday;
  ASSERT_TRUE(entry.startVoucher(voucher).ok());
  LineInput debit;
  debit.kontoid = "2000";
  debit.duguje = 100;
  LineInput credit;
  credit.kontoid = "4320";
  credit.potrazuje = 60;
  ASSERT_TRUE(entry.addLine(debit).ok());
  ASSERT_TRUE(entry.addLine(credit).ok());
  // The lines were added through entry rather than through the panel, so the panel has to refresh
  // before it can act on them.
  panel->refresh();
  const long long id = entry.voucherId().value_or(0);

  const auto file = std::filesystem::temp_directory_path() / (uniqueName("pregled") + ".pdf");
  TMyRep rep(company.prompt);
  long long printed = 0;
  // An ASSERT inside this void lambda only returns from the lambda. The test is still marked as
  // failed, and the checks after Pregledaj1Click still run.
  panel->setVoucherPrinter([&](long long voucherId) {
    printed = voucherId;
    ASSERT_TRUE(prepareVoucherPrint(rep, data, voucherId));
    ASSERT_TRUE(rep.writePdf(file, false, 0));
  });
  panel->Pregledaj1Click();

  EXPECT_EQ(printed, id);
  const std::string n = std::to_string(id);
  EXPECT_EQ(data.MyConnection2().scalar("select count(*) from konnal where nalogid=" + n).asInt(), 2)
      << "unbalanced, it is still written into the books";
  EXPECT_TRUE(entry.isVoucherOpen()) << "and stays open for more work";
  const std::string text = ReportFixture::pdfTextOf(file);
  EXPECT_NE(text.find("NALOG ZA KNJIŽENJE"), std::string::npos) << text;
  EXPECT_NE(text.find("100,00"), std::string::npos);
  EXPECT_NE(text.find("60,00"), std::string::npos);
  // The difference is 100 − 60 = 40.
  EXPECT_NE(text.find("40,00"), std::string::npos) << "the difference under SALDO";
  std::filesystem::remove(file);
  // brisiNalog removes the voucher so that the shared company year is left without it.
  entry.brisiNalog();
}

}  // namespace
}  // namespace tarvo::test
