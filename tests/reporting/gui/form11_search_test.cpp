// The searches that the report query dialog opens from its partner and account lists, driven by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "company_year_fixture.h"
#include "journal/gui/tfpretraga.h"
#include "qt_application.h"
#include "reporting/core/ledger_keys.h"
#include "reporting/gui/ledger_dialog.h"
#include "reporting/gui/tform11.h"

// Lets gtest print QString values in quotes when a check fails. Argument-dependent lookup finds it
// next to QString.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarvo::test {
namespace {

using journal::TFPretragaWindow;

// Returns the texts of all rows, in list order.
QStringList texts(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Types like a keyboard, Bosnian letters too.
void type(QWidget* widget, const QString& text) {
  // Sends each character as key text with `Key_unknown`, so letters such as č arrive as typed text
  // whatever the keyboard.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A letter key gives its small letter, as a keyboard without Shift does.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  // Without modifiers, the text is the key's letter in lower case, so `Qt::Key_B` gives "b". With
  // a modifier no text is sent, so Ctrl+F acts only as a shortcut.
  const QString text = modifiers == Qt::NoModifier ? QString(QChar(key)).toLower() : QString();
  QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(key), text, modifiers);
}

QString chosenLine(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  // Empty unless the current item is also selected, which is how the tests read "chosen".
  return item && item->isSelected() ? item->text() : QString();
}

class Form11Search : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(company.opened);
    company.setAccounts({"2000", "2100", "2110", "4210"});
    db::Connection& pr = company.data.MyConnection1();
    // Replaces all partners with five known ones and refreshes the partner table, so the dialog
    // lists exactly these.
    pr.execute("delete from partner");
    pr.execute(
        "insert into partner (id, naziv, id2, mjesto) values (41,'Neretva d.d.','NE','Mostar'),"
        "(42,'Alfa d.o.o.','AL','Tuzla'),(43,'Beta d.o.o.','BE','Bihać'),(44,'Bosna promet','BO','Zenica'),"
        "(45,'Čelik a.d.','CE','Zenica')");
    company.data.MyTable_partner().refresh();
    dialog = std::make_unique<reporting::TForm11>(company.data, false, CompanyYear::kYear, nullptr);
    reporting::adaptDialog(*dialog, ledgerReport(LedgerReport::Kartica), "1");
    dialog->show();
    // Waits until the window is exposed, so that focus and keys reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }

  // Runs `act` on the search window that the next key opens. A search still open afterwards is closed,
  // so that a failed check never leaves the test waiting.
  void onSearch(std::function<void(TFPretragaWindow&)> act) {
    // The search opens as a modal window inside the key press, so the test code has to run from
    // the event loop while it is open. A timer parented to the dialog polls every 10 ms, up to 300
    // times.
    auto* timer = new QTimer(dialog.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries = 0]() mutable {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Keeps polling while no search window is the active modal.
      if (!qobject_cast<TFPretragaWindow*>(modal) && ++tries < 300) return;
      timer->stop();
      timer->deleteLater();
      auto* search = qobject_cast<TFPretragaWindow*>(modal);
      // `act` is expected to close the search. If it does not, the check below closes it so the
      // key press can return.
      if (search) act(*search);
      else ADD_FAILURE() << "the search did not open";
      if (search && search->isVisible()) {
        ADD_FAILURE() << "the search is still open";
        search->reject();
      }
    });
    timer->start();
  }

  // Chooses `item` in the context menu that the next event opens.
  void onMenu(const QString& item) {
    // Same polling, here for a context menu. The wanted item is made active and then chosen with
    // Return.
    auto* timer = new QTimer(dialog.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, item, tries = 0]() mutable {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu && ++tries < 300) return;
      timer->stop();
      timer->deleteLater();
      if (!menu) return ADD_FAILURE() << "no context menu";
      for (QAction* action : menu->actions())
        if (action->text() == item) menu->setActiveAction(action);
      // Fails if no action in the menu has the wanted text.
      EXPECT_EQ(menu->activeAction() ? menu->activeAction()->text() : QString(), item);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
  }

  CompanyYear& company = companyYear();
  std::unique_ptr<reporting::TForm11> dialog;
};

TEST_F(Form11Search, ThePartnerListIsInNameOrder) {
  // Lines are "id;name", sorted by name, with Č between Bosna and Neretva.
  EXPECT_EQ(texts(dialog->DBLookupListBox1),
            (QStringList{"42;Alfa d.o.o.", "43;Beta d.o.o.", "44;Bosna promet", "45;Čelik a.d.", "41;Neretva d.d."}));
}

TEST_F(Form11Search, TypedLettersChooseARowWithEnter) {
  struct Case {
    const char* name;
    QListWidget* list;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString opened;       // the search box as the search opens
    QString typed;        // typed on in the box
    QStringList rows;     // the rows then
    int down;             // Down presses in the result list before Enter
    QString chosen;       // the dialog's line afterwards
  };
  // The cases run in order on one dialog, so partner 45 and account 2110, chosen last, are what
  // the checks after the loop see. A plain letter opens the search with that letter in the box;
  // Ctrl+F opens it empty. For "b", Beta and Bosna contain the letter, and one Down chooses Bosna.
  const Case cases[] = {
      {"a letter in the partner list finds it anywhere in the name", dialog->DBLookupListBox1, Qt::Key_B,
       Qt::NoModifier, "b", "", {"43;BE;Beta d.o.o.;;;Bihać", "44;BO;Bosna promet;;;Zenica"}, 1, "44;Bosna promet"},
      {"typing on keeps the first letter", dialog->DBLookupListBox1, Qt::Key_N, Qt::NoModifier, "n", "eretva",
       {"41;NE;Neretva d.d.;;;Mostar"}, 0, "41;Neretva d.d."},
      {"Ctrl+F in the partner list", dialog->DBLookupListBox1, Qt::Key_F, Qt::ControlModifier, "", "čel",
       {"45;CE;Čelik a.d.;;;Zenica"}, 0, "45;Čelik a.d."},
      {"Ctrl+F in the account list finds codes that begin so", dialog->DBLookupListBox3, Qt::Key_F,
       Qt::ControlModifier, "", "21", {"2100;Konto 2100", "2110;Konto 2110"}, 1, "2110;Konto 2110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString opened;
    QStringList rows;
    QString searched;
    // Installed before the key, since the search opens inside `press`.
    onSearch([&](TFPretragaWindow& search) {
      opened = search.searchBox()->text();
      type(search.searchBox(), c.typed);
      searched = search.searchBox()->text();
      rows = texts(search.resultList());
      // The first Enter moves to the result list. Down presses then move through it, and Enter
      // chooses a row.
      QTest::keyClick(search.searchBox(), Qt::Key_Return);
      for (int i = 0; i < c.down; ++i) QTest::keyClick(search.resultList(), Qt::Key_Down);
      QTest::keyClick(search.resultList(), Qt::Key_Return);
    });
    c.list->setFocus();
    press(c.list, c.key, c.modifiers);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(rows, c.rows);
    // The box holds the opening letter plus the typed text, for example "n" + "eretva".
    EXPECT_EQ(searched, c.opened + c.typed);
    EXPECT_EQ(chosenLine(c.list), c.chosen);
  }
  EXPECT_EQ(dialog->partner(), "45");
  EXPECT_EQ(dialog->konto(), "2110");
  // As in the dialog tests, a chosen account disables the condition and the summary card.
  EXPECT_FALSE(dialog->Edit1->isEnabled()) << "a chosen account disables the condition";
  EXPECT_FALSE(dialog->CBzbirnaKartica->isEnabled());
  // `criteriaOf` carries the choices into the ledger criteria, with the partner as the number 45.
  const LedgerCriteria criteria = reporting::criteriaOf(*dialog);
  EXPECT_EQ(criteria.partner, 45);
  EXPECT_EQ(criteria.konto, "2110");
}

TEST_F(Form11Search, TheContextMenuOpensEachSearchByItsAttributeAndMode) {
  struct Case {
    QListWidget* list;
    QString item;
    QStringList checked;  // the attribute and the mode
    QString typed;
    QString chosen;
  };
  // Each menu item opens its search with an attribute and a mode preselected and the box empty.
  const Case cases[] = {
      {dialog->DBLookupListBox1, "traži partnera", {"Naziv", "da se traženo nalazi bilo gdje"}, "promet",
       "44;Bosna promet"},
      {dialog->DBLookupListBox3, "traži konto", {"Konto", "da počinje sa traženim"}, "42", "4210;Konto 4210"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.toStdString());
    QStringList checked;
    QString opened = "?";
    onSearch([&](TFPretragaWindow& search) {
      // Collects the texts of the checked radio buttons in `findChildren` order.
      for (const QRadioButton* button : search.findChildren<QRadioButton*>())
        if (button->isChecked()) checked << button->text();
      opened = search.searchBox()->text();
      type(search.searchBox(), c.typed);
      QTest::keyClick(search.searchBox(), Qt::Key_Return);
      QTest::keyClick(search.resultList(), Qt::Key_Return);
    });
    // The menu hook is set first. The right-click is then sent to the viewport at (5, 5), with the
    // matching global position.
    onMenu(c.item);
    const QPoint at(5, 5);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, c.list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(c.list->viewport(), &rightClick);
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(opened, "");
    EXPECT_EQ(chosenLine(c.list), c.chosen);
  }
}

TEST_F(Form11Search, ARecordAddedAfterTheListWasReadIsChosenAllTheSame) {
  // The records come after the dialog read its lists: partners through the first connection,
  // accounts through the second.
  company.data.MyConnection1().execute("insert into partner (id, naziv, id2) values (46,'Novi partner d.o.o.','NO')");
  company.data.MyConnection2().execute("insert into konto (id, naziv) values ('2120','Kupci novi')");
  struct Case {
    QListWidget* list;
    QString typed;
    QString chosen;
  };
  for (const Case& c : {Case{dialog->DBLookupListBox1, "novi", "46;Novi partner d.o.o."},
                        Case{dialog->DBLookupListBox3, "212", "2120;Kupci novi"}}) {
    SCOPED_TRACE(c.typed.toStdString());
    // Precondition: the new line is not yet in the list.
    ASSERT_TRUE(texts(c.list).filter(c.chosen).isEmpty()) << "the list was read before the record came";
    onSearch([&](TFPretragaWindow& search) {
      type(search.searchBox(), c.typed);
      QTest::keyClick(search.searchBox(), Qt::Key_Return);
      QTest::keyClick(search.resultList(), Qt::Key_Return);
    });
    c.list->setFocus();
    press(c.list, Qt::Key_F, Qt::ControlModifier);
    // The list now holds and selects the line found by the search.
    EXPECT_EQ(chosenLine(c.list), c.chosen);
  }
  EXPECT_EQ(reporting::criteriaOf(*dialog).partner, 46);
  EXPECT_EQ(dialog->konto(), "2120");
  EXPECT_FALSE(dialog->Edit1->isEnabled());
}

TEST_F(Form11Search, EscapeAndATextWithoutARecordLeaveTheChoiceAlone) {
  // Partner 42, the first row by name, starts chosen and must still be chosen after every case.
  dialog->DBLookupListBox1->setCurrentRow(0);
  dialog->DBLookupListBox1->item(0)->setSelected(true);
  struct Case {
    const char* name;
    QListWidget* list;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString typed;
    QString text;  // the box afterwards
    bool found;    // the text has rows
  };
  // The box ends as opening letter plus typed text: "b" + "e" finds Beta, "q" + "x" finds nothing.
  // For accounts, "2" matches codes while "9999" matches none.
  const Case cases[] = {
      {"Esc over partners found", dialog->DBLookupListBox1, Qt::Key_B, Qt::NoModifier, "e", "be", true},
      {"a name no partner has", dialog->DBLookupListBox1, Qt::Key_Q, Qt::NoModifier, "x", "qx", false},
      {"Esc over accounts found", dialog->DBLookupListBox3, Qt::Key_F, Qt::ControlModifier, "2", "2", true},
      {"an account code without a record", dialog->DBLookupListBox3, Qt::Key_F, Qt::ControlModifier, "9999", "9999",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = chosenLine(c.list);
    QString typed;
    bool listShown = false;
    bool openAfterEnter = false;
    onSearch([&](TFPretragaWindow& search) {
      type(search.searchBox(), c.typed);
      listShown = search.resultList()->isVisible();
      QTest::keyClick(search.searchBox(), Qt::Key_Return);
      // Without rows, a second Enter must still leave the search open.
      if (!c.found) QTest::keyClick(search.searchBox(), Qt::Key_Return);
      openAfterEnter = search.isVisible();
      typed = search.searchBox()->text();
      // Enter with rows moved the keyboard to them; without rows it stays in the box.
      QWidget* keyboard = search.focusWidget();
      // Enter over rows moves focus to the list; without rows focus stays in the box.
      EXPECT_EQ(keyboard, c.found ? static_cast<QWidget*>(search.resultList()) : search.searchBox());
      // Escape on the focused widget closes only the search.
      QTest::keyClick(keyboard, Qt::Key_Escape);
    });
    c.list->setFocus();
    press(c.list, c.key, c.modifiers);
    EXPECT_EQ(listShown, c.found);
    EXPECT_TRUE(openAfterEnter) << "Enter in the box only moves to the list";
    EXPECT_EQ(typed, c.text) << "the text stays as typed";
    EXPECT_EQ(chosenLine(c.list), before);
    EXPECT_TRUE(dialog->isVisible()) << "Esc closes the search, not the dialog";
  }
  // After all cases, partner 42 is still chosen, no account is chosen, and the condition stays
  // enabled.
  EXPECT_EQ(dialog->partner(), "42");
  EXPECT_FALSE(dialog->konto());
  EXPECT_TRUE(dialog->Edit1->isEnabled());
}

TEST_F(Form11Search, TheSearchBoxStaysInPlaceWhenNothingIsFound) {
  int withRows = -1;
  int withoutRows = -1;
  onSearch([&](TFPretragaWindow& search) {
    // Activates the layout so that positions are current before the box's y is measured, first
    // with rows and then without.
    search.layout()->activate();
    withRows = search.searchBox()->mapTo(&search, QPoint()).y();
    type(search.searchBox(), "xyz");
    search.layout()->activate();
    withoutRows = search.searchBox()->mapTo(&search, QPoint()).y();
    QTest::keyClick(search.searchBox(), Qt::Key_Escape);
  });
  dialog->DBLookupListBox1->setFocus();
  // "b" opens with rows (Beta, Bosna). Typing "xyz" then makes "bxyz", which has none.
  press(dialog->DBLookupListBox1, Qt::Key_B, Qt::NoModifier);
  EXPECT_GT(withRows, 0);
  EXPECT_EQ(withoutRows, withRows) << "the box does not jump while the user types";
}

}  // namespace
}  // namespace tarvo::test
