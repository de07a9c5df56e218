// The voucher road as the program wires it: the main window, its voucher entry and a company year of
// the test's own, driven with the keys a user presses.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "data/catalogue/server_setup.h"
#include "journal/gui/lookup_combo.h"
#include "qt_application.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"
#include "util/dates.h"

using namespace tarvo;

namespace {

// The same year is used to register the company year and to build the session's arguments, so the
// two agree.
const int kYear = static_cast<int>(today().year());

class VoucherRoad : public ::testing::Test {
protected:
    // Failures throw instead of using ASSERT, because a fatal gtest assertion cannot stop a
    // constructor. gtest reports the thrown exception as a failed test.
    VoucherRoad() {
        // A company id of its own for each test.
        const int fid = test::uniqueCompanyId();
        if (!registerCompanyYear(catalogue.dm, fid, "Cesta d.o.o.", kYear).ok()) throw std::runtime_error("company");
        // The session is started with the company id and the year as its arguments, the same way
        // the program receives them.
        session = std::make_unique<Session>(prompt, registrujParametre({std::to_string(fid), std::to_string(kYear)}),
                                            test::serverParams(), catalogue.names);
        if (!session->connectCatalogue()) throw std::runtime_error("catalogue");
        IzborFirme selection(session->catalogue());
        // autoSelect returns an empty optional when it picks no company, and the check below
        // throws on that.
        firma = session->autoSelect(selection);
        if (!firma) throw std::runtime_error("selection");
    }
    ~VoucherRoad() override {
        // A voucher left open by a failed test is removed with brisiNalog before the session's
        // members are destroyed.
        if (session && session->entry().isVoucherOpen()) session->entry().brisiNalog();
    }

    // The main window as the program builds it, for the chosen company (changed first by `adjust`).
    void open(const std::function<void(TFirma&)>& adjust = {}) {
        // `adjust` runs before openCompany, so changed fields such as the archive flag take effect
        // when the company opens.
        if (adjust) adjust(*firma);
        if (!session->openCompany(*firma)) throw std::runtime_error("company year");
        TDataModule1& data = session->data();
        window = std::make_unique<shell::TForm1>(shell::TForm1Context{data.parameters(), session->catalogue(), prompt,
                                                                      session->company(), &data.MyConnection1(),
                                                                      &data.MyConnection2()});
        // Wiring ties the window's handlers to the session before the parameters are applied and
        // the window is shown.
        shell::wireMainWindow(*window, *session);
        window->setGlobPar();
        window->resize(1100, 760);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) throw std::runtime_error("window not active");
        // Messages from opening are cleared, so each test sees only the messages its own keys
        // produce.
        prompt.messages.clear();
    }

    template <class T>
    T* control(const char* name) {
        T* found = window->findChild<T*>(name);
        // Throws instead of returning null, so a missing control fails the test at once with its
        // name.
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    // Where a key goes: an open drop-down list has the keyboard.
    QWidget* focus() const {
        // An open popup holds the keyboard, so the key goes to the popup's focus widget, or to the
        // popup itself when it has none.
        if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
        return QApplication::focusWidget();
    }
    // "(none)" keeps the comparisons and the failure messages working when nothing has focus.
    std::string focusName() const { return focus() ? focus()->objectName().toStdString() : "(none)"; }
    void enter() { QTest::keyClick(focus(), Qt::Key_Return); }
    // Enter until the focus is on `name`, at most `steps` times.
    void enterUntil(const char* name, int steps = 12) {
        // The loop stops as soon as the focus is on `name`. The step limit keeps a wrong path from
        // looping forever, and the ASSERT then reports where the focus ended up.
        for (int i = 0; i < steps && focusName() != name; ++i) enter();
        ASSERT_EQ(focusName(), name);
    }
    // Runs a scalar query on the working company's first connection and reads the result as an
    // integer.
    long long working(const std::string& sql) {
        return session->working().MyConnection1().scalar(sql).asInt();
    }
    // value_or(0) makes a missing voucher give "0", which no stored voucher row matches.
    std::string voucherId() { return std::to_string(session->entry().voucherId().value_or(0)); }

    // Ctrl+N, the header confirmed with Enter, "nova stavka": the focus waits on the line's description.
    void startVoucherWithALine() {
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(session->entry().isVoucherOpen());
        enterUntil("BitBtn4");
        enter();
        ASSERT_EQ(focusName(), "BitBtn3");
        enter();
        ASSERT_EQ(focusName(), "DBEdit9");
    }

    // Members are destroyed in reverse order, so the window goes before the session whose data it
    // uses.
    ScriptedPrompt prompt;
    test::TestCatalogue catalogue;
    std::unique_ptr<Session> session;
    std::optional<TFirma> firma;
    std::unique_ptr<shell::TForm1> window;
};

TEST_F(VoucherRoad, AnAmountWithThousandsAndAnUnknownAccountLandAsTyped) {
    open();
    startVoucherWithALine();
    QTest::keyClicks(focus(), "uplata");
    enterUntil("DBEdit12");
    QTest::keyClicks(focus(), "99999");
    enter();
    auto* accounts = control<journal::LookupCombo>("DBLookupComboBox2");
    ASSERT_EQ(focusName(), "DBLookupComboBox2");
    // The account code was typed, so Enter moves on instead of opening the list.
    enter();
    EXPECT_EQ(focusName(), "DBEdit13") << "Enter passes the account list without choosing a row";
    EXPECT_FALSE(accounts->view()->isVisible());
    EXPECT_EQ(accounts->currentIndex(), -1);
    EXPECT_TRUE(accounts->showsMissingKey()) << "the code without a record is marked";
    enterUntil("DBEdit14");
    QTest::keyClicks(focus(), "1.234");
    // The keypad's decimal key is sent with KeypadModifier, and the field turns it into a comma.
    QTest::keyClick(focus(), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(focus(), "56");
    EXPECT_EQ(control<QLineEdit>("DBEdit14")->text(), "1.234,56") << "the keypad's decimal key types a comma";
    enterUntil("BitBtn2");
    enter();

    // On failure, the last prompt message is shown with the assertion.
    ASSERT_EQ(session->entry().mode(), EntryMode::Laviranje) << (prompt.messages.empty() ? "" : prompt.messages.back());
    // Worked number: 1.234,56 is 1234.56, and rounding duguje times 100 gives 123456, which avoids
    // comparing floating-point values directly.
    EXPECT_EQ(working("select count(*) from konnal where nalogid=" + voucherId() +
                      " and kontoid='99999' and round(duguje*100)=123456 and opis='uplata'"),
              1);
    EXPECT_EQ(control<QLineEdit>("DBEdit16")->text(), "1.234,56");
}

TEST_F(VoucherRoad, AnAmountThatCouldMeanTwoFiguresIsRefusedAndKept) {
    open();
    startVoucherWithALine();
    enterUntil("DBEdit12");
    QTest::keyClicks(focus(), "2000");
    enterUntil("DBEdit14");
    // "12.50" can be read with the point as a thousands separator or as a decimal mark, so the
    // field refuses it.
    QTest::keyClicks(focus(), "12.50");
    enter();
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.back().find("12.50"), std::string::npos) << prompt.messages.back();
    EXPECT_EQ(focusName(), "DBEdit14") << "the box keeps the focus";
    EXPECT_EQ(control<QLineEdit>("DBEdit14")->text(), "12.50") << "the text is not altered";

    // Alt+A is the shortcut for the "Auriraj1Click" entry, but it must post nothing while an
    // amount is unreadable.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(session->entry().isVoucherOpen()) << "nothing is posted with an unreadable amount";
    EXPECT_EQ(working("select count(*) from konnal where nalogid=" + voucherId()), 0);
}

TEST_F(VoucherRoad, EnterInTheDroppedDownEmptyAccountListChoosesNoRow) {
    open();
    startVoucherWithALine();
    enterUntil("DBLookupComboBox2");
    auto* accounts = control<journal::LookupCombo>("DBLookupComboBox2");
    // No account code was typed, and here Enter drops the list down instead of moving on.
    enter();
    ASSERT_TRUE(accounts->view()->isVisible()) << "the empty list drops down";
    // Enter in the open list closes it without choosing the current row.
    enter();
    EXPECT_FALSE(accounts->view()->isVisible());
    EXPECT_EQ(accounts->currentIndex(), -1);
    EXPECT_EQ(session->entry().lineValue("kontoid").asString(), "") << "no account the user did not choose";

    // A row the user moved to is taken.
    accounts->setFocus();
    enter();
    ASSERT_TRUE(accounts->view()->isVisible());
    // The key goes to the popup, since focus() follows an open list, and moves the current row.
    QTest::keyClick(focus(), Qt::Key_Down);
    enter();
    EXPECT_FALSE(session->entry().lineValue("kontoid").asString().empty());
}

TEST_F(VoucherRoad, EscInAnOpenListOnlyClosesTheList) {
    open();
    startVoucherWithALine();
    QTest::keyClicks(focus(), "prodaja robe");
    enterUntil("DBLookupComboBox2");
    auto* accounts = control<QComboBox>("DBLookupComboBox2");
    // Return on the list with no code typed opens it, as in the previous test.
    QTest::keyClick(accounts, Qt::Key_Return);
    ASSERT_TRUE(accounts->view()->isVisible());
    // The first Esc is taken by the open popup and closes only the list.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_FALSE(accounts->view()->isVisible());
    EXPECT_EQ(session->entry().mode(), EntryMode::Stavke) << "the line is still being entered";
    EXPECT_EQ(control<QLineEdit>("DBEdit9")->text(), "prodaja robe");

    // With no list open, Esc reaches the entry and cancels the line.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(session->entry().mode(), EntryMode::Laviranje) << "Esc without a list cancels the line";
}

TEST_F(VoucherRoad, RefreshingTheDataKeepsTheListsAndTheEntryWorking) {
    open();
    // The refresh handler is run directly by name instead of through a menu.
    window->runHandler("osvjeziPodatke1Click");
    // gtest evaluates the streamed message only on failure, so front() is called only when the
    // list is not empty.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(session->entry().isVoucherOpen());
    auto* types = control<QComboBox>("DBLookupComboBox1");
    EXPECT_GT(types->count(), 3) << "the voucher types are there after the refresh";
    // After the refresh, the first voucher type is still preselected.
    EXPECT_EQ(types->currentText(), QString::fromUtf8("početno stanje"));
}

TEST_F(VoucherRoad, ArchiveModeWithoutAnOpenArchiveKeepsTheEntryClosed) {
    open([](TFirma& f) {
        f.arhivski = true;
        // Archive mode with company id 0 means no archive is open.
        f.id = 0;
    });
    const long long before = working("select count(*) from nalog");
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(session->entry().isVoucherOpen());
    // Counting vouchers before and after shows that the refused Ctrl+N wrote no header.
    EXPECT_EQ(working("select count(*) from nalog"), before) << "no header written into the working copy";
    ASSERT_FALSE(prompt.messages.empty()) << "the user is told why";
    EXPECT_NE(prompt.messages.back().find("arhiv"), std::string::npos) << prompt.messages.back();
}

}  // namespace
