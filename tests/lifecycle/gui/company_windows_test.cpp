// The company list, the company details and the new-year window driven as a user drives them.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../archive_fixture.h"
#include "data/catalogue/identifiers.h"
#include "lifecycle/gui/tdetfirme.h"
#include "lifecycle/gui/tformaztabfirma.h"
#include "lifecycle/gui/tngodina.h"
#include "qt_application.h"
#include "test_catalogue.h"

using namespace tarvo;

namespace {

// Requires one recorded message to equal the text exactly.
bool said(const ScriptedPrompt& prompt, const std::string& text) {
    return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
}

// A field that is not a QLineEdit fails the test, but ASSERT_NE returns only from this helper, so
// the caller carries on.
void type(QWidget* input, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(input);
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
}

TEST(CompanyWindows, ANewCompanyTypedIntoTheListGetsItsDatabasesAndItsDetails) {
    test::TestCatalogue catalogue;
    db::Connection& c = catalogue.connection();
    // Moves firma's auto increment to a unique id so that the new company's databases differ from
    // those of other tests on the same server.
    c.execute("alter table " + catalogue.names.ex + ".firma auto_increment=" + std::to_string(test::uniqueCompanyId()));
    lifecycle::TFormAzTabFirma window(catalogue.dm);
    window.show();
    EXPECT_FALSE(window.kreirajBaze()->isVisible());
    // Adding a row shows kreirajBaze and disables detaljiButton until the row is confirmed.
    QTest::mouseClick(window.dodajButton(), Qt::LeftButton);
    EXPECT_TRUE(window.kreirajBaze()->isVisible());
    EXPECT_FALSE(window.detaljiButton()->isEnabled());
    // The name carries double quotes and a non-ASCII letter, and the details window must later
    // show it unchanged.
    const QString naziv = QString::fromUtf8("\"Udruga\" Kuća");
    type(window.inputFor("naziv"), naziv);
    type(window.inputFor("tgodina"), "2025");
    // UDR is stored in the company's pr database as the OrganizacioniTip parameter with the value
    // "udruzenje", and the details window shows it as button id 1 of tipOrg.
    window.setOrgTip("UDR");
    QTest::mouseClick(window.potvrdiButton(), Qt::LeftButton);
    EXPECT_TRUE(said(catalogue.prompt, "Kreiranje baza i tabela završeno!"));
    EXPECT_FALSE(window.kreirajBaze()->isVisible());
    EXPECT_TRUE(window.detaljiButton()->isEnabled());

    // The id is read back from the posted row in the editor's dataset, so it is the auto-increment
    // value set above.
    const int id = static_cast<int>(window.editor().dataset().asInt("id"));
    TFirma firma(id, naziv.toStdString(), 2025);
    // The company's database names are filled into firma here, before any query uses db_fin or
    // db_pr.
    catalogue.dm.GetBazeFirme(firma);
    ASSERT_TRUE(databaseExists(c, firma.db_fin));
    EXPECT_EQ(c.scalar("select value from " + firma.db_pr + ".parametar where id='OrganizacioniTip'").asString(), "udruzenje");

    lifecycle::TDetFirme details(catalogue.dm, firma);
    ASSERT_TRUE(details.ucitan());
    EXPECT_EQ(details.windowTitle(), QString::fromUtf8("Detalji firme: %1 - %2 , godina:2025").arg(id).arg(naziv));
    EXPECT_EQ(details.field("imeFirme")->text(), naziv);
    EXPECT_EQ(details.tipOrg()->checkedId(), 1);
    details.field("JIB_JMB")->setText("4200000000001");
    details.field("racunovodja_ime")->setText("Ana \"A\" O'Hara");
    // azuriraj writes each field to the pr database's parametar table, using the field's name as
    // id. The quotes and apostrophe in the accountant's name must survive as typed, and the passed
    // TFirma gets orgTip set.
    details.azuriraj();
    EXPECT_EQ(c.scalar("select value from " + firma.db_pr + ".parametar where id='JIB_JMB'").asString(), "4200000000001");
    EXPECT_EQ(c.scalar("select value from " + firma.db_pr + ".parametar where id='racunovodja_ime'").asString(),
              "Ana \"A\" O'Hara");
    EXPECT_EQ(firma.orgTip, "UDR");

    // The same name again: asked first, and No adds nothing.
    QTest::mouseClick(window.dodajButton(), Qt::LeftButton);
    type(window.inputFor("naziv"), naziv);
    type(window.inputFor("tgodina"), "2025");
    // The single scripted answer No declines the duplicate. The question names the existing
    // company's id, and the firma table still holds one row.
    catalogue.prompt.answers = {false};
    QTest::mouseClick(window.potvrdiButton(), Qt::LeftButton);
    ASSERT_FALSE(catalogue.prompt.questions.empty());
    EXPECT_NE(catalogue.prompt.questions.back().find("već postoji (šifra " + std::to_string(id) + ")"),
              std::string::npos);
    EXPECT_EQ(c.scalar("select count(*) from " + catalogue.names.ex + ".firma").asInt(), 1);
}

TEST(CompanyWindows, DetailsOfACompanyWithoutDatabasesSayWhyAndTheProgramGoesOn) {
    test::TestCatalogue catalogue;
    // No databases are registered for this id, so the window reports why instead of loading,
    // ucitan is false, and the test goes on.
    TFirma firma(test::uniqueCompanyId(), "Bez baza", 2025);
    lifecycle::TDetFirme details(catalogue.dm, firma);
    EXPECT_FALSE(details.ucitan());
    ASSERT_FALSE(catalogue.prompt.messages.empty());
    EXPECT_NE(catalogue.prompt.messages.back().find("detalji se ne mogu prikazati"), std::string::npos);
}

TEST(CompanyWindows, TheNewYearWindowOpensTheYearWithItsOpeningBalances) {
    test::ArchiveFixture f(10);
    ASSERT_TRUE(f.demo.ok());
    lifecycle::TnGodina window(f.catalogue.dm, f.firma);
    EXPECT_EQ(window.windowTitle().toStdString(), "Otvaranje nove godine - samo za firmu ID:" + std::to_string(f.firma.id) +
                                                      " - " + f.firma.naziv + " - 2024");
    window.show();
    // By default obracuni is checked and the first pocetnoStanje is unchecked. The test then
    // targets 2025 and checks it.
    EXPECT_TRUE(window.obracuni()->isChecked());
    EXPECT_FALSE(window.pocetnoStanje(0)->isChecked());
    window.godina()->setCurrentText("2025");
    window.pocetnoStanje(0)->setChecked(true);

    // Revenues left open would carry the year's result over: the window says so first, and No stops it.
    db::Connection& c = f.catalogue.connection();
    // Two postings are added to the first nalog: 10 credited to 6990 and 10 debited to 2000. The
    // nalog still balances, while a class 6 card stays open, which makes the window ask before
    // opening.
    c.execute("insert into " + f.firma.db_fin + ".konnal (nalogid,rbr,kontoid,partnerid,duguje,potrazuje,datum,v1) "
              "select min(id),99,'6990',0,0,10,'2024-12-31','' from " + f.firma.db_fin + ".nalog");
    c.execute("insert into " + f.firma.db_fin + ".konnal (nalogid,rbr,kontoid,partnerid,duguje,potrazuje,datum,v1) "
              "select min(id),100,'2000',0,10,0,'2024-12-31','' from " + f.firma.db_fin + ".nalog");
    // With the answer No, the question is asked and the year is not opened.
    f.catalogue.prompt.answers = {false};
    QTest::mouseClick(window.findChild<QPushButton*>("OtvoriNovuGodinu"), Qt::LeftButton);
    ASSERT_FALSE(f.catalogue.prompt.questions.empty());
    EXPECT_NE(f.catalogue.prompt.questions.back().find("otvorenih kartica prihoda i rashoda (klase 5 i 6)"),
              std::string::npos) << f.catalogue.prompt.questions.back();
    EXPECT_FALSE(said(f.catalogue.prompt, "OTVARANJE NOVE GODINE JE IZVRŠENO!"));
    EXPECT_FALSE(window.otvoreno());

    // With the answer Yes, opening runs, the log is filled, and the new year's fin database holds
    // exactly one nalog.
    f.catalogue.prompt.answers = {true};
    QTest::mouseClick(window.findChild<QPushButton*>("OtvoriNovuGodinu"), Qt::LeftButton);
    EXPECT_TRUE(said(f.catalogue.prompt, "OTVARANJE NOVE GODINE JE IZVRŠENO!"));
    EXPECT_TRUE(window.otvoreno());
    EXPECT_FALSE(window.log()->toPlainText().isEmpty());
    TFirma nova(f.firma.id, f.firma.naziv, 2025);
    f.catalogue.dm.GetBazeFirme(nova);
    EXPECT_EQ(f.catalogue.connection().scalar("select count(*) from " + nova.db_fin + ".nalog").asInt(), 1);
}

}  // namespace
