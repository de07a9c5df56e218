/*
 * Shows the TFormIzborFirme dialog over a fixture catalogue holding one company with two years. It
 * checks the title, the company list, the years with the newest first and the id field. It then
 * checks that both confirming with Enter and a menu action yield the TFirma of the year chosen in
 * ComboBox1.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <stdexcept>

#include "data/catalogue/server_setup.h"
#include "data/gui/tform_izbor_firme.h"
#include "test_catalogue.h"
#include "qt_application.h"

using namespace tarvo;

namespace {

// One company, "Alfa", with the years 2023 and 2024, in a catalogue of its own.
class IzborFirmeWindow : public ::testing::Test {
protected:
    // The constructor throws because gtest assertions cannot be used in a constructor; a throw
    // fails the test before its body runs.
    IzborFirmeWindow() {
        for (int year : {2023, 2024})
            if (!registerCompanyYear(catalogue.dm, first, "Alfa", year).ok()) throw std::runtime_error("no company");
    }

    // Members are initialised in declaration order, and each one below uses those above it: first
    // needs catalogue, selection needs catalogue.dm, and window needs selection.
    test::TestCatalogue catalogue;
    const int first = test::uniqueCompanyId();
    IzborFirme selection{catalogue.dm};
    TFormIzborFirme window{selection, "Tarvo", "T"};
};

TEST_F(IzborFirmeWindow, ListsCompaniesAndEnterOnTheListConfirms) {
    EXPECT_EQ(window.windowTitle(), "IZBOR FIRME ZA RAD (Tarvo-T)");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.StringGrid1()->rowCount(), 1);
    EXPECT_EQ(window.StringGrid1()->item(0, 0)->text(), "Alfa");
    EXPECT_EQ(window.ComboBox1()->count(), 2);
    EXPECT_EQ(window.ComboBox1()->itemText(0), "2024") << "newest year first";
    EXPECT_EQ(window.Edit1()->text(), QString::number(first));

    // Only the edit text is changed, so the confirmed year comes from the text shown, not from a
    // list index.
    window.ComboBox1()->setEditText("2023");
    window.StringGrid1()->setFocus();
    QTest::keyClick(window.StringGrid1(), Qt::Key_Return);
    ASSERT_EQ(window.result(), QDialog::Accepted);
    ASSERT_TRUE(window.firma().has_value());
    EXPECT_EQ(window.firma()->godina, 2023);
    EXPECT_EQ(window.firma()->db_fin, "finansije_" + std::to_string(first) + "_2023");
}

// The menus work on the year shown in "Poslovna godina", not on the company's current year.
TEST_F(IzborFirmeWindow, MenusTakeTheYearShown) {
    const QString item = QString::fromUtf8("Arhiviranje podataka trenutno odabrane firme");
    std::optional<TFirma> chosen;
    // The handler calls selection.confirm() when the action fires, which records the year the
    // selection holds at that moment.
    window.setMenuHandler("Arhiviranje podataka/" + item, [&] { chosen = selection.confirm(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.ComboBox1()->currentText(), "2024");

    window.ComboBox1()->setCurrentIndex(window.ComboBox1()->findText("2023"));
    // The action is found by its text among all of the window's QAction children and triggered
    // directly, not through the menu.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == item) action->trigger();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->godina, 2023);
    EXPECT_EQ(chosen->db_fin, "finansije_" + std::to_string(first) + "_2023");
}

}  // namespace
