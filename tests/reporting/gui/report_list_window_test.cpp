/*
 * Tests the report list window TFormAzIzvjestaj on the shared company year. Editing a definition
 * and confirming it must change what a TMyRep loads next. Copying to all companies when there are
 * no other databases must end in a message.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "company_year_fixture.h"
#include "qt_application.h"
#include "reporting/core/my_rep.h"
#include "reporting/gui/tformazizvjestaj.h"

namespace tarvo::test {
namespace {

class ReportListWindow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(company.opened); }
  reports::ReportCopySource copyBase() {
    return {company.catalogue.names.ex, company.data.db_pr, company.data.hostPr, 0};
  }
  CompanyYear& company = companyYear();
  ScriptedPrompt prompt;
  TMyRep rep{prompt};
};

// The voucher definition renamed in the window is what the engine loads next.
TEST_F(ReportListWindow, EditSaveAndTheNextRunReadsIt) {
  // The context points rep at the same connection the window edits, so Reload reads the row that
  // was just saved.
  rep.setContext({&company.data.MyConnection1(), company.data.roles(), company.data.prefixes, {}});
  reporting::TFormAzIzvjestaj window(company.data, prompt, rep, copyBase());
  window.show();
  ASSERT_TRUE(company.data.MyTable_izvjestaj().locate("id", "41"));
  // The grid row is taken from the table's position after locate, so the window edits report 41.
  window.grid()->selectRow(static_cast<int>(company.data.MyTable_izvjestaj().position()));
  window.ispravka();
  auto* naziv = qobject_cast<QLineEdit*>(window.inputFor("naziv"));
  ASSERT_TRUE(naziv);
  EXPECT_EQ(naziv->text(), "Nalog za knjiženje");
  naziv->setText("Nalog za knjiženje (izmijenjen)");
  window.potvrdi();
  ASSERT_TRUE(rep.Reload("41"));
  EXPECT_EQ(rep.definition().naziv, "Nalog za knjiženje (izmijenjen)");
  // Puts the old name back because other tests share this company year. It only runs when every
  // ASSERT above has passed.
  company.data.MyConnection1().execute("update izvjestaj set naziv='Nalog za knjiženje' where id=41");
}

TEST_F(ReportListWindow, CopyToAllWithoutOtherCompaniesSaysSo) {
  reporting::TFormAzIzvjestaj window(company.data, prompt, rep, copyBase());
  window.show();
  ASSERT_TRUE(company.data.MyTable_izvjestaj().locate("id", "41"));
  window.grid()->selectRow(static_cast<int>(company.data.MyTable_izvjestaj().position()));
  window.kopirajUSveFirme();
  ASSERT_FALSE(prompt.messages.empty());
  EXPECT_EQ(prompt.messages.back(), "Nema drugih baza!");
}

}  // namespace
}  // namespace tarvo::test
