/*
 * Edits one compensation at a time: the constructor builds the header fields, a creditor grid and
 * a debtor grid, the "Moja firma je" radio pair and the action buttons, then loads the register's
 * first id. load reads the record into current_ and refreshes the header, both grids and the
 * partner names. Most actions first call saveHeader to write the typed header back, then act
 * through register_ and reload. A db::DbError from the server goes through guarded, which shows
 * its text and returns false. filling_ marks grid fills done by code, so cellChanged does not save
 * them as typed edits.
 */
#include "openitems/gui/tfkompenzacija.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "data/schema/amount_columns.h"
#include "journal/gui/tfpretraga.h"
#include "journal/search.h"
#include "openitems/compensation/compensation_print.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"
#include "ui/enter_as_tab.h"
#include "util/amount_check.h"
#include "util/amount_text.h"
#include "util/dates.h"
#include "util/user_prompt.h"

namespace tarvo::openitems {

using compensation::Dokument;
using compensation::Lista;
using compensation::MojaFirma;

namespace {

// "yyyy-mm-dd" as "dd.mm.yyyy"; empty stays empty.
QString shownDate(const std::string& iso) {
    // Any text that is not exactly ten characters long, including an empty one, gives an empty
    // text; otherwise characters 8-9, 5-6 and 0-3 are taken as day, month and year.
    if (iso.size() != 10) return {};
    return QString::fromStdString(iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4));
}

// A typed date as "yyyy-mm-dd"; empty for an empty text, nothing when it cannot be read.
std::optional<std::string> storedDate(const QString& text) {
    // Blank input is accepted and stored as an empty string, so a cleared rok is valid; only text
    // that parseDate rejects returns nullopt, and callers then show a message.
    const std::string typed = text.trimmed().toStdString();
    if (typed.empty()) return std::string();
    const auto date = parseDate(typed);
    if (!date) return std::nullopt;
    return formatIsoDate(*date);
}

// The six columns are read back by position in spremiRed (0-3) and brisiRed; the custom menu
// policy lets the constructor attach the "briši" menu.
QTableWidget* documentGrid(const char* name) {
    auto* grid = new QTableWidget(0, 6);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({"broj", "datum", "valuta", "iznos", "kid", "id"});
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

// Used for the kid and id columns, which show stored keys and must not be typed into.
QTableWidgetItem* readOnly(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

// Only db::DbError is caught; any other exception passes on to the caller.
template <typename Work>
bool TFKompenzacija::guarded(Work work) {
    try {
        work();
        return true;
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return false;
    }
}

TFKompenzacija::TFKompenzacija(TDataModule1& data, TMyRep& reports, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      data_(data),
      reports_(reports),
      prompt_(prompt),
      register_(data.MyConnection2(), booksNamesOf(data), prompt) {
    setWindowTitle("KOMPENZACIJE");

    DBEditId = new QLineEdit;
    DBEditId->setObjectName("DBEditId");
    DBEditId->setEnabled(false);
    DBEditBroj = new QLineEdit;
    DBEditBroj->setObjectName("DBEditBroj");
    DBEditBroj->setMaxLength(10);
    DBEdit3 = new QLineEdit;
    DBEdit3->setObjectName("DBEdit3");
    DBEdit3->setPlaceholderText("dd.mm.gggg");
    DBEdit3->installEventFilter(this);
    DBEditPrimjeraka = new QSpinBox;
    DBEditPrimjeraka->setRange(0, 99);
    DBEditZaVracanje = new QSpinBox;
    DBEditZaVracanje->setRange(0, 99);
    DBEditSaldo = new QLineEdit;
    DBEditSaldo->setObjectName("DBEditSaldo");
    DBEditSaldo->setReadOnly(true);
    DBEditSaldo->setAlignment(Qt::AlignRight);

    // autoDefault is off, so no button becomes the dialog's default and fires when Enter is
    // pressed in a field.
    auto button = [this](const char* text, const char* name, auto slot) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* header = new QGridLayout;
    header->addWidget(new QLabel("id"), 0, 0);
    header->addWidget(new QLabel("broj"), 0, 1);
    header->addWidget(new QLabel("rok"), 0, 2);
    header->addWidget(new QLabel("br.primjeraka"), 0, 3);
    header->addWidget(new QLabel("br.za vraćanje"), 0, 4);
    header->addWidget(new QLabel("saldo"), 0, 5);
    header->addWidget(DBEditId, 1, 0);
    header->addWidget(DBEditBroj, 1, 1);
    header->addWidget(DBEdit3, 1, 2);
    header->addWidget(DBEditPrimjeraka, 1, 3);
    header->addWidget(DBEditZaVracanje, 1, 4);
    header->addWidget(DBEditSaldo, 1, 5);
    header->addWidget(button("BRIŠI", "BitBtn6", [this] { brisi(); }), 1, 6);
    header->addWidget(button("<---", "BitBtn3", [this] { prethodna(); }), 1, 7);
    header->addWidget(button("--->", "BitBtn4", [this] { sljedeca(); }), 1, 8);
    header->addWidget(button("NOVA", "BitBtn5", [this] { nova(); }), 1, 9);

    // The company name is read once and shown on whichever side the company stands.
    const QString company = QString::fromStdString(data_.getParam("imeFirme"));
    // Builds one party's box and fills the caller's references; `fields` collects the id and name
    // edits so RadioGroup1Click can hide or show them together.
    const auto side = [&](Lista lista, const char* title, QTableWidget*& grid, QLineEdit*& id, QLineEdit*& name,
                          QLabel*& own, std::vector<QWidget*>& fields) {
        auto* box = new QGroupBox(title);
        auto* layout = new QVBoxLayout(box);
        grid = documentGrid(lista == Lista::Duznik ? "DBGridDuznik" : "DBGridPovjerilac");
        layout->addWidget(grid);
        // cellChanged also fires for every setItem made in showList, which is why spremiRed checks
        // filling_ first.
        connect(grid, &QTableWidget::cellChanged, this, [this, lista](int row, int) { spremiRed(lista, row); });
        // The menu's "briši" deletes the grid's current row, not the row under the mouse.
        connect(grid, &QWidget::customContextMenuRequested, this, [this, lista, grid](const QPoint& at) {
            QMenu menu(this);
            menu.addAction("briši", this, [this, lista] { brisiRed(lista); });
            menu.exec(grid->viewport()->mapToGlobal(at));
        });
        id = new QLineEdit;
        id->setReadOnly(true);
        id->setMaximumWidth(80);
        name = new QLineEdit;
        name->setReadOnly(true);
        name->setPlaceholderText("kucajte naziv partnera");
        // The name field is read-only; eventFilter turns a printable key typed into it into a
        // partner search.
        name->installEventFilter(this);
        own = new QLabel("MOJA FIRMA: " + company);
        own->setStyleSheet("font-weight: bold");
        auto* partner = new QHBoxLayout;
        partner->addWidget(id);
        partner->addWidget(name, 1);
        partner->addWidget(own, 1);
        layout->addLayout(partner);
        fields = {id, name};
        return box;
    };
    QGroupBox* povjerilac = side(Lista::Povjerilac, "POVJERILAC", DBGridPovjerilac, EditPovjerilacId,
                                 DBLookupComboBox1, mojaFirmaPovjerilac_, povjerilacFields_);
    QGroupBox* duznik = side(Lista::Duznik, "DUŽNIK", DBGridDuznik, EditDuznikId, DBLookupComboBox2,
                             mojaFirmaDuznik_, duznikFields_);
    EditPovjerilacId->setObjectName("EditPovjerilacId");
    EditDuznikId->setObjectName("EditDuznikId");
    DBLookupComboBox1->setObjectName("DBLookupComboBox1");
    DBLookupComboBox2->setObjectName("DBLookupComboBox2");

    auto* mojaFirmaBox = new QGroupBox("Moja firma je");
    auto* mojaFirmaLayout = new QHBoxLayout(mojaFirmaBox);
    RadioGroup1 = new QButtonGroup(this);
    auto* jaDuznik = new QRadioButton("DUŽNIK");
    auto* jaPovjerilac = new QRadioButton("POVJERILAC");
    // Ids 0 and 1 are the values mojaFirma() maps to Duznik and Povjerilac.
    RadioGroup1->addButton(jaDuznik, 0);
    RadioGroup1->addButton(jaPovjerilac, 1);
    jaPovjerilac->setChecked(true);
    mojaFirmaLayout->addWidget(jaDuznik);
    mojaFirmaLayout->addWidget(jaPovjerilac);
    // idClicked comes only from clicks, not from setChecked, so FormActivate calls
    // RadioGroup1Click itself after checking a button.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(70);
    auto* state = new QVBoxLayout;
    state->addWidget(button("STANJE", "BitBtn7", [this] { stanje(); }));
    state->addWidget(button("GENERIŠI", "BitBtn8", [this] { generisi(); }));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mojaFirmaBox);
    bottom->addLayout(state);
    bottom->addWidget(Memo1, 1);
    bottom->addWidget(button("ODUSTANI", "BitBtn2", [this] { odustani(); }));
    bottom->addWidget(button("ŠTAMPAJ", "Button1", [this] { stampaj(); }));
    bottom->addWidget(button("AŽURIRAJ", "BitBtn1", [this] { azuriraj(); }));

    auto* lists = new QHBoxLayout;
    lists->addWidget(povjerilac);
    lists->addWidget(duznik);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(1100, 600);

    // Enter moves to the next field in these four header fields.
    auto* enterAsTab = new ui::EnterAsTab(this);
    for (QWidget* field : std::initializer_list<QWidget*>{DBEditBroj, DBEdit3, DBEditPrimjeraka, DBEditZaVracanje})
        enterAsTab->watch(field);

    // FormCreate: the register always has a compensation to show.
    guarded([&] {
        const std::vector<long long> ids = register_.ids();
        load(ids.front());
    });
}

// Any checked id other than 0, including -1 when nothing is checked, counts as Povjerilac.
compensation::MojaFirma TFKompenzacija::mojaFirma() const {
    return RadioGroup1->checkedId() == 0 ? MojaFirma::Duznik : MojaFirma::Povjerilac;
}

QTableWidget* TFKompenzacija::gridOf(Lista lista) const {
    return lista == Lista::Duznik ? DBGridDuznik : DBGridPovjerilac;
}

// FormActivate runs on the first show only; later shows of the same dialog skip it.
void TFKompenzacija::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

// An id the register does not return leaves current_ and every widget unchanged.
void TFKompenzacija::load(long long id) {
    const auto found = register_.read(id);
    if (!found) return;
    current_ = *found;
    showHeader();
    showList(Lista::Duznik);
    showList(Lista::Povjerilac);
    showPartners();
}

void TFKompenzacija::showHeader() {
    DBEditId->setText(QString::number(current_.id));
    DBEditBroj->setText(QString::fromStdString(current_.broj));
    DBEdit3->setText(shownDate(current_.rok));
    DBEditPrimjeraka->setValue(current_.brPrimjeraka);
    DBEditZaVracanje->setValue(current_.brZaVracanje);
    DBEditSaldo->setText(QString::fromStdString(formatAmount(current_.saldo)));
}

void TFKompenzacija::showList(Lista lista) {
    // The member vector is filled in place, so spremiRed and brisiRed index the same documents the
    // grid shows; if the read fails the vector keeps its earlier contents.
    std::vector<Dokument>& rows = lista == Lista::Duznik ? duznik_ : povjerilac_;
    guarded([&] { rows = register_.documents(lista, current_.id); });
    QTableWidget* grid = gridOf(lista);
    // While filling_ is set, the cellChanged handler returns at once.
    filling_ = true;
    // One trailing blank row is added for typing a new document: with 3 saved documents the grid
    // has 4 rows, rows 0-2 saved and row 3 empty.
    grid->setRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r <= static_cast<int>(rows.size()); ++r) {
        const bool saved = r < static_cast<int>(rows.size());
        const Dokument d = saved ? rows[static_cast<std::size_t>(r)] : Dokument{};
        grid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(d.broj)));
        grid->setItem(r, 1, new QTableWidgetItem(shownDate(d.datum)));
        grid->setItem(r, 2, new QTableWidgetItem(shownDate(d.valuta)));
        // The trailing row gets an empty amount rather than a formatted zero, so spremiRed sees
        // all four columns blank and ignores it.
        auto* amount = new QTableWidgetItem(saved ? QString::fromStdString(formatAmount(d.iznos)) : QString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 3, amount);
        grid->setItem(r, 4, readOnly(saved ? QString::number(d.kid) : QString()));
        grid->setItem(r, 5, readOnly(saved ? QString::number(d.id) : QString()));
    }
    filling_ = false;
}

void TFKompenzacija::showPartners() {
    const BooksNames names = booksNamesOf(data_);
    // Without a configured partner table, the books prefix plus ".partner" is used, the same rule
    // traziPartnera applies.
    const std::string table = names.partnerTable.empty() ? names.pr + ".partner" : names.partnerTable;
    // No id, or a failed query, gives an empty name.
    const auto nameOf = [&](const std::optional<long long>& id) {
        std::string name;
        if (id) guarded([&] {
            name = data_.MyConnection1().scalar("select naziv from " + table + " where id=" + std::to_string(*id)).asString();
        });
        return QString::fromStdString(name);
    };
    EditDuznikId->setText(current_.duznikid ? QString::number(*current_.duznikid) : QString());
    DBLookupComboBox2->setText(nameOf(current_.duznikid));
    EditPovjerilacId->setText(current_.povjerilacid ? QString::number(*current_.povjerilacid) : QString());
    DBLookupComboBox1->setText(nameOf(current_.povjerilacid));
}

void TFKompenzacija::FormActivate() {
    // A record with a povjerilacid has the partner as creditor, so DUŽNIK (0) is checked;
    // otherwise POVJERILAC (1).
    RadioGroup1->button(current_.povjerilacid ? 0 : 1)->setChecked(true);
    RadioGroup1Click();
    DBEditBroj->setFocus();
}

void TFKompenzacija::RadioGroup1Click() {
    // When the company is creditor, the creditor box shows the company label and the debtor box
    // shows the partner fields, and the reverse when it is debtor.
    const bool companyIsCreditor = mojaFirma() == MojaFirma::Povjerilac;
    // The company's own side shows its name instead of a partner.
    for (QWidget* field : povjerilacFields_) field->setVisible(!companyIsCreditor);
    for (QWidget* field : duznikFields_) field->setVisible(companyIsCreditor);
    mojaFirmaPovjerilac_->setVisible(companyIsCreditor);
    mojaFirmaDuznik_->setVisible(!companyIsCreditor);
    // The header is saved before mojaFirma is written; since FormActivate calls this, each
    // activation and each move writes the record.
    if (!saveHeader()) return;
    if (guarded([&] { register_.setMojaFirma(current_.id, mojaFirma()); })) load(current_.id);
}

// An unreadable rok stops here before current_ is touched; after that the typed values stay in
// current_ even if saving fails.
bool TFKompenzacija::saveHeader() {
    const auto rok = storedDate(DBEdit3->text());
    if (!rok) {
        prompt_.message("Neispravan datum u polju rok: " + DBEdit3->text().toStdString());
        return false;
    }
    current_.broj = DBEditBroj->text().toStdString();
    current_.rok = *rok;
    current_.brPrimjeraka = DBEditPrimjeraka->value();
    current_.brZaVracanje = DBEditZaVracanje->value();
    bool saved = false;
    // True only when no DbError was thrown and register_.save itself reported success.
    return guarded([&] { saved = register_.save(current_); }) && saved;
}

// If the current header cannot be saved, no new compensation is created; focus moves to broj in
// either case.
void TFKompenzacija::nova() {
    if (!saveHeader()) return;
    long long id = 0;
    if (guarded([&] { id = register_.nova(); })) load(id);
    DBEditBroj->setFocus();
}

// No header save comes first; after deletion the next higher id is loaded, or the last id when
// none is higher: with ids {3,5,8}, deleting 5 loads 8 and deleting 8 loads 5.
void TFKompenzacija::brisi() {
    bool deleted = false;
    if (!guarded([&] { deleted = register_.brisi(current_.id); }) || !deleted) return;
    guarded([&] {
        const std::vector<long long> ids = register_.ids();
        const auto next = std::find_if(ids.begin(), ids.end(), [&](long long id) { return id > current_.id; });
        load(next != ids.end() ? *next : ids.back());
    });
}

// A header that cannot be saved blocks moving; a current id missing from the register jumps to the
// first id.
void TFKompenzacija::move(int step) {
    if (!saveHeader()) return;
    guarded([&] {
        const std::vector<long long> ids = register_.ids();
        auto at = std::find(ids.begin(), ids.end(), current_.id);
        if (at == ids.end()) {
            load(ids.front());
        } else {
            // The index is clamped to the ends: with ids {3,5,8} and current 8, step +1 gives
            // index 3, clamped to 2, so 8 stays loaded.
            const auto index = std::clamp<std::ptrdiff_t>((at - ids.begin()) + step, 0,
                                                          static_cast<std::ptrdiff_t>(ids.size()) - 1);
            load(ids[static_cast<std::size_t>(index)]);
        }
    });
    FormActivate();
}

void TFKompenzacija::prethodna() { move(-1); }
void TFKompenzacija::sljedeca() { move(1); }

// The dialog is accepted only once the header is saved; otherwise it stays open.
void TFKompenzacija::azuriraj() {
    if (saveHeader()) accept();
}

void TFKompenzacija::odustani() { reject(); }

void TFKompenzacija::stanje() {
    // Cleared first, so a header or server failure leaves the memo empty instead of showing an
    // older balance.
    Memo1->clear();
    if (!saveHeader()) return;
    std::vector<std::string> lines;
    guarded([&] { lines = register_.stanje(current_, mojaFirma()); });
    for (const std::string& line : lines) Memo1->appendPlainText(QString::fromStdString(line));
}

void TFKompenzacija::generisi() {
    if (!saveHeader()) return;
    guarded([&] { register_.generisi(current_, mojaFirma()); });
    // Reloaded whether or not generation succeeded, so the grids show what the register now holds.
    load(current_.id);
}

void TFKompenzacija::stampaj() {
    if (!saveHeader()) return;
    // Reloading before printing makes the print use the saved record and documents.
    load(current_.id);
    reports_.setContext(reportContextOf(data_));
    if (compensation::prepareCompensationPrint(reports_, register_, current_, mojaFirma())) reports_.doMyPdf(false, 0);
}

// Returns at once while filling_ is set; an edited saved row keeps its document (and its ids), and
// a trailing row whose first four columns are all blank is ignored.
void TFKompenzacija::spremiRed(Lista lista, int row) {
    if (filling_) return;
    QTableWidget* grid = gridOf(lista);
    std::vector<Dokument>& rows = lista == Lista::Duznik ? duznik_ : povjerilac_;
    const auto text = [&](int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    };
    Dokument dokument;
    if (row < static_cast<int>(rows.size())) dokument = rows[static_cast<std::size_t>(row)];
    else if (text(0).trimmed().isEmpty() && text(1).trimmed().isEmpty() && text(2).trimmed().isEmpty() &&
             text(3).trimmed().isEmpty())
        return;
    // Both dates and the amount are read before any message, and the dates are reported first; an
    // empty date is valid and stored empty.
    const auto datum = storedDate(text(1));
    const auto valuta = storedDate(text(2));
    const char* table = lista == Lista::Duznik ? "duznik" : "povjerilac";
    // The typed amount is checked against the "iznos" column defined for the "duznik" or
    // "povjerilac" table; a missing value is stored as 0.
    const TypedAmount iznos = readAmountFor("iznos", text(3).toStdString(), definedAmountColumn(table, "iznos"));
    if (!datum || !valuta) {
        prompt_.message("Neispravan datum: upišite ga kao dd.mm.gggg!");
        return;
    }
    if (!iznos.error.empty()) {
        prompt_.message(iznos.error);
        return;
    }
    dokument.broj = text(0).trimmed().toStdString();
    dokument.datum = *datum;
    dokument.valuta = *valuta;
    dokument.iznos = iznos.value.value_or(0);
    // The header is saved before the document, so an unreadable rok also blocks saving the row.
    if (!saveHeader()) return;
    // A returned id of 0 counts as not saved, and nothing is added or reloaded.
    if (!guarded([&] { dokument.id = register_.saveDocument(lista, current_.id, dokument); }) || dokument.id == 0) return;
    // The next cell typed into a new row edits the document just added, even before the list is reloaded.
    if (row >= static_cast<int>(rows.size())) rows.push_back(dokument);
    // Reloaded after the edit has ended: the grid must not be rebuilt under its own open editor.
    QMetaObject::invokeMethod(this, [this] { load(current_.id); }, Qt::QueuedConnection);
}

// No selection, or the trailing blank row, does nothing; the document is deleted without asking.
void TFKompenzacija::brisiRed(Lista lista) {
    const std::vector<Dokument>& rows = lista == Lista::Duznik ? duznik_ : povjerilac_;
    const int row = gridOf(lista)->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    if (guarded([&] { register_.deleteDocument(lista, current_.id, rows[static_cast<std::size_t>(row)].id); }))
        load(current_.id);
}

void TFKompenzacija::traziPartnera(Lista lista, const QString& text) {
    TFPretraga search;
    const BooksNames names = booksNamesOf(data_);
    // A std::invalid_argument from setting up the search ends it silently.
    try {
        search.setPartner(data_.MyConnection1(),
                          names.partnerTable.empty() ? names.pr + ".partner" : names.partnerTable, 2, 1);
    } catch (const std::invalid_argument&) {
        return;
    }
    // The single key typed into the name field becomes the search's starting text.
    search.setInitialText(text.toStdString());
    const auto chosen = journal::runSearch(search, this);
    if (!chosen) return;
    const long long id = std::stoll(*chosen);
    // The chosen id goes to the side the search was opened from, then the header is saved and
    // reloaded so the name appears.
    if (lista == Lista::Duznik) current_.duznikid = id;
    else current_.povjerilacid = id;
    if (saveHeader()) load(current_.id);
}

bool TFKompenzacija::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete empties rok; storedDate accepts the empty text on the next save.
        if (watched == DBEdit3 && key->key() == Qt::Key_Delete) {
            DBEdit3->clear();
            return true;
        }
        if (watched == DBLookupComboBox1 || watched == DBLookupComboBox2) {
            const QString typed = key->text();
            // Only one printable ASCII character (codes 32 to 126) opens the search; Up and Down
            // are excluded, and every other key goes on to the base filter.
            if (typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() <= 126 && key->key() != Qt::Key_Up &&
                key->key() != Qt::Key_Down) {
                traziPartnera(watched == DBLookupComboBox2 ? Lista::Duznik : Lista::Povjerilac, typed);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarvo::openitems
