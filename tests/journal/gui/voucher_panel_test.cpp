/*
 * Drives the voucher panel through real Qt widgets in a shown main window: key presses, clicks and
 * typed text reach the VoucherEntry, and the checks read both the widgets and the books database.
 * Each test gets a fresh fixture that ties the working database to the company year, builds the
 * entry with a fixed today, installs the panel and its menu actions, and waits until the window is
 * active so that focus checks hold. Dialogs opened modally are handled by onModal, which has to be
 * armed before the step that opens them, because that step does not return until the dialog
 * closes. The destructor deletes any voucher still open, so the next test starts with none.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

#include "company_year_fixture.h"
#include "qt_application.h"
#include "journal/gui/tffillandreplace.h"
#include "journal/gui/tfpretraga.h"
#include "journal/gui/tform8.h"
#include "journal/gui/voucher_commands.h"
#include "journal/gui/voucher_panel.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"

using namespace tarvo;
using namespace tarvo::journal;

namespace {


// The date box later shows it as 15.03.24.
constexpr Date kToday{std::chrono::year(2024), std::chrono::month(3), std::chrono::day(15)};

class VoucherPanelTest : public ::testing::Test {
protected:
    // Setup failures throw, which ends the test before anything uses a half-built entry.
    VoucherPanelTest() {
        if (!company.opened || !working.srediKonekciju(company.catalogue.dm.connectionParams()))
            throw std::runtime_error("no company year");
        working.setLookupTables(data().MyTable_konto(), data().MyTable_partner(), data().MyTable_vrstanal());
        working.otvoriTabele();
        entry = std::make_unique<VoucherEntry>(working, data().MyConnection2(), booksNamesOf(data()), 2024,
                                               JournalSettings{}, company.prompt);
        // New vouchers get kToday as their date.
        entry->setToday([] { return kToday; });
        panel = installVoucherPanel(window, *entry, data(), company.prompt);
        createVoucherMenuActions(*panel, window);
        // Setup messages are dropped so that a test that expects none sees only its own.
        company.prompt.messages.clear();
        window.resize(1200, 800);
        window.show();
        window.activateWindow();
        // Focus checks need an active window; without one the key clicks land nowhere.
        if (!QTest::qWaitForWindowActive(&window)) throw std::runtime_error("window not active");
    }
    ~VoucherPanelTest() override {
        // An open voucher is deleted so it does not stay behind for the next test.
        if (entry->isVoucherOpen()) entry->brisiNalog();
    }

    TDataModule1& data() { return company.data; }
    template <class T>
    T* control(const char* name) {
        T* found = window.findChild<T*>(name);
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    // Returns (none) when nothing has focus, so a failed check prints a readable value.
    std::string focusName() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : "(none)";
    }
    void press(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void type(const char* edit, const QString& text) {
        auto* input = control<QLineEdit>(edit);
        QTest::mouseClick(input, Qt::LeftButton);
        // Selects the old text so the typed text replaces it instead of being added.
        input->selectAll();
        QTest::keyClicks(input, text);
    }
    // Opens the voucher through the entry, skipping the header widgets; refresh makes the panel
    // show it.
    void startVoucher(long long vnalid) {
        NewVoucher voucher;
        voucher.vnalid = vnalid;
        voucher.datum = kToday;
        ASSERT_TRUE(entry->startVoucher(voucher).ok());
        panel->refresh();
    }
    // Reads one value from the books through MyConnection2, the same connection the tests insert
    // posted vouchers through.
    long long books(const std::string& sql) { return data().MyConnection2().scalar(sql).asInt(); }

    // Runs `act` on the modal window of type W that the next step opens; a window still open afterwards
    // is closed, so that a failed check never leaves the test waiting. The watch ends with the test.
    template <class W>
    void onModal(std::function<void(W&)> act) {
        // Parented to the window so the timer is destroyed with the fixture; it polls every 10 ms.
        auto* timer = new QTimer(&window);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Waits while no modal dialog is open, giving up after 300 ticks, about three seconds.
            if (!modal && ++tries < 300) return;
            timer->stop();
            // A dialog of another type is counted as a failure, not acted on.
            auto* wanted = dynamic_cast<W*>(modal);
            if (wanted) act(*wanted);
            else ADD_FAILURE() << "the expected window did not open";
            // Rejecting it ends the modal loop, so the step that opened it returns.
            if (modal && modal->isVisible()) modal->reject();
        });
        timer->start();
    }

    test::CompanyYear& company = test::companyYear();
    TDMlokalni working{company.prompt, company.catalogue.names.work};
    std::unique_ptr<VoucherEntry> entry;
    QMainWindow window;
    VoucherPanel* panel = nullptr;
};

TEST_F(VoucherPanelTest, CtrlNOpensTheNewVoucherOnTheVoucherTypeBox) {
    struct Case {
        bool nalogKoristiID2;
        const char* focus;
    };
    // Without nalogKoristiID2 focus lands on the type name box, with it on the type code box.
    for (const Case& c : {Case{false, "DBLookupComboBox1"}, Case{true, "DBLookupComboBox4"}}) {
        JournalSettings settings;
        settings.nalogKoristiID2 = c.nalogKoristiID2;
        entry->setSettings(settings);
        panel->refresh();
        // No voucher is shown before Ctrl+N.
        ASSERT_FALSE(panel->isVisible());

        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(panel->isVisible()) << c.focus;
        EXPECT_EQ(focusName(), c.focus);
        EXPECT_EQ(control<QLabel>("Label27")->text(), QString::fromUtf8("UNOS NOVOG NALOGA ZA KNJIŽENJE"));
        EXPECT_EQ(control<QComboBox>("DBLookupComboBox1")->currentText(), QString::fromUtf8("početno stanje"));
        EXPECT_EQ(control<QComboBox>("DBLookupComboBox4")->currentText(), "PS");
        EXPECT_EQ(control<QLineEdit>("DBEdit5")->text(), "15.03.24");
        // DBEdit2 is open for typing only when the code box is not used.
        EXPECT_EQ(control<QLineEdit>("DBEdit2")->isEnabled(), !c.nalogKoristiID2);
        EXPECT_FALSE(control<QWidget>("GroupBox2")->isVisible()) << "no lines before the header is saved";

        // With the new voucher already open, the mode stays NoviDokument.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(entry->mode(), EntryMode::NoviDokument) << "a second Ctrl+N starts nothing";
        // BitBtn8 closes the panel and leaves no voucher open.
        press("BitBtn8");
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(entry->isVoucherOpen());
    }
}

TEST_F(VoucherPanelTest, EnterWalksTheTabOrderAndAnEmptyListDropsDown) {
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    const char* headerOrder[] = {"DBEdit3", "DBEdit4", "DBEdit5", "BitBtn4"};
    for (const char* next : headerOrder) {
        // Return moves focus to the next control in the header order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), next);
    }
    EXPECT_FALSE(control<QLineEdit>("DBEdit3")->text().isEmpty()) << "leaving the type box numbers the voucher";

    // Return on BitBtn4 saves the header, going to Laviranje with focus on BitBtn3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // presses "potvrdi unos"
    ASSERT_EQ(entry->mode(), EntryMode::Laviranje);
    EXPECT_EQ(focusName(), "BitBtn3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "nova stavka"
    ASSERT_EQ(entry->mode(), EntryMode::Stavke);
    EXPECT_EQ(focusName(), "DBEdit9");
    for (const char* next : {"DBEdit10", "DBEdit11", "DBEdit12", "DBLookupComboBox2"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), next);
    }
    auto* accounts = control<QComboBox>("DBLookupComboBox2");
    // Return on an account list with no account opens the list instead of moving on.
    QTest::keyClick(accounts, Qt::Key_Return);
    EXPECT_TRUE(accounts->view()->isVisible()) << "the account list without an account drops down";
    accounts->hidePopup();
    EXPECT_EQ(focusName(), "DBLookupComboBox2");
}

TEST_F(VoucherPanelTest, ALetterTypedInThePartnerListOpensTheSearch) {
    db::Connection& pr = data().MyConnection1();
    // Replace keeps the insert from failing when the ids are left from an earlier run.
    pr.execute("replace into partner (id, naziv, id2) values (71,'Alfa d.o.o.','AL'),(72,'Beta','BE')");
    data().MyTable_partner().refresh();
    // The table refresh and lookup reload let the partner list see the new rows.
    panel->reloadLookups();
    startVoucher(6);
    press("BitBtn3");
    auto* partners = control<QComboBox>("DBLookupComboBox3");
    partners->setFocus();

    onModal<TFPretragaWindow>([](TFPretragaWindow& search) {
        EXPECT_EQ(search.searchBox()->text(), "e");
        QStringList found;
        for (int i = 0; i < search.resultList()->count(); ++i) found << search.resultList()->item(i)->text();
        // Beta contains the typed e and Alfa d.o.o. does not, so only Beta is found.
        EXPECT_TRUE(found.filter("Beta").size() == 1 && found.filter("Alfa").isEmpty()) << found.join("|").toStdString();
        // Return in the search box runs the search, Return in the list takes its row.
        QTest::keyClick(search.searchBox(), Qt::Key_Return);
        QTest::keyClick(search.resultList(), Qt::Key_Return);
    });
    // The letter opens the search, which blocks until onModal has chosen and closed it.
    QTest::keyClick(partners, Qt::Key_E);
    EXPECT_EQ(entry->lineValue("partnerid").asInt(), 72);
    // The list shows the name, two spaces and the code in parentheses.
    EXPECT_EQ(partners->currentText(), "Beta  (72)") << "the list shows the name with the code";
    EXPECT_EQ(control<QLineEdit>("DBEdit13")->text(), "72");

    // Delete clears the partner to 0 and empties the list's choice.
    QTest::keyClick(partners, Qt::Key_Delete);
    EXPECT_EQ(entry->lineValue("partnerid").asInt(), 0);
    EXPECT_EQ(partners->currentIndex(), -1);
}

TEST_F(VoucherPanelTest, TypingOnInTheSearchKeepsTheLetterThatOpenedIt) {
    db::Connection& pr = data().MyConnection1();
    pr.execute("replace into partner (id, naziv, id2) values (73,'Neretva d.d.','NE')");
    data().MyTable_partner().refresh();
    panel->reloadLookups();
    startVoucher(6);
    press("BitBtn3");
    auto* partners = control<QComboBox>("DBLookupComboBox3");
    partners->setFocus();

    QString searched;
    onModal<TFPretragaWindow>([&searched](TFPretragaWindow& search) {
        QTest::keyClicks(search.searchBox(), "eretva");
        searched = search.searchBox()->text();
        QTest::keyClick(search.searchBox(), Qt::Key_Return);
        QTest::keyClick(search.resultList(), Qt::Key_Return);
    });
    // The opening letter N reaches the search box as n, so typing eretva after it gives neretva.
    QTest::keyClick(partners, Qt::Key_N);
    EXPECT_EQ(searched.toStdString(), "neretva");
    EXPECT_EQ(entry->lineValue("partnerid").asInt(), 73);
}

TEST_F(VoucherPanelTest, AVoucherTypedThroughTheWidgetsIsPostedIntoTheBooks) {
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    // Typing the code 6 picks the type, which the name box then shows as izvodi.
    type("DBEdit2", "6");
    EXPECT_EQ(control<QComboBox>("DBLookupComboBox1")->currentText(), "izvodi");
    type("DBEdit4", "izvod 1");
    // Leaving the type box numbers the voucher.
    EXPECT_FALSE(control<QLineEdit>("DBEdit3")->text().isEmpty());
    press("BitBtn4");
    ASSERT_EQ(entry->mode(), EntryMode::Laviranje);
    const long long id = entry->voucherId().value_or(0);

    struct Line {
        const char* konto;
        const char* amountBox;
    };
    for (const Line& line : {Line{"2000", "DBEdit14"}, Line{"4320", "DBEdit15"}}) {
        press("BitBtn3");
        // Only the first line gets a description; the second takes it over.
        if (std::string(line.konto) == "2000") type("DBEdit9", "uplata kupca");
        type("DBEdit12", line.konto);
        // Amounts are typed with a comma as the decimal mark.
        type(line.amountBox, "150,25");
        press("BitBtn2");
        ASSERT_EQ(entry->mode(), EntryMode::Laviranje) << line.konto;
    }
    auto* grid = control<QTableWidget>("DBGrid1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 7)->text(), "Transakcijski račun");
    // The second line shows the description carried over from the first.
    EXPECT_EQ(grid->item(1, 3)->text(), "uplata kupca") << "the description is carried over";
    EXPECT_EQ(control<QLineEdit>("DBEdit16")->text(), "150,25");
    // 150,25 debit and 150,25 credit leave both balance boxes at 0,00.
    EXPECT_EQ(control<QLineEdit>("EditSD")->text().trimmed(), "0,00");
    EXPECT_EQ(control<QLineEdit>("EditSP")->text().trimmed(), "0,00");

    // Alt+A posts the voucher and closes the panel.
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(entry->isVoucherOpen());
    const std::string n = std::to_string(id);
    EXPECT_EQ(books("select vnalid from nalog where id=" + n), 6);
    // Amounts are read times 100 and rounded, so 150.25 is compared as 15025.
    EXPECT_EQ(books("select round(ukdug*100) from nalog where id=" + n), 15025);
    EXPECT_EQ(books("select count(*) from konnal where nalogid=" + n + " and ((kontoid='2000' and rbr=1 and "
                    "duguje=150.25) or (kontoid='4320' and rbr=2 and potrazuje=150.25))"),
              2);
    // The posted lines are gone from the working database.
    EXPECT_EQ(working.MyConnection1().scalar("select count(*) from konnal where nalogid=" + n).asInt(), 0);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(company.prompt.messages.empty()) << company.prompt.messages.front();
}

TEST_F(VoucherPanelTest, TypingOnANewLineReplacesTheCarriedOverDescription) {
    startVoucher(6);
    press("BitBtn3");
    type("DBEdit9", "uplata kupca");
    type("DBEdit12", "2000");
    type("DBEdit14", "10,00");
    press("BitBtn2");
    // The second new line starts with the last description already entered.
    press("BitBtn3");
    auto* description = control<QLineEdit>("DBEdit9");
    ASSERT_EQ(focusName(), "DBEdit9");
    EXPECT_EQ(description->text(), "uplata kupca");
    // The carried-over text is replaced by typing, not added to.
    QTest::keyClicks(description, "isplata");
    EXPECT_EQ(description->text(), "isplata");
}

TEST_F(VoucherPanelTest, AmountColumnsStayInViewOnA1024PixelScreen) {
    // A 1024 pixel window with 80-character descriptions and amounts with thousands separators.
    window.resize(1024, 700);
    startVoucher(6);
    const std::string longText(80, 'x');
    for (const char* konto : {"2000", "4320"}) {
        press("BitBtn3");
        type("DBEdit9", QString::fromStdString(longText));
        type("DBEdit12", konto);
        type(std::string(konto) == "2000" ? "DBEdit14" : "DBEdit15", "1.234.567,89");
        press("BitBtn2");
        ASSERT_EQ(entry->mode(), EntryMode::Laviranje) << konto;
    }
    // Processes pending events so the columns are laid out before their positions are read.
    QApplication::processEvents();
    auto* grid = control<QTableWidget>("DBGrid1");
    const int visibleWidth = grid->viewport()->width();
    struct AmountColumn {
        const char* title;
        int rowWithAmount;
    };
    // Columns are found by their header title, so a change in their order does not break the
    // check.
    for (const auto& [title, row] : {AmountColumn{"Duguje", 0}, AmountColumn{"Potražuje", 1}}) {
        int column = -1;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8(title)) column = c;
        ASSERT_GE(column, 0) << title;
        // The right edge of the column must lie inside the visible part of the grid.
        const int right = grid->columnViewportPosition(column) + grid->columnWidth(column);
        EXPECT_LE(right, visibleWidth) << title << " is cut off or scrolled out of view";
        const QString amount = grid->item(row, column)->text();
        EXPECT_EQ(amount, "1.234.567,89");
        // The column is at least as wide as the amount text drawn in the grid's font.
        EXPECT_GE(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(amount)) << title;
    }
}

TEST_F(VoucherPanelTest, IspraviPicksAPostedVoucherOfTheChosenType) {
    db::Connection& fin = data().MyConnection2();
    // Two posted vouchers go straight into the books, 900001 of type 6 and 900002 of type 11;
    // replace and the delete below let a repeated run start from the same rows.
    fin.execute("replace into nalog (id, vnalid, oznaka, opis, datum, ukdug, ukpot) values "
                "(900001,6,'41','izvod','2024-02-01',10,10),(900002,11,'42','faktura','2024-02-02',5,5)");
    fin.execute("delete from konnal where nalogid in (900001,900002)");
    fin.execute("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, potrazuje, datum, v1) "
                "values (900001,1,'','a','2000',0,10,0,'2024-02-01',''),(900001,2,'','b','4320',0,0,10,'2024-02-01','')");

    onModal<TForm8Window>([](TForm8Window& picker) {
        EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("IZBOR POSTOJEĆEG DOKUMENTA"));
        // Choosing izvodi and checking izdvoji leaves only type 6 vouchers, shown as 6 in column
        // 0.
        picker.typeList()->setCurrentIndex(picker.typeList()->findText("izvodi"));
        picker.izdvoji()->setChecked(true);
        QTableWidget* grid = picker.grid();
        ASSERT_GE(grid->rowCount(), 1);
        for (int row = 0; row < grid->rowCount(); ++row) EXPECT_EQ(grid->item(row, 0)->text(), "6");
        // Selects the row whose column 7 holds 900001, and Return accepts it.
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 7)->text() == "900001") grid->setCurrentCell(row, 0);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // The Ispravi action was added to the window's actions when the panel was set up.
    for (QAction* action : window.actions())
        if (action->text() == "Ispravi") action->trigger();

    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(entry->voucherId(), 900001);
    EXPECT_EQ(control<QLabel>("Label27")->text(), QString::fromUtf8("ISPRAVKA NALOGA ZA KNJIŽENJE"));
    EXPECT_EQ(control<QTableWidget>("DBGrid1")->rowCount(), 2);
    ASSERT_NE(window.focusWidget(), nullptr);
    // After the picker closes, focus returns to the type name box.
    EXPECT_EQ(window.focusWidget()->objectName(), "DBLookupComboBox1") << "focus on return to the window";
}

TEST_F(VoucherPanelTest, BrisiRightAfterIspraviDeletesTheVoucherAfterItsQuestion) {
    db::Connection& fin = data().MyConnection2();
    fin.execute("replace into nalog (id, vnalid, oznaka, opis, datum, ukdug, ukpot) values "
                "(900003,6,'43','izvod','2024-02-03',10,10)");
    fin.execute("delete from konnal where nalogid=900003");
    fin.execute("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, potrazuje, datum, v1) "
                "values (900003,1,'','a','2000',0,10,0,'2024-02-03',''),(900003,2,'','b','4320',0,0,10,'2024-02-03','')");
    // The callback hands over 900003 without opening the picker.
    ASSERT_TRUE(entry->Ispravi1Click([] { return std::optional<long long>(900003); }).ok());
    panel->refresh();
    ASSERT_EQ(entry->mode(), EntryMode::Dokument) << "the header waits for its confirmation";

    company.prompt.questions.clear();
    // The single true answers yes to the delete question.
    company.prompt.answers = {true};
    for (QAction* action : window.actions())
        if (action->text() == QString::fromUtf8("Briši")) action->trigger();
    EXPECT_EQ(company.prompt.questions, std::vector<std::string>{"Zaista želite obrisati prikazani nalog?"});
    EXPECT_EQ(books("select count(*) from nalog where id=900003"), 0);
    EXPECT_FALSE(entry->isVoucherOpen());
}

TEST_F(VoucherPanelTest, FillInAColumnChangesEveryLineOfTheVoucher) {
    startVoucher(6);
    // Two lines of one each go in through the entry, giving a debit total of 2.
    for (const char* konto : {"2000", "4320"}) {
        LineInput line;
        line.kontoid = konto;
        line.duguje = 1;
        ASSERT_TRUE(entry->addLine(line).ok());
    }
    panel->refresh();
    auto* grid = control<QTableWidget>("DBGrid1");
    // The current cell picks the column, here opis, that the fill dialog changes.
    grid->setCurrentCell(0, 3);  // opis

    onModal<TFFillAndReplaceWindow>([](TFFillAndReplaceWindow& change) {
        EXPECT_EQ(change.conditionValue()->text(), "");
        // Choosing fill turns off the find input, leaving only the new value.
        change.fillChoice()->setChecked(true);
        EXPECT_FALSE(change.findInput()->isEnabled());
        // The replace input is checked to be a QLineEdit before typing into it.
        auto* replace = qobject_cast<QLineEdit*>(change.replaceInput());
        ASSERT_NE(replace, nullptr);
        replace->setText("novi opis");
        change.izvrsiPromjenu();
    });
    // Opens the fill dialog that onModal answers; it returns after the dialog closes.
    panel->popuniilizamijenivrijednostukoloni1Click();
    ASSERT_EQ(grid->rowCount(), 2);
    for (int row = 0; row < 2; ++row) EXPECT_EQ(grid->item(row, 3)->text(), "novi opis");
    // Only opis changed, so the total stays that of the two lines.
    EXPECT_EQ(control<QLineEdit>("DBEdit16")->text(), "2,00") << "totals stay those of the lines";
}

}  // namespace
