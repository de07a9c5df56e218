/*
 * Exercises MyReportWindow, the editor for a report definition and its items, against the
 * fixture's database. SetUp stores report 43, which has one header item and one detail item, and
 * an empty report 44 that serves as a copy target. Each test builds the window over the fixture's
 * rep, connection and prompt. It calls Reload(43) before reading any input. The tests then check
 * what was saved by querying the izvjestaj and defiz tables directly through cell, and not by
 * asking the window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "qt_application.h"
#include "report_fixture.h"
#include "reporting/gui/my_report_window.h"

namespace tarvo::test {
namespace {

class MyReport : public ReportFixture {
 protected:
  void SetUp() override {
    // The values are SQL literals: text goes in single quotes and numbers go in bare.
    defineReport(43, {{"naziv", "'Kartica'"}, {"upitd", "'select naziv from stavke'"}, {"svakastrh", "'da'"}});
    addItem(43, 'h', {{"opis", "'NASLOV'"}, {"xpos", "1"}});
    addItem(43, 'd', {{"atribut", "'naziv'"}, {"xpos", "2"}});
    defineReport(44, {{"naziv", "'Specifikacija'"}});
  }

  // Fills a line edit or a plain-text edit. Any other widget, such as a check box, is left
  // untouched without an error.
  static void type(QWidget* input, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(input)) line->setText(text);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input)) memo->setPlainText(text);
  }
  // Returns the first value of the query as a string, through the same connection the window
  // writes to.
  std::string cell(const std::string& sql) { return connection.scalar(sql).asString(); }
};

TEST_F(MyReport, ShowsTheDefinitionAndSavesItsFields) {
  reporting::MyReportWindow window(rep, connection, db.name(), prompt);
  ASSERT_TRUE(window.Reload(43));
  EXPECT_EQ(window.windowTitle(), "MyReport");
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.definitionInput("naziv"))->text(), "Kartica");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(window.definitionInput("svakastrh"))->isChecked());
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(window.definitionInput("upitd"))->toPlainText(), "select naziv from stavke");

  type(window.definitionInput("naziv"), "Kartica konta");
  type(window.definitionInput("upitd"), "select naziv\nfrom stavke order by id");
  qobject_cast<QCheckBox*>(window.definitionInput("svakastrh"))->setChecked(false);
  ASSERT_TRUE(window.snimiParametre()) << (prompt.messages.empty() ? "" : prompt.messages.back());
  EXPECT_EQ(cell("select naziv from izvjestaj where id=43"), "Kartica konta");
  EXPECT_EQ(cell("select svakastrh from izvjestaj where id=43"), "ne");
  EXPECT_EQ(cell("select upitd from izvjestaj where id=43"), "select naziv\nfrom stavke order by id");
  // Saving also updates the definition that rep holds in memory, not just the table row.
  EXPECT_EQ(rep.definition().naziv, "Kartica konta");
}

TEST_F(MyReport, EditsInsertsAndCopiesItems) {
  reporting::MyReportWindow window(rep, connection, db.name(), prompt);
  ASSERT_TRUE(window.Reload(43));
  ASSERT_EQ(window.itemGrid()->model()->rowCount(), 2);
  // Header items come first; moving to the detail item and back shows each item's own fields.
  window.itemGrid()->selectRow(1);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.itemInput("atribut"))->text(), "naziv");
  window.itemGrid()->selectRow(0);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.itemInput("opis"))->text(), "NASLOV");
  type(window.itemInput("opis"), "KARTICA KONTA");
  // snimiStavku saves the item selected in the grid, which is row 0, the header item.
  ASSERT_TRUE(window.snimiStavku());
  EXPECT_EQ(cell("select opis from defiz where iid=43 and sekcija='h'"), "KARTICA KONTA");

  window.novaStavka();
  type(window.itemInput("opis"), "Potpis");
  // A decimal comma is accepted in input, and the value is stored as 4.5000.
  type(window.itemInput("xpos"), "4,5");
  ASSERT_TRUE(window.snimiStavku());
  EXPECT_EQ(cell("select xpos from defiz where iid=43 and opis='Potpis'"), "4.5000");
  EXPECT_EQ(window.itemGrid()->model()->rowCount(), 3);

  // kopirajStavku(44) writes the current item into report 44. preuzmiStavke(44) then brings report
  // 44's items into this report, which raises the grid from 3 to 4 rows.
  window.kopirajStavku(44);
  EXPECT_EQ(cell("select count(*) from defiz where iid=44"), "1");
  window.preuzmiStavke(44);
  EXPECT_EQ(window.itemGrid()->model()->rowCount(), 4);
}

TEST_F(MyReport, ANewReportGetsItsOwnItems) {
  reporting::MyReportWindow window(rep, connection, db.name(), prompt);
  ASSERT_TRUE(window.Reload(43));
  // Opens a new report whose id is above the 43 and 44 already defined. It starts with an empty
  // item grid, and the items saved after this carry the new id in defiz.iid.
  window.otvoriNoviIzvjestaj();
  const int created = window.designer().report();
  EXPECT_GT(created, 44);
  EXPECT_EQ(qobject_cast<QLineEdit*>(window.definitionInput("id"))->text().toInt(), created);
  EXPECT_EQ(window.itemGrid()->model()->rowCount(), 0);
  window.novaStavka();
  type(window.itemInput("opis"), "Prva");
  ASSERT_TRUE(window.snimiStavku());
  EXPECT_EQ(cell("select iid from defiz where opis='Prva'"), std::to_string(created));
  EXPECT_FALSE(window.testKeys()->toolTip().isEmpty());
}

}  // namespace
}  // namespace tarvo::test
