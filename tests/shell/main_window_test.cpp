/*
 * Drives the main window, the company-settings dialog and the global-parameters dialog through
 * real Qt widgets, using key clicks, menu triggers and button clicks, and checks what reaches the
 * test catalogue's prompt and the company databases. Every fixture derives from QtTest, so the
 * shared QApplication exists first. The fixture members are then built in declaration order: the
 * catalogue, the company databases, the first company's ParameterTable and TFirma, and finally the
 * window that uses them. Handlers are injected by name with setHandler, optionally with a
 * predicate that disables the entry, so the tests count calls instead of running real work. The
 * last test checks the Enter-as-Tab filter and the focus highlighter together on plain Qt widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "company_databases.h"
#include "data/gui/tfglobpar.h"
#include "shell/gui/tform1.h"
#include "shell/gui/tfpostavke.h"
#include "ui/enter_as_tab.h"
#include "ui/focus_highlighter.h"

using namespace tarvo;
using namespace tarvo::shell;

namespace {

// One application for the whole run, never destroyed: Qt's own globals may be gone at static destruction.
QApplication& application() {
    // QApplication keeps references to argc and argv, so both are statics that live as long as the
    // application.
    static int argc = 1;
    static char name[] = "shell_main_window_test";
    static char* argv[] = {name, nullptr};
    // The function-local static makes every call after the first return the same instance.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The application exists before any member of a fixture is made.
class QtTest : public ::testing::Test {
protected:
    QtTest() { application(); }
};

// Two company databases are built, one per listed year. Index 0 supplies the parameters and the
// company the window opens with.
class MainWindow : public QtTest {
protected:

    // An ASSERT here only leaves this helper, and the calling test carries on. The window must be
    // active before the shortcut key clicks below can reach it.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A stand-in for the voucher-entry panel, shown and focused.
    QLineEdit* showPanel() {
        auto* panel = new QLineEdit;
        // The window checks this panel's visibility when it chooses between "Novi" and
        // "novaStavka", when it refuses menu entries and when it refuses to close, as the tests
        // below show.
        window.setVoucherPanel(panel);
        panel->show();
        panel->setFocus();
        return panel;
    }
    const std::string& lastMessage() {
        static const std::string none = "<nema poruke>";
        // The sentinel turns an empty message list into a plain string mismatch instead of a call
        // to back() on an empty vector. It is static, so the returned reference outlives the call.
        return catalogue.prompt.messages.empty() ? none : catalogue.prompt.messages.back();
    }

    test::TestCatalogue catalogue;
    // Each entry in the braces yields one company database with that business year. This one and
    // the open window's caption both use 2024.
    test::CompanyDatabases companies{catalogue, {2024, 2024}};
    ParameterTable parameters = companies.parameters(0);
    TFirma firma = companies.firma(0, "Kelma d.o.o.");
    TForm1 window{TForm1Context{parameters, catalogue.dm, catalogue.prompt, firma}};
};

TEST_F(MainWindow, CaptionNamesTheCompanyAndActivationLoadsTheSettings) {
    showActive();
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Tarvo - Finansijsko knjigovodstvo, verzija:21.3.17.1 - FIRMA: Kelma d.o.o. (" +
                  std::to_string(firma.id) + ") - poslovna godina:2024");
    // Worked count: the 35 settings keys created on load, plus the organisation type and its two
    // workbook paths, make 38 rows.
    EXPECT_EQ(companies.rowCount(0), 38) << "the settings, the organisation type and its two workbook paths";
    // A value read from the settings during activation, which shows that they were applied to the
    // window.
    EXPECT_EQ(window.settings().sifraNalogaZaIzvode, 6);
}

TEST_F(MainWindow, ShortcutsRunTheirHandlersOrSayUIzradi) {
    int novi = 0, azuriraj = 0, novaStavka = 0, otkazi = 0;
    window.setHandler("Novi1Click", [&] { ++novi; });
    // The second callable reports the entry as disabled, so its shortcut below must stay silent.
    window.setHandler("Auriraj1Click", [&] { ++azuriraj; }, [] { return false; });
    showActive();

    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(novi, 1);
    // Ctrl+P's entry has no handler set, so the window answers with the "U izradi" message
    // instead.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(lastMessage(), "U izradi");
    // The message count is recorded so that a disabled shortcut can be shown to add no message at
    // all.
    const size_t said = catalogue.prompt.messages.size();
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(azuriraj, 0) << "a disabled entry's shortcut does nothing";
    EXPECT_EQ(catalogue.prompt.messages.size(), said);

    window.setHandler("novaStavka", [&] { ++novaStavka; });
    // With the first cancel entry disabled, Esc has to fall through to the second one.
    window.setHandler("otkaziUnosIspravku", [] {}, [] { return false; });
    window.setHandler("otkaziUnosIspravku2", [&] { ++otkazi; });
    QLineEdit* panel = showPanel();
    // The key goes to the focused panel, and while the panel is shown Ctrl+N reaches "novaStavka"
    // instead of "Novi1Click".
    QTest::keyClick(panel, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(novaStavka, 1);
    EXPECT_EQ(novi, 1) << "\"Novi\" only while the entry panel is hidden";
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_EQ(otkazi, 1) << "the second cancel entry when the first is disabled";
}

TEST_F(MainWindow, EveryMenuGroupReachesItsHandler) {
    int kompenzacije = 0;
    window.setHandler("Kompenzacije1Click", [&] { ++kompenzacije; });
    showActive();

    // An entry with no handler answers with the same "U izradi" message as an unhandled shortcut.
    window.menuAction("Kartica1Click")->trigger();
    EXPECT_EQ(lastMessage(), "U izradi");
    window.menuAction("Kompenzacije1Click")->trigger();
    EXPECT_EQ(kompenzacije, 1);
    window.menuAction("nekiParametriStanja1Click")->trigger();
    // The state report is a multi-line text with carriage-return line ends, so the test searches
    // for the one line instead of comparing the whole text.
    EXPECT_NE(lastMessage().find("db_pr   =\"" + firma.db_pr + "\"\r"), std::string::npos) << lastMessage();
    EXPECT_FALSE(window.menuAction("BilansUspjeha1Click")->isVisible());

    QStringList settingsEntries;
    // The top-level menu is found by its visible caption, and its entries are collected by object
    // name, which matches the handler name.
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == QString::fromUtf8("Podešavanja"))
            for (QAction* entry : menu->menu()->actions()) settingsEntries << entry->objectName();
    EXPECT_TRUE(settingsEntries.contains("postavkeAplikacije1Click") &&
                settingsEntries.contains("globalniParametri1Click") &&
                settingsEntries.contains("nekiParametriStanja1Click"))
        << "the settings are in the menu bar too: " << settingsEntries.join(",").toStdString();
    // Six entries stay in the context menu even though the settings entries also appear in the
    // menu bar.
    EXPECT_EQ(window.contextMenu()->actions().size(), 6) << "the context menu keeps them";

    showPanel();
    // The counter is reused, so it stays at 1 only if this handler is refused while the panel is
    // visible.
    window.setHandler("ZatvaranjeKartica1Click", [&] { ++kompenzacije; });
    window.menuAction("ZatvaranjeKartica1Click")->trigger();
    EXPECT_EQ(lastMessage(), "Prvo završite obradu naloga!");
    EXPECT_EQ(kompenzacije, 1);
}

TEST_F(MainWindow, ClosingIsRefusedWhileTheVoucherPanelIsVisible) {
    bool closed = false;
    window.setCloseHook([&] { closed = true; });
    showActive();
    QLineEdit* panel = showPanel();
    // QWidget::close returns false when the close event is ignored, so the close hook must not
    // run.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(lastMessage(), "Prvo završite tj. ažurirajte nalog!");
    EXPECT_FALSE(closed);
    panel->hide();
    // Once the panel is hidden the same call succeeds and the hook runs.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(closed);
}

// Two companies, with the years 2024 and 2023, give the dialog's Ctrl+S copy a second company to
// write into.
class SettingsWindow : public QtTest {
protected:
    test::TestCatalogue catalogue;
    test::CompanyDatabases companies{catalogue, {2024, 2023}};
    ParameterTable parameters = companies.parameters(0);
    TFpostavke dialog{parameters,
                      SettingsCopyContext{catalogue.connection(), catalogue.names, companies.companies[0].pr,
                                          catalogue.prompt}};
};

TEST_F(SettingsWindow, OkFollowsTheChangesAndCtrlSSavesAndCopies) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* konto = dialog.field("kontoBlagajna");
    ASSERT_NE(konto, nullptr);
    // 2050 is the value created for this key on load.
    EXPECT_EQ(konto->text(), "2050");
    EXPECT_EQ(konto->objectName(), "LE_kontoBlagajna");
    // OK is enabled only while some field differs from its loaded text.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    konto->setText("2051");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    konto->setText("2050");
    EXPECT_FALSE(dialog.okButton()->isEnabled()) << "the old value typed back";

    // The tick box mirrors its state into the text field of the same key, and unticking it writes
    // "ne".
    QCheckBox* generate = dialog.tickBox("kontoBlagajnaGD");
    ASSERT_NE(generate, nullptr);
    EXPECT_TRUE(generate->isChecked());
    generate->click();
    EXPECT_EQ(dialog.field("kontoBlagajnaGD")->text(), "ne");

    konto->setText("2051");
    konto->setFocus();
    // The prompt answers queued questions in order with these values. Two "yes" answers let the
    // Ctrl+S save and copy go through.
    catalogue.prompt.answers = {true, true};
    QTest::keyClick(konto, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(companies.stored(0, "kontoBlagajna"), "2051");
    EXPECT_EQ(companies.stored(0, "kontoBlagajnaGD"), "ne") << "saved before the copy";
    EXPECT_EQ(companies.stored(1, "kontoBlagajna"), "2051");
    // Only the key under the cursor is copied, so the other company still has no row for the tick
    // box's key.
    EXPECT_EQ(companies.stored(1, "kontoBlagajnaGD"), "<nema>");
    // After the save the form matches the stored values again, so OK goes back to disabled.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
}

class GlobalParametersWindow : public QtTest {
protected:
    // Buttons are found by caption. Null means there is no such button, and the caller would crash
    // on it.
    QPushButton* button(const QString& text) {
        for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
            if (candidate->text() == text) return candidate;
        return nullptr;
    }
    std::string stored(const std::string& key) { return catalogue.dm.izGlobPar(key); }

    test::TestCatalogue catalogue;
    // These values map to the stored keys that are checked at the end of the first test: the scale
    // factor, the shared company "3", the character conversion "7to8", true written as "da" and
    // false as "ne".
    TFGlobPar dialog{catalogue.dm, catalogue.prompt, GlobalParametersInEffect{1.95, "3", "7to8", true, false}};
};

TEST_F(GlobalParametersWindow, StepsTheFactorWithinItsRangeAndSavesOnlyANumberInIt) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The factor is shown with a decimal comma and two decimals.
    EXPECT_EQ(dialog.factorEdit()->text(), "1,95");
    button("+")->click();
    EXPECT_EQ(dialog.factorEdit()->text(), "2,00");
    // One click takes 1,95 to 2,00; this second click is clamped at the upper bound of 2.
    button("+")->click();
    EXPECT_EQ(dialog.factorEdit()->text(), "2,00") << "never above 2";

    // 2,5 lies outside 1 to 2, so the save is refused, the dialog stays rejected and nothing is
    // stored.
    dialog.factorEdit()->setText("2,5");
    button("SNIMI")->click();
    EXPECT_EQ(catalogue.prompt.messages.back(), "Koeficijent uvećanja mora biti broj od 1 do 2!");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stored("vecaRezolucijaEkrana"), "");

    // A decimal point is accepted as well; 1.5 is stored in the shown form "1,50".
    dialog.factorEdit()->setText("1.5");
    button("SNIMI")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.inEffect().scaleFactor, 1.5);
    EXPECT_EQ(stored("vecaRezolucijaEkrana"), "1,50");
    EXPECT_EQ(stored("zajednickaTabelaArtikala_fid"), "3") << "the shared company in effect is shown and kept";
    EXPECT_EQ(stored("konvZnakovaZaDos"), "7to8");
    EXPECT_EQ(stored("omoguciMinimiziranje"), "da");
    EXPECT_EQ(stored("identBrojPartneraObavezan"), "ne");
    EXPECT_EQ(stored("KELMA_osnovnaBoja"), "system");
}

TEST(GlobalParametersInPortMode, SavingSaysTheChangesHoldForThisRunOnly) {
    // A plain TEST has no QtTest fixture, so the application is created explicitly.
    application();
    // The host argument "port_" followed by the server's port puts the catalogue in port mode.
    test::TestCatalogue catalogue(true, HostArgument::parse("port_" + std::to_string(test::serverParams().port)));
    ASSERT_TRUE(catalogue.dm.hostArgument().portMode());
    TFGlobPar dialog{catalogue.dm, catalogue.prompt, GlobalParametersInEffect{1.0, "0", "7to8", false, false}};
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.factorEdit()->setText("1,5");
    // The same caption search as the fixture's button helper, written inline because this test has
    // no fixture.
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>())
        if (candidate->text() == "SNIMI") candidate->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.inEffect().scaleFactor, 1.5) << "the change holds for the running program";
    ASSERT_FALSE(catalogue.prompt.messages.empty()) << "no word that nothing was saved";
    EXPECT_NE(catalogue.prompt.messages.back().find("nisu snimljene"), std::string::npos) << catalogue.prompt.messages.back();
    // In port mode the new factor is applied to the running program but never written to the
    // global parameters.
    EXPECT_EQ(catalogue.dm.izGlobPar("vecaRezolucijaEkrana"), "");
}

TEST(WindowBehaviour, FocusedEditIsHighlightedAndEnterMovesOn) {
    application();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(new QPushButton("OK"));
    // With the filter installed, Return moves focus to the next widget and Shift+Return moves it
    // back.
    ui::EnterAsTab::installOn(&dialog);
    // The original Base colour is taken before any highlighter exists, so it can be compared with
    // the colour restored later.
    const QColor normal = first->palette().color(QPalette::Base);
    const QColor yellow(0xFF, 0xFF, 0x88);
    {
        // The highlighter lives only inside this block. Destroying it must restore the colour of
        // the edit it last highlighted.
        ui::FocusHighlighter highlighter(yellow);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        first->setFocus();
        EXPECT_EQ(first->palette().color(QPalette::Base), yellow);

        QTest::keyClick(first, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), second);
        // Moving the focus away removes the highlight from the widget that lost it.
        EXPECT_EQ(first->palette().color(QPalette::Base), normal);
        EXPECT_EQ(second->palette().color(QPalette::Base), yellow);

        QTest::keyClick(second, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), first);
    }
    EXPECT_EQ(first->palette().color(QPalette::Base), normal) << "removing the highlighter gives the colour back";
}

}  // namespace
