// The closing window on a company year of the test's own, opened through the main window's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "data/catalogue/server_setup.h"
#include "journal/gui/lookup_combo.h"
#include "openitems/gui/tfzatvaranje_kartica.h"
#include "qt_application.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"

using namespace tarvo;

namespace {

// Each test gets its own company year registered in the test catalogue, a session opened on that
// year, and a shown, active main window wired to the session. The closing window is then reached
// only through the main window's menu, as a user would.
class ClosingWindow : public ::testing::Test {
protected:
    // The steps must run in this order. The year is registered before the catalogue is connected,
    // autoSelect picks it, and openCompany must succeed before session.data() is used. Any failure
    // throws, so the test body never runs against a half-built session.
    ClosingWindow() {
        if (!registerCompanyYear(catalogue.dm, fid, "Zatvaranje d.o.o.", 2024).ok() || !session.connectCatalogue())
            throw std::runtime_error("no catalogue");
        IzborFirme selection(session.catalogue());
        const std::optional<TFirma> firma = session.autoSelect(selection);
        if (!firma || !session.openCompany(*firma)) throw std::runtime_error("no company year");
        TDataModule1& data = session.data();
        window = std::make_unique<shell::TForm1>(shell::TForm1Context{data.parameters(), session.catalogue(), prompt,
                                                                      session.company(), &data.MyConnection1(),
                                                                      &data.MyConnection2()});
        shell::wireMainWindow(*window, session);
        window->show();
        window->activateWindow();
        // The window must be active before a test triggers its menu, so the modal dialog opened
        // from it becomes QApplication's active modal widget.
        if (!QTest::qWaitForWindowActive(window.get())) throw std::runtime_error("main window not active");
    }
    // When a test ends with a voucher still open in the entry, brisiNalog is called on it, so the
    // next test starts with no open voucher in the entry.
    ~ClosingWindow() override {
        if (session.entry().isVoucherOpen()) session.entry().brisiNalog();
    }

    // Inserts one header, nalog id 1 of vnalid 4 dated 2024-06-30, then appends the caller's rows
    // to konnal. The values must be comma-joined parenthesised tuples in the column order listed
    // here. Calling it twice in one test would insert id 1 again.
    void book(const std::string& values) {
        db::Connection& fin = session.data().MyConnection2();
        fin.execute("insert into nalog (id, vnalid, oznaka, opis, datum) values (1,4,'1','knjiženo','2024-06-30')");
        fin.execute("insert into konnal (nalogid, rbr, kontoid, partnerid, duguje, potrazuje, datum, v1) values " +
                    values);
    }

    // Opens the window from the menu and works in it while it is shown.
    void inWindow(const std::function<void(TFZatvaranjeKartica&)>& work) {
        // The dialog is modal, so trigger() blocks until it closes. The zero-delay timer queues
        // the work to run inside the dialog's own event loop once it is up. seen records whether a
        // TFZatvaranjeKartica was actually found there.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFZatvaranjeKartica*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            work(*dialog);
            // Rejecting a dialog the work left open ends its event loop, so trigger() returns.
            if (dialog->isVisible()) dialog->reject();
        });
        window->menuAction("ZatvaranjeKartica1Click")->trigger();
        EXPECT_TRUE(seen) << "the window opened";
    }

    template <typename T>
    static T* child(QWidget& dialog, const char* name) {
        // Throws instead of returning null, so a missing or renamed control fails the test with
        // its object name.
        T* found = dialog.findChild<T*>(name);
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    static std::string textOf(QWidget& dialog, const char* name) {
        return child<QLineEdit>(dialog, name)->text().toStdString();
    }
    static void chooseType(QWidget& dialog, const char* opis) {
        auto* types = child<journal::LookupCombo>(dialog, "DBLookupComboBox1");
        // The item is looked up by its displayed text. An unknown text gives -1, which leaves the
        // combo with no selection.
        types->setCurrentIndex(types->findText(opis));
    }
    static void chooseKind(QWidget& dialog, int item) {
        QList<QRadioButton*> kinds = child<QGroupBox>(dialog, "RGvrsta")->findChildren<QRadioButton*>();
        // Clicks the item-th radio button in findChildren order; at() does not accept an index out
        // of range.
        kinds.at(item)->click();
    }
    std::string stored(const std::string& key) { return session.data().parameters().getParam(key); }
    // Returns "<nema>" when the prompt has shown no message yet.
    std::string lastMessage() const { return prompt.messages.empty() ? "<nema>" : prompt.messages.back(); }

    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    ScriptedPrompt prompt;
    // Members initialise in declaration order, so catalogue, fid and prompt exist before session
    // uses them. The window comes last and is filled only by the constructor body.
    Session session{prompt, registrujParametre({std::to_string(fid), "2024"}), test::serverParams(), catalogue.names};
    std::unique_ptr<shell::TForm1> window;
};

TEST_F(ClosingWindow, GeneratesTheYearEndVoucherIntoTheMainWindowsEntry) {
    // Booked: 5000 debit 1200, 6000 credit 1000, 6100 credit 500 and 2000 debit 300, all inside
    // the year being closed.
    book("(1,1,'5000',0,1200,0,'2024-06-30',''),(1,2,'6000',0,0,1000,'2024-06-30',''),"
         "(1,3,'6100',0,0,500,'2024-06-30',''),(1,4,'2000',0,300,0,'2024-06-30','')");
    inWindow([&](TFZatvaranjeKartica& dialog) {
        // These are the values the window shows on opening before anything is typed; Edit3 holds
        // the threshold right-aligned with a decimal comma.
        EXPECT_EQ(dialog.windowTitle().toStdString(), "ZATVARANJE KARTICA");
        EXPECT_EQ(child<QDateEdit>(dialog, "DateTimePicker1")->date(), QDate(2024, 12, 31));
        EXPECT_EQ(textOf(dialog, "Eprihodi"), "^6");
        EXPECT_EQ(textOf(dialog, "EprenosRashoda"), "599");
        EXPECT_EQ(textOf(dialog, "EobPorez"), "4810");
        EXPECT_EQ(textOf(dialog, "Epot1"), "270");
        EXPECT_EQ(textOf(dialog, "Edit3"), "           0,10");
        // A click before a voucher type is chosen only warns and keeps the window open.
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_EQ(lastMessage(), "Odaberite vrstu naloga!");
        EXPECT_TRUE(dialog.isVisible());
        chooseType(dialog, "zaključna knjiženja");
        child<QPushButton>(dialog, "BitBtn1")->click();
        EXPECT_FALSE(dialog.isVisible()) << "closes after generating";
    });
    // The generated voucher is left open in the session's entry and the main window's voucher
    // panel is shown; it balances at 6900,00 on each side.
    EXPECT_EQ(lastMessage(), "Broj generisanih stavki je: 3. Dovršite nalog...");
    VoucherEntry& entry = session.entry();
    ASSERT_TRUE(entry.isVoucherOpen());
    EXPECT_TRUE(window->voucherPanelVisible());
    EXPECT_EQ(entry.headerValue("vnalid").asInt(), 32);
    EXPECT_EQ(entry.headerValue("opis").asString(), "završna knjiženja");
    EXPECT_EQ(entry.ukdugText(), entry.ukpotText());
    EXPECT_EQ(entry.ukdugText(), "6900,00");
    // The id is kept to prove below that activation did not replace or reload the voucher.
    const std::optional<long long> generated = entry.voucherId();

    // The main window's activation leaves the generated voucher alone.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_TRUE(entry.isVoucherOpen());
    EXPECT_EQ(entry.voucherId(), generated);

    // Called directly rather than through inWindow: with a voucher still in work the menu only
    // warns, and a modal dialog opening here would block the test.
    window->menuAction("ZatvaranjeKartica1Click")->trigger();
    EXPECT_EQ(lastMessage(), "Prvo završite obradu naloga!");

    // Posting the voucher closes the entry, so the destructor has nothing to delete.
    ASSERT_TRUE(entry.Auriraj1Click().ok()) << lastMessage();
    EXPECT_FALSE(entry.isVoucherOpen());
}

TEST_F(ClosingWindow, RemembersTheAccountsOfEachGroup) {
    inWindow([&](TFZatvaranjeKartica& dialog) {
        EXPECT_TRUE(child<QGroupBox>(dialog, "RGvrsta")->isVisible());
        child<QLineEdit>(dialog, "Erashodi")->setText("^5|^8");
        child<QLineEdit>(dialog, "Egubitak")->setText("3510");
        child<QLineEdit>(dialog, "Epot2")->setText("271");
        // BBzapamti stores only the first group's fields. Epot2 stays unsaved until BBzapamtiPDV
        // is clicked in the kind that shows it.
        child<QPushButton>(dialog, "BBzapamti")->click();
        EXPECT_EQ(stored("rashodKontoRLike"), "^5|^8");
        EXPECT_EQ(stored("gubitak"), "3510");
        EXPECT_EQ(stored("zatvaranjePDV_potraz2"), "");
        EXPECT_EQ(window->settings().rashodKontoRLike, "^5|^8") << "the main window holds the new expression at once";

        // The second kind hides Eprihodi and shows the Epot2 group.
        chooseKind(dialog, 1);
        EXPECT_FALSE(child<QLineEdit>(dialog, "Eprihodi")->isVisible());
        EXPECT_TRUE(child<QLineEdit>(dialog, "Epot2")->isVisible());
        child<QPushButton>(dialog, "BBzapamtiPDV")->click();
        EXPECT_EQ(stored("zatvaranjePDV_potraz2"), "271");
    });
    // A fresh dialog reads every remembered field back from the stored parameters.
    inWindow([&](TFZatvaranjeKartica& dialog) {
        EXPECT_EQ(textOf(dialog, "Erashodi"), "^5|^8");
        EXPECT_EQ(textOf(dialog, "Egubitak"), "3510");
        EXPECT_EQ(textOf(dialog, "Epot2"), "271");
    });
}

TEST_F(ClosingWindow, SmallBalancesWithTheTypedThresholdAndPartners) {
    // Card balances: partner 1 on 2100 is 100 - 99.95 = 0.05, partner 12 on 2100 is 10 - 10.04 =
    // -0.04, and account 2000 with no partner is -0.01.
    book("(1,1,'2100',1,100,99.95,'2024-06-30',''),(1,2,'2100',12,10,10.04,'2024-06-30',''),"
         "(1,3,'2000',0,0,0.01,'2024-06-30','')");
    inWindow([&](TFZatvaranjeKartica& dialog) {
        chooseKind(dialog, 2);
        chooseType(dialog, "zaključna knjiženja");
        auto* threshold = child<QLineEdit>(dialog, "Edit3");
        threshold->setText("abc");
        // setText does not fire the focus-out handler, so Edit3Exit is called by hand. Bad text is
        // refused and the previous formatted value is restored; 0.05 is reformatted as 0,05.
        dialog.Edit3Exit();
        EXPECT_EQ(lastMessage(), "Pogrešan unos!");
        EXPECT_EQ(threshold->text().toStdString(), "           0,10");
        threshold->setText("0.05");
        dialog.Edit3Exit();
        EXPECT_EQ(threshold->text().toStdString(), "           0,05");
        child<QLineEdit>(dialog, "EditPartneri")->setText("12;15;");
        dialog.findChild<QGroupBox*>("RGnacin")->findChildren<QRadioButton*>().at(1)->click();
        child<QPushButton>(dialog, "BitBtn1")->click();
        // The typed list "12;15;" is normalised to "12,15" when generating.
        EXPECT_EQ(textOf(dialog, "EditPartneri"), "12,15");
    });
    EXPECT_EQ(lastMessage(), "Broj generisanih stavki je: 1. Obradite nalog...");
    ASSERT_TRUE(session.entry().isVoucherOpen());
    EXPECT_EQ(session.entry().headerValue("opis").asString(), "zatvaranje kartica,saldo < od 0,05");
    // Only partner 12's card is closed, since 0.04 is below 0,05. Its line reverses the card with
    // negative amounts, -10,00 debit and -10,04 credit.
    EXPECT_EQ(session.entry().ukdugText(), "-10,00");
    EXPECT_EQ(session.entry().ukpotText(), "-10,04");
}

}  // namespace
