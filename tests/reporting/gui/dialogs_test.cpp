/*
 * Tests the report query dialog `TForm11` and the multi-choice dialog `TFMultiIzbor`. SetUp opens
 * a company year with three accounts and clears the remembered period, so each query dialog starts
 * from the business year. The query dialog tests cover the proposed and remembered period, and the
 * interlocks among print kind, PDF, account choice, summary card, condition and free ordering,
 * driven by mouse calls and keys. The MultiIzbor tests load a `TFMultiIzborModel` from a ResultSet
 * that must have a `stavkaOdabrana` column, and check how the dialog and model share the ticked
 * lines.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "company_year_fixture.h"
#include "qt_application.h"
#include "reporting/core/multi_izbor.h"
#include "reporting/gui/tfmultiizbor.h"
#include "reporting/gui/tform11.h"
#include "util/dates.h"

namespace tarvo::test {
namespace {

class ReportDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(company.opened);
    company.setAccounts({"2000", "2100", "4320"});
    // Empty period parameters make the dialog propose the start of the year and today.
    data().setParam("izv_datumOd", "");
    data().setParam("izv_datumDo", "");
  }
  TDataModule1& data() { return company.data; }
  CompanyYear& company = companyYear();
};

TEST_F(ReportDialogs, QueryDialogProposesTheBusinessYearAndKeepsThePeriod) {
  {
    // The second argument is false here. The interlock test passes true, where "dos" starts chosen
    // and PDF is off.
    reporting::TForm11 dialog(data(), false, 2024, nullptr);
    EXPECT_EQ(dialog.DateTimePicker1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(dialog.DateTimePicker2->date(), QDate::currentDate());
    dialog.DateTimePicker1->setDate(QDate(2024, 2, 1));
    dialog.DateTimePicker2->setDate(QDate(2024, 2, 29));
    // Accepted inside a block, so the dialog is gone before the stored parameters are read.
    dialog.accept();
  }
  // The accepted period is stored as dd.mm.yyyy, for example 1 February 2024 as "01.02.2024".
  EXPECT_EQ(data().getParam("izv_datumOd"), "01.02.2024");
  EXPECT_EQ(data().getParam("izv_datumDo"), "29.02.2024");
  reporting::TForm11 again(data(), false, 2024, nullptr);
  EXPECT_EQ(again.DateTimePicker1->date(), QDate(2024, 2, 1));
  EXPECT_EQ(again.DateTimePicker2->date(), QDate(2024, 2, 29));
}

TEST_F(ReportDialogs, QueryDialogInterlocks) {
  reporting::TForm11 dialog(data(), true, 2024, nullptr);
  // printToTxt: "dos" chosen, PDF off; ticking PDF goes back to "windows".
  EXPECT_EQ(dialog.RGvrstaIspisa->checkedId(), 1);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  dialog.CheckBox1->setChecked(true);
  EXPECT_EQ(dialog.RGvrstaIspisa->checkedId(), 0);
  dialog.RGvrstaIspisa->button(1)->click();
  EXPECT_FALSE(dialog.CheckBox1->isChecked());

  // A chosen account switches off the summary card and the condition; "poništi izbor" brings them back.
  dialog.CBzbirnaKartica->show();
  dialog.CBzbirnaKartica->setChecked(true);
  // Row 1 is account 2100 of the three set up. The row is made current and selected, and then the
  // choice handler is called directly.
  dialog.DBLookupListBox3->setCurrentRow(1);
  dialog.DBLookupListBox3->item(1)->setSelected(true);
  dialog.kontoOdabran();
  EXPECT_EQ(dialog.konto(), "2100");
  EXPECT_FALSE(dialog.CBzbirnaKartica->isChecked());
  EXPECT_FALSE(dialog.CBzbirnaKartica->isEnabled());
  EXPECT_FALSE(dialog.Edit1->isEnabled());
  dialog.ponistiKonto();
  // `konto()` tests false when no account is chosen.
  EXPECT_FALSE(dialog.konto());
  EXPECT_TRUE(dialog.CBzbirnaKartica->isEnabled());
  EXPECT_TRUE(dialog.Edit1->isEnabled());

  // The fourth ordering shows the free ordering, filled from the company's parameter.
  data().setParam("finKartica_ob", "s.datum,s.id");
  dialog.RadioGroup2Box->show();
  // The dialog is shown so that `Edit2` can report itself visible.
  dialog.show();
  dialog.RadioGroup2->button(3)->click();
  EXPECT_TRUE(dialog.Edit2->isVisible());
  EXPECT_EQ(dialog.Edit2->text(), "s.datum,s.id");
  dialog.RadioGroup2->button(0)->click();
  EXPECT_FALSE(dialog.Edit2->isVisible());
}

TEST_F(ReportDialogs, AnAccountChosenWithTheKeyboardLocksTheCondition) {
  reporting::TForm11 dialog(data(), false, 2024, nullptr);
  dialog.CBzbirnaKartica->show();
  dialog.CBzbirnaKartica->setChecked(true);
  dialog.show();
  dialog.DBLookupListBox3->setFocus();
  // Down in the account list chooses an account through the keyboard alone. A second Down moves on
  // and keeps the condition locked.
  QTest::keyClick(dialog.DBLookupListBox3, Qt::Key_Down);
  ASSERT_TRUE(dialog.konto());
  EXPECT_FALSE(dialog.Edit1->isEnabled()) << "the condition would be ignored for the chosen account";
  EXPECT_FALSE(dialog.CBzbirnaKartica->isChecked());
  QTest::keyClick(dialog.DBLookupListBox3, Qt::Key_Down);
  EXPECT_FALSE(dialog.Edit1->isEnabled());
  dialog.ponistiKonto();
  EXPECT_FALSE(dialog.konto());
  EXPECT_TRUE(dialog.Edit1->isEnabled());
  EXPECT_TRUE(dialog.CBzbirnaKartica->isEnabled());
}

TEST(MultiIzbor, AutomaticModeConfirmsWithoutAWindow) {
  // Each column has a name and a type class, with an optional width. `stavkaOdabrana` gives each
  // line's starting tick.
  db::ResultSet rows({{"id", db::TypeClass::Integer}, {"naziv", db::TypeClass::Text, 30}, {"stavkaOdabrana", db::TypeClass::Integer}},
                     {{"7", "prvi", "0"}, {"9", "drugi", "1"}});
  TFMultiIzborModel model;
  // In automatic mode, `exec` accepts without showing the window, and every line counts as chosen,
  // including row 7, whose `stavkaOdabrana` was 0.
  model.setAutomatski(true);
  model.ucitaj(rows);
  reporting::TFMultiIzbor dialog(model, "Izbor dokumenata");
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(model.odabrani(), (std::vector<std::string>{"7", "9"}));
}

TEST(MultiIzbor, ButtonsTickAndClearEveryLine) {
  db::ResultSet rows({{"idbroj", db::TypeClass::Integer}, {"iznos", db::TypeClass::Float}, {"stavkaOdabrana", db::TypeClass::Integer}},
                     {{"1", "12.5", "1"}, {"2", "3", "0"}});
  TFMultiIzborModel model;
  model.ucitaj(rows);
  // The first column, `idbroj`, becomes the key that `odabrani` returns.
  EXPECT_EQ(model.keyColumn(), "idbroj");
  // Fields of ten characters for numbers' columns, floating-point values to the right.
  EXPECT_EQ(model.lines()[0].text, "1" + std::string(16, ' ') + "12.5");
  TFMultiIzborModel withoutChoice;
  // A ResultSet without a `stavkaOdabrana` column makes `ucitaj` throw.
  EXPECT_THROW(withoutChoice.ucitaj(db::ResultSet({{"id", db::TypeClass::Integer}}, {{"1"}})), std::runtime_error);
  reporting::TFMultiIzbor dialog(model, "Izbor");
  ASSERT_EQ(dialog.list()->count(), 2);
  // The dialog's check states start from `stavkaOdabrana`: 1 checked, 0 unchecked.
  EXPECT_EQ(dialog.list()->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.list()->item(1)->checkState(), Qt::Unchecked);
  // Buttons are found by their captions.
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == "izaberi sve") button->click();
  EXPECT_EQ(model.odabrani().size(), 2u);
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == "isključi sve") button->click();
  EXPECT_TRUE(model.odabrani().empty());
  // Ticking a line in the list updates the model, so only key "2" is chosen.
  dialog.list()->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(model.odabrani(), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace tarvo::test
