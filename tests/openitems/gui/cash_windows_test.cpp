// The cash desk's windows over the fixture's books and working copy, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "cash_fixture.h"
#include "data/params/parameter_table.h"
#include "openitems/gui/cash_print_window.h"
#include "openitems/gui/tfzkartblag.h"
#include "pdf_test_tools.h"
#include "qt_application.h"

namespace tarvo::test {
namespace {

using namespace tarvo::openitems;

class CashWindows : public CashFixture {
protected:
    CashWindows() {
        post(1, 2, "1", day(1, 3), {{day(1, 3), "2050", 500, 0, "1"}, {day(1, 3), "6000", 0, 500, "1"}});
        post(2, 6, "izvod", day(3, 3), {{day(3, 3), "20091", 0, 300}, {day(3, 3), "2000", 300, 0}});
    }
    std::string printedText() {
        return pdftest::run("pdftotext -layout " + pdftest::quoted(dir / "cash.pdf") + " -").output;
    }
    pdftest::TempDir dir{"cash-win"};
};

TEST_F(CashWindows, BlagajnaSelectsTheVoucherAndPrintsWithTheTypedBalance) {
    prepare(500, 2, "14", {{day(4, 3), "2050", 100, 0, "7"}, {day(4, 3), "6000", 0, 100, "7"},
                           {day(4, 3), "5201", 30, 0, "8"}, {day(4, 3), "2050", 0, 30, "8"}});
    TFblagajna window(fin, tables(), kYear, "Firma Test", cash::CashVoucherPrint::FirstLine{500, day(4, 3)}, prompt);
    window.setOutput(dir / "cash.pdf", false);
    window.show();
    EXPECT_EQ(window.prethodniSaldo()->text().trimmed().toStdString(), "500,00");
    EXPECT_EQ(window.odDana()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(window.naDan()->date(), QDate(2024, 3, 4));

    QTest::mouseClick(window.izdvojiButton(), Qt::LeftButton);
    ASSERT_NE(window.grid()->model(), nullptr);
    EXPECT_EQ(window.grid()->model()->rowCount(), 2);

    window.prethodniSaldo()->setText("1000 KM");
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Prethodni saldo nije ispravan iznos!"});
    window.prethodniSaldo()->setText("1000,00");
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    const std::string text = printedText();
    EXPECT_NE(text.find("Firma Test"), std::string::npos);
    EXPECT_NE(text.find("1070.00"), std::string::npos) << "the typed balance + 100 - 30";
}

TEST_F(CashWindows, BlagajnaOfAnEmptyVoucherSaysSo) {
    TFblagajna window(fin, tables(), kYear, "Firma Test", std::nullopt, prompt);
    window.setOutput(dir / "cash.pdf", false);
    window.show();
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"U nalogu nema stavki!", "U nalogu nema stavki sa kontom blagajne!"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "cash.pdf"));
}

TEST_F(CashWindows, DnevnikSelectsTheMonths) {
    TFdnevnikBlagajne window(fin, tables(), kYear, 2, "Firma Test", prompt);
    window.setOutput(dir / "cash.pdf", false);
    window.show();
    EXPECT_EQ(window.odMjeseca()->value(), 1);
    window.odMjeseca()->setValue(3);
    window.doMjeseca()->setValue(3);
    QTest::mouseClick(window.izdvojiButton(), Qt::LeftButton);
    EXPECT_EQ(window.grid()->model()->rowCount(), 1);
    QTest::mouseClick(window.printButton(), Qt::LeftButton);
    EXPECT_NE(printedText().find("DNEVNIK BLAGAJNE broj: 3 / 2024"), std::string::npos);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CashWindows, ZatvaranjeShowsTheSettingsAndGeneratesIntoTheEntry) {
    ParameterTable parameters = localParameters(fin, prDb.name());
    parameters.setParam("prelazniTransRnCekGD", "ne");
    parameters.setParam("zatBlagOdDatuma", "02.03.2024");
    parameters.setParam("zatBlagZadBrDnevnika", "40/9");
    cash::CashCardClosing closing(*entry, fin, BooksNames{books(), prDb.name(), "", ""}, work(), prompt);
    TFzKartBlag window(closing, parameters, vrstanal, kYear, day(10, 3));
    window.show();
    EXPECT_EQ(window.field("kontoBlagajna")->text().toStdString(), "2050");
    EXPECT_FALSE(window.generisati("prelazniTransRnCek")->isChecked());
    EXPECT_TRUE(window.generisati("prelazniTransRnPologPazara")->isChecked());
    EXPECT_EQ(window.field("gotovinskiPartneri")->text().toStdString(), "1GOT");
    EXPECT_EQ(window.vrstaNaloga()->currentData().toString().toStdString(), "2");
    EXPECT_FALSE(window.nePrviPrvi()->isChecked());
    EXPECT_FALSE(window.datumOd()->isEnabled());
    EXPECT_EQ(window.datumOd()->date(), QDate(2024, 1, 1));

    window.nePrviPrvi()->setChecked(true);
    EXPECT_TRUE(window.datumOd()->isEnabled());
    EXPECT_EQ(window.datumOd()->date(), QDate(2024, 3, 2));
    EXPECT_EQ(window.zadnjiBrDnevnika()->text().toStdString(), "40/9");

    QTest::mouseClick(window.generisiButton(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_TRUE(window.outcome().voucherId);
    EXPECT_EQ(window.outcome().lines, 2u);
    EXPECT_TRUE(entry->isVoucherOpen());
    EXPECT_EQ(fin.scalar("select group_concat(dokument order by rbr) from " + work() + ".konnal where nalogid=" +
                         std::to_string(*window.outcome().voucherId))
                  .asString(),
              "41#DB:10,41#DB:10");
}

}  // namespace
}  // namespace tarvo::test
