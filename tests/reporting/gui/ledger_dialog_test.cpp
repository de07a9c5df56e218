// The report query dialog of a ledger report, filled offscreen, leads to the report.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include <filesystem>
#include <memory>

#include "ledger_books.h"
#include "qt_application.h"
#include "report_fixture.h"
#include "reporting/core/company_reports.h"
#include "reporting/gui/ledger_dialog.h"
#include "reporting/gui/tform11.h"

namespace tarvo::test {
namespace {

// Finds the row whose Qt::UserRole data equals key, then sets it both as the current row and as a
// selected item. If no row matches, it records a non-fatal failure and changes nothing, so the
// test goes on and the later checks on the criteria fail as well.
void choose(QListWidget* list, const QString& key) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(Qt::UserRole).toString() == key) {
      list->setCurrentRow(i);
      list->item(i)->setSelected(true);
      return;
    }
  }
  ADD_FAILURE() << "no row " << key.toStdString();
}

// The LedgerBooks instance is static, so it is built and has its tables opened once for the whole
// suite. Each test gets a new TForm11 over that shared data, the same date range and its own PDF
// path.
class LedgerDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    books = std::make_unique<LedgerBooks>();
    books->data().otvoriTabele();
  }
  static void TearDownTestSuite() { books.reset(); }

  void SetUp() override {
    // Every test starts with the period from 1 March to 30 June 2024 in the two date pickers, so
    // the totals checked in the PDFs belong to that range.
    dialog = std::make_unique<reporting::TForm11>(books->data(), false, LedgerBooks::kYear, nullptr);
    dialog->DateTimePicker1->setDate(QDate(2024, 3, 1));
    dialog->DateTimePicker2->setDate(QDate(2024, 6, 30));
    // uniqueName keeps the files of different tests apart. TearDown removes the file, and
    // std::filesystem::remove only returns false when the file was never written.
    file = std::filesystem::temp_directory_path() / (uniqueName("ledgerdlg") + ".pdf");
  }
  void TearDown() override { std::filesystem::remove(file); }

  // Reads the criteria from the dialog when it is called, so the controls must already be set. It
  // returns an empty string when writeLedgerPdf fails, and the tests then print prompt.messages to
  // show what the report said.
  std::string report(const LedgerReportInfo& info) {
    TMyRep rep(prompt);
    rep.setContext(reportContextOf(books->data()));
    LedgerSettings settings;
    settings.firma = LedgerBooks::kFirma;
    if (!writeLedgerPdf(rep, books->data(), settings, info, reporting::criteriaOf(*dialog), file)) return "";
    return ReportFixture::pdfTextOf(file);
  }

  static std::unique_ptr<LedgerBooks> books;
  std::unique_ptr<reporting::TForm11> dialog;
  ScriptedPrompt prompt;
  std::filesystem::path file;
};

std::unique_ptr<LedgerBooks> LedgerDialog::books;

TEST_F(LedgerDialog, CardOfAChosenAccountAndPartner) {
  const LedgerReportInfo& card = ledgerReport(LedgerReport::Kartica);
  reporting::adaptDialog(*dialog, card, "3");
  EXPECT_FALSE(dialog->CBzbirnaKartica->isHidden());
  EXPECT_FALSE(dialog->RadioGroup2Box->isHidden());
  EXPECT_TRUE(dialog->CBsubtotalKlasa->isHidden());
  // adaptDialog picks these presets by itself. The card report gets id 0, while the balance below
  // gets id 1.
  EXPECT_EQ(dialog->RadioGroup1->checkedId(), 0) << "analytic preset";
  EXPECT_EQ(dialog->RadioGroup2->checkedId(), 2) << "the remembered ordering";
  choose(dialog->DBLookupListBox3, "2100");
  // kontoOdabran runs after the account is chosen and before the partner list is used.
  dialog->kontoOdabran();
  choose(dialog->DBLookupListBox1, "1");
  EXPECT_EQ(reporting::outputOf(*dialog), LedgerOutput::Pdf);

  const LedgerCriteria criteria = reporting::criteriaOf(*dialog);
  EXPECT_EQ(criteria.konto, "2100");
  EXPECT_EQ(criteria.partner, 1);
  // Radio id 2 in RadioGroup2 comes back from criteriaOf as CardOrdering::TokAzuriranja.
  EXPECT_EQ(criteria.ordering, CardOrdering::TokAzuriranja);
  EXPECT_EQ(ledgerMasterOf(card, criteria, LedgerOutput::Pdf), LedgerMaster::None);
  const std::string text = report(card);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("OBUHVAĆENA KONTA: 2100 Kupci u zemlji"), std::string::npos);
  EXPECT_NE(text.find("1085,50"), std::string::npos);
}

TEST_F(LedgerDialog, BalanceIgnoresTheHiddenPartnerAndTakesTheAccountSynthetically) {
  const LedgerReportInfo& balance = ledgerReport(LedgerReport::BrutoBilans);
  reporting::adaptDialog(*dialog, balance, "");
  // Each lookup list sits inside a container widget, and the report hides or shows that parent
  // rather than the list itself.
  EXPECT_TRUE(dialog->DBLookupListBox1->parentWidget()->isHidden());
  EXPECT_FALSE(dialog->DBLookupListBox3->parentWidget()->isHidden());
  EXPECT_TRUE(dialog->RadioGroup2Box->isHidden());
  EXPECT_EQ(dialog->RadioGroup1->checkedId(), 1) << "synthetic preset";
  choose(dialog->DBLookupListBox1, "2");
  choose(dialog->DBLookupListBox3, "2100");

  const LedgerCriteria criteria = reporting::criteriaOf(*dialog);
  EXPECT_FALSE(criteria.partner);
  EXPECT_TRUE(criteria.sinteticki);
  const std::string text = report(balance);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("OBUHVAĆENA KONTA: sva koja počinju sa 2100 (sintetika)"), std::string::npos);
  EXPECT_NE(text.find("Ukupno grupa 21"), std::string::npos);
  // Account 2000 does not start with 2100, so the synthetic filter keeps it out of the balance.
  EXPECT_EQ(text.find("2000 "), std::string::npos);
}

TEST_F(LedgerDialog, VouchersOfAPeriodHideAccountsAndPartners) {
  const LedgerReportInfo& vouchers = ledgerReport(LedgerReport::NaloziZaPeriod);
  reporting::adaptDialog(*dialog, vouchers, "");
  EXPECT_TRUE(dialog->DBLookupListBox3->parentWidget()->isHidden());
  EXPECT_TRUE(dialog->Edit1->isHidden());
  choose(dialog->DBLookupListBox2, "6");
  // Edit1 is hidden for this report, so the text typed into it must not reach criteria.uslov.
  dialog->Edit1->setText("43");
  const LedgerCriteria criteria = reporting::criteriaOf(*dialog);
  EXPECT_EQ(criteria.vrstaNaloga, 6);
  EXPECT_TRUE(criteria.uslov.empty());
  const std::string text = report(vouchers);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("1587,25"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test
