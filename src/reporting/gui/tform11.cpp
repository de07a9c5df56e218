/*
 * Builds the "Upit za izvještaj" criteria dialog and keeps its controls consistent while the user
 * fills it in. The constructor lays out the period, the three lookup lists, the account scope and
 * condition, the ordering and the print options, connects their interlocks, fills the lists from
 * the data module and sets the period from stored parameters. Each list line shows "id;text" while
 * the id alone sits in Qt::UserRole, and partner(), vrstaNaloga() and konto() read it back from
 * there. Choosing an account locks the condition and the summary card until ponistiKonto unlocks
 * them, and accept stores the period for the next run.
 */
#include "reporting/gui/tform11.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "journal/gui/tfpretraga.h"
#include "journal/search.h"
#include "reporting/core/report_query.h"
#include "util/dates.h"

namespace tarvo::reporting {

namespace {

// Builds the QDate from the year, month and day as ints; a combination Qt rejects gives an invalid
// QDate rather than an error.
QDate qdate(Date date) {
  return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
               static_cast<int>(static_cast<unsigned>(date.day())));
}

// Two-digit day and month and a four-digit year separated by dots, the same pattern the pickers
// display; accept stores the period in this form.
std::string storedDate(const QDate& date) { return date.toString("dd.MM.yyyy").toStdString(); }

// Returns nothing unless the current item is also selected, since a list can keep a current row
// after its selection is cleared; the key returned is the UserRole id, not the "id;text" line.
std::optional<std::string> chosenKey(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item || !item->isSelected()) return std::nullopt;
  return item->data(Qt::UserRole).toString().toStdString();
}

// Makes the searched record current in a "id;naziv" list. A record that another program added after the
// list was read joins the list, so the choice is never dropped.
void choose(QListWidget* list, const TFPretraga& search) {
  // Scans row by row for the key; when it is absent the loop stops at count(), the new item is
  // appended at exactly that row, and the same index then selects it. Example: with three rows and
  // the key missing, row is 3 and the new fourth line becomes current.
  const QString key = QString::fromStdString(search.id());
  int row = 0;
  while (row < list->count() && list->item(row)->data(Qt::UserRole).toString() != key) ++row;
  if (row == list->count()) {
    auto* item = new QListWidgetItem(key + ";" + QString::fromStdString(search.naziv()), list);
    item->setData(Qt::UserRole, key);
  }
  list->setCurrentRow(row);
  list->item(row)->setSelected(true);
}

// The id given here is what checkedId and button(id) later return for the group; the layout only
// shows the button.
QRadioButton* radio(QButtonGroup* group, QVBoxLayout* layout, const QString& text, int id) {
  auto* button = new QRadioButton(text);
  group->addButton(button, id);
  layout->addWidget(button);
  return button;
}

}  // namespace

TForm11::TForm11(TDataModule1& data, bool printToTxt, int businessYear, QWidget* parent)
    : QDialog(parent), data_(data), businessYear_(businessYear) {
  setWindowTitle("Upit za izvještaj");

  auto* period = new QGroupBox("Vremenski period");
  auto* periodLayout = new QHBoxLayout(period);
  DateTimePicker1 = new QDateEdit;
  DateTimePicker2 = new QDateEdit;
  for (QDateEdit* edit : {DateTimePicker1, DateTimePicker2}) {
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
  }
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker2->setObjectName("DateTimePicker2");
  periodLayout->addWidget(new QLabel("od"));
  periodLayout->addWidget(DateTimePicker1);
  periodLayout->addWidget(new QLabel("do"));
  periodLayout->addWidget(DateTimePicker2);

  // listGroup takes the member pointer by reference and assigns it, so the checks inside listGroup
  // that pick out the partner and account lists already see the list just created.
  QGroupBox* types = listGroup("Vrsta naloga", DBLookupListBox2, "DBLookupListBox2");
  QGroupBox* partners = listGroup("Partner", DBLookupListBox1, "DBLookupListBox1");
  QGroupBox* accounts = listGroup("Konto", DBLookupListBox3, "DBLookupListBox3");
  partnerGroup_ = partners;
  kontoGroup_ = accounts;

  auto* scope = new QGroupBox("Obuhvatiti konta");
  scopeGroup_ = scope;
  scope->setToolTip("Ako se ne zadaje konto iz liste, onda ovo treba zanemariti");
  auto* scopeLayout = new QVBoxLayout(scope);
  RadioGroup1 = new QButtonGroup(this);
  // Ids 0 and 1 of this group are what callers read as analytic and synthetic; analytic starts
  // checked.
  radio(RadioGroup1, scopeLayout, "analitički (samo identične odabranom)", 0)->setChecked(true);
  radio(RadioGroup1, scopeLayout, "sintetički (uzeti u obzir sve koji počinju slijeva kao odabrani)", 1);

  Edit1 = new QLineEdit;
  Edit1->setObjectName("Edit1");
  Edit1->setToolTip(
      "Ako želite konta iz klasa 1,2 i 5 uslov treba biti 1;2;5    Ako želite sva konta od 2100 do 2199, stavite "
      "2100:2199");

  // The ordering box stays hidden until a caller shows it; its id 3 choice reveals the free
  // ordering field and the button that stores it.
  RadioGroup2Box = new QGroupBox("Poredati knjiženja po:");
  auto* orderLayout = new QVBoxLayout(RadioGroup2Box);
  RadioGroup2 = new QButtonGroup(this);
  radio(RadioGroup2, orderLayout, "datumu dokumenta", 0)->setChecked(true);
  radio(RadioGroup2, orderLayout, "datumu naloga", 1);
  radio(RadioGroup2, orderLayout, "prema toku ažuriranja", 2);
  radio(RadioGroup2, orderLayout, "odaberi nešto drugo", 3);
  Edit2 = new QLineEdit;
  Edit2->setObjectName("Edit2");
  Edit2->setToolTip("Kombinovati npr. s.datum,s.id,d.datum,d.id");
  zapamti = new QPushButton("zapamti za ubuduće");
  orderLayout->addWidget(Edit2);
  orderLayout->addWidget(zapamti);
  RadioGroup2Box->hide();

  CheckBox1 = new QCheckBox("ispis u PDF formatu");
  // PDF is checked before the interlocks below are connected, so this raises no toggled handler.
  CheckBox1->setChecked(true);
  auto* printKind = new QGroupBox("vrsta ispisa na štampaču");
  auto* printLayout = new QVBoxLayout(printKind);
  RGvrstaIspisa = new QButtonGroup(this);
  radio(RGvrstaIspisa, printLayout, "windows", 0)->setChecked(true);
  radio(RGvrstaIspisa, printLayout, "dos", 1);
  CBzbirnaKartica = new QCheckBox("zbirna kartica");
  CBkarticaNaNovuStranu = new QCheckBox("nova kartica -> nova stranica");
  CBsubtotalKlasa = new QCheckBox("subtotal za klasu?");
  // These three options start hidden for callers to show when their report uses them.
  for (QCheckBox* box : {CBzbirnaKartica, CBkarticaNaNovuStranu, CBsubtotalKlasa}) box->hide();

  auto* ok = new QPushButton("OK, prikaži izvještaj");
  auto* cancel = new QPushButton("Odustajem");
  ok->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(period, 0, 0, 1, 2);
  grid->addWidget(types, 1, 0);
  grid->addWidget(partners, 1, 1);
  grid->addWidget(accounts, 2, 0);
  auto* right = new QVBoxLayout;
  right->addWidget(scope);
  uslovLabel_ = new QLabel("USLOV (prazno znači sve, ako nije odabran konto u listi):");
  right->addWidget(uslovLabel_);
  right->addWidget(Edit1);
  right->addWidget(RadioGroup2Box);
  grid->addLayout(right, 2, 1);
  auto* options = new QHBoxLayout;
  options->addWidget(CheckBox1);
  options->addWidget(printKind);
  options->addWidget(CBzbirnaKartica);
  options->addWidget(CBkarticaNaNovuStranu);
  options->addWidget(CBsubtotalKlasa);
  grid->addLayout(options, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 4, 0, 1, 2);

  connect(ok, &QPushButton::clicked, this, &TForm11::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // "dos" and PDF exclude each other.
  connect(RGvrstaIspisa, &QButtonGroup::idClicked, this, [this](int id) {
    // idClicked comes only from user clicks, so a clicked "dos" clears PDF; when the constructor
    // switches to "dos" itself it clears PDF explicitly.
    if (id == 1) CheckBox1->setChecked(false);
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    // Turning PDF on puts "windows" back, so the user cannot leave both PDF and "dos" on.
    if (on) RGvrstaIspisa->button(0)->setChecked(true);
  });
  connect(RadioGroup2, &QButtonGroup::idClicked, this, &TForm11::ordering);
  // Stores the free ordering text as "finKartica_ob", which ordering reloads each time id 3 is
  // chosen.
  connect(zapamti, &QPushButton::clicked, this, [this] { data_.setParam("finKartica_ob", Edit2->text().toStdString()); });
  // An account chosen by the keyboard or a right click locks the condition as a click does.
  connect(DBLookupListBox3, &QListWidget::itemSelectionChanged, this, &TForm11::kontoOdabran);

  // The lists are filled only after every list and its connections exist; new lines are not
  // selected, so the three key getters return nothing until the user picks.
  fillLists();
  // With text printing on, "dos" is preset and PDF cleared; otherwise the whole print kind group
  // is disabled, which leaves "windows" fixed.
  if (printToTxt) {
    RGvrstaIspisa->button(1)->setChecked(true);
    CheckBox1->setChecked(false);
  } else {
    printKind->setEnabled(false);
  }
  // Applies the initial ordering choice, which hides the free ordering field and its store button.
  ordering(0);

  // The starting period is worked out by initialReportPeriod from the stored "izv_datumOd" and
  // "izv_datumDo", the business year and today.
  const ReportPeriod initial = initialReportPeriod(data_.getParam("izv_datumOd"), data_.getParam("izv_datumDo"),
                                                   businessYear_, today());
  DateTimePicker1->setDate(qdate(initial.od));
  DateTimePicker2->setDate(qdate(initial.doDatuma));
  DateTimePicker1->setFocus();
}

// Builds one titled list with a "poništi izbor" button below it; the list gets this dialog as
// event filter so eventFilter sees its keys, and only the partner and account lists get the
// right-click search menu.
QGroupBox* TForm11::listGroup(const QString& title, QListWidget*& list, const char* name) {
  auto* group = new QGroupBox(title);
  auto* layout = new QVBoxLayout(group);
  list = new QListWidget;
  list->setObjectName(name);
  list->installEventFilter(this);
  auto* clear = new QPushButton("poništi izbor");
  layout->addWidget(list);
  layout->addWidget(clear);
  QListWidget* target = list;
  // The clear button decides at click time: the account list goes through ponistiKonto so the
  // condition and summary card unlock again, the others just lose their selection and current row.
  connect(clear, &QPushButton::clicked, this, [this, target] {
    if (target == DBLookupListBox3) ponistiKonto();
    else {
      target->clearSelection();
      target->setCurrentRow(-1);
    }
  });
  // Because list refers to the member just assigned, this matches only while building the partner
  // or the account group.
  if (list == DBLookupListBox1 || list == DBLookupListBox3) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    const bool partners = list == DBLookupListBox1;
    connect(list, &QWidget::customContextMenuRequested, this, [this, target, partners](const QPoint& at) {
      QMenu menu;
      // The menu is a local run modally by exec and is destroyed after the choice; the partner
      // search starts with empty text.
      menu.addAction(partners ? "traži partnera" : "traži konto", this, [this, partners] {
        if (partners) traziPartnera("");
        else traziKonto();
      });
      menu.exec(target->mapToGlobal(at));
    });
  }
  return group;
}

void TForm11::fillLists() {
  // Clears each list first, then adds one line per record in the dataset's order with "id;text"
  // shown and the id kept in Qt::UserRole; voucher types show "opis", partners and accounts
  // "naziv".
  const auto fill = [](QListWidget* list, db::Dataset& table, const char* text) {
    list->clear();
    for (std::size_t i = 0; i < table.recordCount(); ++i) {
      const QString id = QString::fromStdString(table.valueAt(i, "id").asString());
      auto* item = new QListWidgetItem(id + ";" + QString::fromStdString(table.valueAt(i, text).asString()), list);
      item->setData(Qt::UserRole, id);
    }
  };
  fill(DBLookupListBox2, data_.MyTable_vrstanal(), "opis");
  // The partner table is kept in name order: sorting the "id;naziv" lines would order them by code.
  fill(DBLookupListBox1, data_.MyTable_partner(), "naziv");
  fill(DBLookupListBox3, data_.MyTable_konto(), "naziv");
}

// All three go through chosenKey, so each yields the UserRole id of a line that is both current
// and selected.
std::optional<std::string> TForm11::partner() const { return chosenKey(DBLookupListBox1); }
std::optional<std::string> TForm11::vrstaNaloga() const { return chosenKey(DBLookupListBox2); }
std::optional<std::string> TForm11::konto() const { return chosenKey(DBLookupListBox3); }

void TForm11::ordering(int index) {
  // Only id 3 shows the free ordering field and its store button, and showing it refills the field
  // from "finKartica_ob", replacing anything typed there before.
  const bool free = index == 3;
  Edit2->setVisible(free);
  zapamti->setVisible(free);
  if (free) Edit2->setText(QString::fromStdString(data_.getParam("finKartica_ob")));
}

void TForm11::kontoOdabran() {
  // Runs on every selection change of the account list, including the one clearSelection causes in
  // ponistiKonto; with no account chosen it returns at once, so unlocking is left to ponistiKonto.
  // With an account chosen, the summary card is cleared and disabled and the condition field
  // disabled.
  if (!konto()) return;
  CBzbirnaKartica->setChecked(false);
  CBzbirnaKartica->setEnabled(false);
  Edit1->setEnabled(false);
}

void TForm11::ponistiKonto() {
  // The selection change this causes reaches kontoOdabran, which finds no account and does
  // nothing; the re-enabling is done here.
  DBLookupListBox3->clearSelection();
  DBLookupListBox3->setCurrentRow(-1);
  CBzbirnaKartica->setEnabled(true);
  Edit1->setEnabled(true);
}

void TForm11::traziPartnera(const std::string& text) {
  TFPretraga search;
  // The table is the partner prefix when one is set, otherwise db_pr followed by a dot, then
  // "partner", so a set prefix must carry its own separator. Example: empty prefix and db_pr "x"
  // give "x.partner".
  const std::string table = (data_.prefixes.partner.empty() ? data_.db_pr + "." : data_.prefixes.partner) + "partner";
  try {
    search.setPartner(data_.MyConnection1(), table, 2, 1);
  } catch (const std::invalid_argument&) {
    // A setup that throws std::invalid_argument ends the search without a window or a message.
    return;
  }
  search.setInitialText(text);
  // A confirmed result is made current in the partner list through choose, which adds it when the
  // list lacks it.
  if (journal::runSearch(search, this)) choose(DBLookupListBox1, search);
}

void TForm11::traziKonto() {
  TFPretraga search;
  // Same table naming as the partner search, over the account prefix or db_fin and the second
  // connection.
  const std::string table = (data_.prefixes.konto.empty() ? data_.db_fin + "." : data_.prefixes.konto) + "konto";
  try {
    search.setKonto(data_.MyConnection2(), table, 0, 0);
  } catch (const std::invalid_argument&) {
    return;
  }
  // No seed text here; selecting the result through choose changes the account list's selection,
  // which fires kontoOdabran and locks the condition.
  if (journal::runSearch(search, this)) choose(DBLookupListBox3, search);
}

bool TForm11::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the partner and account lists are handled here; everything else goes on to
  // QDialog.
  if (event->type() == QEvent::KeyPress && (watched == DBLookupListBox1 || watched == DBLookupListBox3)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+F opens the list's search; returning true keeps the list from also handling the key.
    if (key->key() == Qt::Key_F && key->modifiers() & Qt::ControlModifier) {
      if (watched == DBLookupListBox1) traziPartnera("");
      else traziKonto();
      return true;
    }
    // A printable character typed in the partner list searches by name, anywhere in it.
    const QString text = key->text();
    // One printable ASCII character (codes 32 to 126) opens the partner search seeded with it, in
    // place of the list's own keyboard search; arrow keys stay with the list for moving.
    if (watched == DBLookupListBox1 && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126 &&
        key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) {
      traziPartnera(text.toStdString());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm11::prikaziKonta(bool shown) {
  // The account list group, the analytic/synthetic box, the condition label and the condition
  // field are shown or hidden together.
  for (QWidget* widget : {static_cast<QWidget*>(kontoGroup_), static_cast<QWidget*>(scopeGroup_), uslovLabel_,
                          static_cast<QWidget*>(Edit1)})
    widget->setVisible(shown);
}

void TForm11::prikaziPartnere(bool shown) { partnerGroup_->setVisible(shown); }

void TForm11::accept() {
  // The period is stored only on OK, in the pickers' dd.MM.yyyy form, so the next dialog starts
  // from it; cancelling leaves the stored period as it was.
  data_.setParam("izv_datumOd", storedDate(DateTimePicker1->date()));
  data_.setParam("izv_datumDo", storedDate(DateTimePicker2->date()));
  QDialog::accept();
}

}  // namespace tarvo::reporting
