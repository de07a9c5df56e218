/*
 * Implements the open-items statement dialog. It picks an account, lists the partners on it
 * (either every partner or only those in the postings), and shows the current partner's lines with
 * their status and the closed, open and overall totals. Control runs from the account to
 * setPartneri, then to the partner's current row, then to setStavke and setTotal. Every status or
 * document edit goes through items_ and then reads lines and totals again, so the grids show
 * stored data rather than local edits. Database errors are caught by guarded and shown as a
 * message. Statements and specifications ask for a period through TForm11 and print through the
 * shared report object.
 */
#include "openitems/gui/tfios.h"

#include <algorithm>

#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "journal/gui/tfpretraga.h"
#include "journal/search.h"
#include "openitems/gui/qt_dates.h"
#include "openitems/ios/ios_statements.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"
#include "reporting/gui/tform11.h"
#include "util/amount_text.h"
#include "util/user_prompt.h"

namespace tarvo::openitems {

namespace {

QLineEdit* readOnlyNumber(const char* name) {
    // The edit is created without a parent. It is reparented once the totals layout is installed
    // under the dialog.
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QTableWidgetItem* cell(const std::string& text, bool right = false) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // The editable flag is cleared, so cells are read-only. Passing right aligns ids and amounts
    // to the right.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void showAmount(QLineEdit* edit, double value) { edit->setText(QString::fromStdString(formatAmount(value))); }

}  // namespace

template <typename Work>
bool TFIOS::guarded(Work work) {
    try {
        work();
        return true;
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
        return false;
    }
}

TFIOS::TFIOS(TFIOSContext context, QWidget* parent)
    : QDialog(parent), context_(context), items_(context.data.MyConnection2(), booksNamesOf(context.data)) {
    setWindowTitle("Izvod otvorenih stavki");

    DBLCBkonto = new QComboBox;
    DBLCBkonto->setObjectName("DBLCBkonto");
    DBLCBkonto->setEditable(true);
    DBLCBkonto->setInsertPolicy(QComboBox::NoInsert);
    db::Dataset& konto = context_.data.MyTable_konto();
    // Each account is listed as "id;naziv", with the bare id as item data. konto() reads the data,
    // so typed text counts only once it matches an item.
    for (std::size_t i = 0; i < konto.recordCount(); ++i) {
        const QString id = QString::fromStdString(konto.valueAt(i, "id").asString());
        DBLCBkonto->addItem(id + ";" + QString::fromStdString(konto.valueAt(i, "naziv").asString()), id);
    }
    // Completion matches from the start of "id;naziv", so typing the first digits of an account
    // narrows the list.
    DBLCBkonto->completer()->setFilterMode(Qt::MatchStartsWith);
    const int initial = DBLCBkonto->findData(QString(ios::kDefaultKonto));
    // When the default account is missing from the chart, findData gives -1. Nothing is then
    // selected, and konto() returns an empty string.
    DBLCBkonto->setCurrentIndex(initial);
    // activated fires only on the user's choice, not on setCurrentIndex. The preselection
    // therefore loads nothing; showEvent does the first load.
    connect(DBLCBkonto, &QComboBox::activated, this, [this] { setPartneri(); });
    // DBLCBkontoExit: a typed account is taken when the chart has it.
    connect(DBLCBkonto->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Only the text before the first ';' is compared with the ids. For example, "2020;Kupci"
        // and "2020" both select account 2020. Text that matches no id is left as typed, with no
        // reload.
        const QString typed = DBLCBkonto->currentText().section(';', 0, 0).trimmed();
        const int index = DBLCBkonto->findData(typed);
        if (index < 0) return;
        DBLCBkonto->setCurrentIndex(index);
        setPartneri();
    });

    auto* filterBox = new QGroupBox("Partneri");
    auto* filterLayout = new QVBoxLayout(filterBox);
    RGfilterPartnera = new QButtonGroup(this);
    auto* svi = new QRadioButton("svi partneri iz šifrarnika");
    auto* samo = new QRadioButton("samo oni koji se javljaju u knjiženju");
    RGfilterPartnera->addButton(svi, 0);
    RGfilterPartnera->addButton(samo, 1);
    samo->setChecked(true);
    filterLayout->addWidget(svi);
    filterLayout->addWidget(samo);
    connect(RGfilterPartnera, &QButtonGroup::idClicked, this, [this](int id) {
        // Partners are reloaded only when the choice differs from the filter of the last load, so
        // clicking the checked button again does nothing. Before the first load usedFilter_ is
        // empty, so any click loads.
        if (!usedFilter_ || *usedFilter_ != id) setPartneri();
    });

    DBGpartneri = new QTableWidget(0, 4);
    DBGpartneri->setObjectName("DBGpartneri");
    DBGpartneri->setHorizontalHeaderLabels({"id2", "naziv", "mjesto", "id"});
    DBGpartneri->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGpartneri->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGpartneri->verticalHeader()->hide();
    // Key presses reach eventFilter below. Printable keys in this grid open the partner search.
    DBGpartneri->installEventFilter(this);
    // A new partner row loads that partner's lines and totals. A column move within the same row
    // is ignored.
    connect(DBGpartneri, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row == previous) return;
        setStavke();
        setTotal();
    });

    DBGstavke = new QTableWidget(0, 9);
    DBGstavke->setObjectName("DBGstavke");
    DBGstavke->setHorizontalHeaderLabels(
        {"vrsta naloga", "oznaka", "rbr", "opis", "dokument", "datum", "duguje", "potražuje", "STATUS"});
    const int widths[] = {100, 50, 30, 70, 50, 60, 80, 80};
    // The first eight columns are widened by 5/4 with integer division: 100 becomes 125 and 30
    // becomes 37. STATUS takes the remaining space.
    for (int i = 0; i < 8; ++i) DBGstavke->setColumnWidth(i, widths[i] * 5 / 4);
    DBGstavke->horizontalHeader()->setStretchLastSection(true);
    DBGstavke->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGstavke->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGstavke->verticalHeader()->hide();
    DBGstavke->installEventFilter(this);
    DBGstavke->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGstavke, &QTableWidget::cellDoubleClicked, this, [this] { mijenjajStatus(); });
    connect(DBGstavke, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        // The menu's actions apply to all lines of the current partner on the chosen account.
        menu.addAction("zatvori sve stavke", this, &TFIOS::zatvoriSveStavke);
        menu.addAction("otvori sve stavke", this, &TFIOS::otvoriSveStavke);
        menu.exec(DBGstavke->viewport()->mapToGlobal(at));
    });

    NEtacnost = new QLineEdit;
    NEtacnost->setObjectName("NEtacnost");
    const std::string stored = context_.data.sgetParam(ios::kToleranceParameter, ios::kDefaultTolerance);
    // An unreadable stored tolerance falls back to 0.1. The field then shows the value in its
    // normalized text form.
    tolerance_ = ios::readTolerance(stored).value_or(0.1);
    NEtacnost->setText(QString::fromStdString(ios::toleranceText(tolerance_)));
    connect(NEtacnost, &QLineEdit::editingFinished, this, &TFIOS::NEtacnostExit);
    EuzetDok = new QLineEdit;
    EuzetDok->setObjectName("EuzetDok");
    // The field's limit follows the document length of the open-items core.
    EuzetDok->setMaxLength(static_cast<int>(ios::kDokumentLength));

    NEzdug = readOnlyNumber("NEzdug");
    NEzpot = readOnlyNumber("NEzpot");
    NEzsaldo = readOnlyNumber("NEzsaldo");
    NEodug = readOnlyNumber("NEodug");
    NEopot = readOnlyNumber("NEopot");
    NEosaldo = readOnlyNumber("NEosaldo");
    NEudug = readOnlyNumber("NEudug");
    NEupot = readOnlyNumber("NEupot");
    NEusaldo = readOnlyNumber("NEusaldo");
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel("duguje"), 0, 1);
    totals->addWidget(new QLabel("potražuje"), 0, 2);
    totals->addWidget(new QLabel("saldo"), 0, 3);
    // Totals rows are closed, open and all lines. The columns are duguje, potražuje and saldo.
    const std::vector<std::pair<const char*, std::vector<QLineEdit*>>> rows = {
        {"Zatvorene stavke", {NEzdug, NEzpot, NEzsaldo}},
        {"Otvorene stavke", {NEodug, NEopot, NEosaldo}},
        {"Sve stavke", {NEudug, NEupot, NEusaldo}}};
    for (int r = 0; r < 3; ++r) {
        totals->addWidget(new QLabel(rows[r].first), r + 1, 0);
        for (int c = 0; c < 3; ++c) totals->addWidget(rows[r].second[c], r + 1, c + 1);
    }

    // Builds a named button wired to the given slot.
    auto button = [this](const char* text, const char* name, auto slot) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* commands = new QVBoxLayout;
    commands->addWidget(button("ZATVORI STAVKU", "AOLButton4", [this] { zatvoriStavku(); }));
    commands->addWidget(button("OTVORI STAVKU", "AOLButton6", [this] { otvoriStavku(); }));
    auto* asistentButton = button("ASISTENT", "AOLButton5", [this] { asistent(); });
    asistentButton->setToolTip(ios::kAssistantHint);
    commands->addWidget(asistentButton);
    commands->addWidget(new QLabel("tolerancija za saldo +-"));
    commands->addWidget(NEtacnost);
    commands->addWidget(new QLabel("Učitani br.dok."));
    commands->addWidget(EuzetDok);
    commands->addStretch();
    commands->addWidget(button("IOS za prikazanog partnera", "AOLButton1", [this] { IOS(false); }));
    commands->addWidget(button("IOS za sve", "AOLButton2", [this] { IOS(true); }));
    commands->addWidget(button("Specifikacija otvorenih stavki", "AOLButton3", [this] { specifikacija(); }));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Konto:"));
    top->addWidget(DBLCBkonto, 1);
    top->addWidget(filterBox);
    auto* grid = new QGridLayout(this);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(DBGpartneri, 1, 0);
    grid->addWidget(DBGstavke, 1, 1);
    grid->addLayout(commands, 1, 2);
    grid->addLayout(totals, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 5);
    resize(1300, 650);
}

void TFIOS::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Partners are read once, on the first show. Later shows keep the current selection.
    if (activated_) return;
    activated_ = true;
    setPartneri();
}

std::string TFIOS::konto() const {
    const QVariant data = DBLCBkonto->currentData();
    // With no account selected, the empty string is passed on to items_ as it is.
    return data.isValid() ? data.toString().toStdString() : std::string();
}

std::optional<long long> TFIOS::currentPartner() const {
    const int row = DBGpartneri->currentRow();
    // Grid rows map to partners_ by position, since both are filled in the same order. An
    // out-of-range row gives no partner.
    if (row < 0 || row >= static_cast<int>(partners_.size())) return std::nullopt;
    return partners_[static_cast<std::size_t>(row)].id;
}

std::optional<long long> TFIOS::currentLine() const {
    const int row = DBGstavke->currentRow();
    if (row < 0 || row >= static_cast<int>(lines_.size())) return std::nullopt;
    return lines_[static_cast<std::size_t>(row)].id;
}

void TFIOS::setPartneri() {
    const int filter = RGfilterPartnera->checkedId();
    // The filter is recorded before the read, so the radio handler compares against it even when
    // the read fails. The button ids 0 and 1 are cast directly to ios::PartnerFilter.
    usedFilter_ = filter;
    // Cleared first, so a failed read shows an empty grid rather than the previous partners.
    partners_.clear();
    guarded([&] { partners_ = items_.partners(static_cast<ios::PartnerFilter>(filter), konto()); });
    // The blocker lasts to the end of the method, including setCurrentCell below. The row-change
    // handler therefore never fires here; lines and totals load once, at the end.
    const QSignalBlocker blocker(DBGpartneri);
    DBGpartneri->setRowCount(static_cast<int>(partners_.size()));
    for (int r = 0; r < static_cast<int>(partners_.size()); ++r) {
        const ios::IosPartner& p = partners_[static_cast<std::size_t>(r)];
        DBGpartneri->setItem(r, 0, cell(p.id2));
        DBGpartneri->setItem(r, 1, cell(p.naziv));
        DBGpartneri->setItem(r, 2, cell(p.mjesto));
        DBGpartneri->setItem(r, 3, cell(std::to_string(p.id), true));
    }
    // Selects the first partner. With no partners, lines and totals are read with no partner.
    if (!partners_.empty()) DBGpartneri->setCurrentCell(0, 1);
    setStavke();
    setTotal();
}

void TFIOS::setStavke() {
    // The current row is kept so the selection stays in place after a refresh. It is clamped to
    // the new size: row 7 of 5 lines becomes row 4.
    const int keep = DBGstavke->currentRow();
    lines_.clear();
    guarded([&] { lines_ = items_.lines(currentPartner(), konto()); });
    DBGstavke->setRowCount(static_cast<int>(lines_.size()));
    QFont bold = DBGstavke->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
        const ios::IosLine& l = lines_[static_cast<std::size_t>(r)];
        const std::vector<QTableWidgetItem*> cells = {
            cell(l.vrstaNaloga), cell(l.oznaka), cell(std::to_string(l.rbr), true), cell(l.opis), cell(l.dokument),
            cell(l.datum), cell(formatAmount(l.duguje), true), cell(formatAmount(l.potrazuje), true),
            cell(l.closed ? ios::kStatusClosed : "")};
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            QTableWidgetItem* item = cells[static_cast<std::size_t>(c)];
            // Closed lines stand out: yellow with maroon text, never bold.
            if (l.closed) {
                item->setBackground(QBrush(Qt::yellow));
                item->setForeground(QBrush(QColor(128, 0, 0)));
            } else if (c == 6 || c == 7) {
                item->setFont(bold);
            }
            DBGstavke->setItem(r, c, item);
        }
    }
    if (!lines_.empty()) DBGstavke->setCurrentCell(std::clamp(keep, 0, static_cast<int>(lines_.size()) - 1), 0);
}

void TFIOS::setTotal() {
    // Default totals remain when the read fails. The three saldo values come from the IosTotals
    // methods.
    ios::IosTotals t;
    guarded([&] { t = items_.totals(currentPartner(), konto()); });
    showAmount(NEzdug, t.zdug);
    showAmount(NEzpot, t.zpot);
    showAmount(NEzsaldo, t.zsaldo());
    showAmount(NEodug, t.odug);
    showAmount(NEopot, t.opot);
    showAmount(NEosaldo, t.osaldo());
    showAmount(NEudug, t.dug);
    showAmount(NEupot, t.pot);
    showAmount(NEusaldo, t.saldo());
}

void TFIOS::setLineClosed(bool closed) {
    const auto line = currentLine();
    // Nothing happens without a current line. After a failed write, the grids are left as they
    // were.
    if (!line) return;
    if (guarded([&] { items_.setClosed(*line, closed); })) {
        setStavke();
        setTotal();
    }
}

void TFIOS::zatvoriStavku() { setLineClosed(true); }
void TFIOS::otvoriStavku() { setLineClosed(false); }

void TFIOS::mijenjajStatus() {
    const int row = DBGstavke->currentRow();
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    // Toggles from the status cached at the last read, not from a fresh one.
    setLineClosed(!lines_[static_cast<std::size_t>(row)].closed);
}

void TFIOS::zatvoriSveStavke() {
    // A single call closes every line of the current partner on the account. Lines and totals are
    // read again only if it succeeded.
    if (guarded([&] { items_.setAllClosed(currentPartner(), konto(), true); })) {
        setStavke();
        setTotal();
    }
}

void TFIOS::otvoriSveStavke() {
    if (guarded([&] { items_.setAllClosed(currentPartner(), konto(), false); })) {
        setStavke();
        setTotal();
    }
}

// Key C copies the current line's document number into the field. Key S writes it onto another
// line through setDok.
void TFIOS::getDok() {
    const int row = DBGstavke->currentRow();
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    EuzetDok->setText(QString::fromStdString(lines_[static_cast<std::size_t>(row)].dokument));
}

void TFIOS::setDok() {
    const auto line = currentLine();
    if (!line) return;
    bool refused = false;
    // Two failures are handled. A database error has already been shown by guarded. A false result
    // from setDokument means the number was refused, and the length message is shown.
    if (!guarded([&] { refused = !items_.setDokument(*line, EuzetDok->text().toStdString()); })) return;
    if (refused) {
        context_.prompt.message("Broj dokumenta može imati najviše 15 znakova!");
        return;
    }
    // Only the lines are read again; the totals are not.
    setStavke();
}

void TFIOS::asistent() {
    // Yes means all partners (no partner is passed); no means the current partner. With no current
    // partner, nothing happens.
    const bool all = context_.prompt.ask(ios::kAssistantQuestion);
    const std::optional<long long> partner = all ? std::nullopt : currentPartner();
    if (!all && !partner) return;
    int closed = 0;
    guarded([&] { closed = items_.closeBalancedDocuments(partner, konto(), tolerance_); });
    // The grids are refreshed only when at least one line was closed.
    if (closed > 0) {
        setStavke();
        setTotal();
    }
    // Focus returns to the lines grid, so Space, C and S work right away.
    DBGstavke->setFocus();
}

void TFIOS::NEtacnostExit() {
    // This runs on every editingFinished, including focus loss with unchanged text, so a valid
    // value is saved and confirmed each time. An invalid value restores the previous tolerance in
    // the field.
    const auto value = ios::readTolerance(NEtacnost->text().toStdString());
    if (!value) {
        context_.prompt.message("Tolerancija mora biti broj, npr. 0,10!");
        NEtacnost->setText(QString::fromStdString(ios::toleranceText(tolerance_)));
        return;
    }
    tolerance_ = *value;
    NEtacnost->setText(QString::fromStdString(ios::toleranceText(tolerance_)));
    context_.data.setParam(ios::kToleranceParameter, ios::toleranceText(tolerance_));
    context_.prompt.message(ios::kToleranceRemembered);
}

std::optional<ios::StatementRequest> TFIOS::askPeriod(bool userChoosesPages) {
    reporting::TForm11 dialog(context_.data, context_.printToTxt, context_.businessYear, this);
    // Only the two dates and the page checkbox of TForm11 are used. Its three lookup lists are
    // hidden through their parent widgets.
    for (QListWidget* list : {dialog.DBLookupListBox1, dialog.DBLookupListBox2, dialog.DBLookupListBox3})
        list->parentWidget()->hide();
    dialog.CBkarticaNaNovuStranu->setChecked(true);
    // The checkbox starts checked and is shown only for the specification. Statements therefore
    // always get newPagePerPartner true.
    dialog.CBkarticaNaNovuStranu->setVisible(userChoosesPages);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ios::StatementRequest request;
    request.od = dateOf(dialog.DateTimePicker1->date());
    request.doDatuma = dateOf(dialog.DateTimePicker2->date());
    // Account and partner are taken as they stand when the period is confirmed.
    request.konto = konto();
    request.partner = currentPartner();
    request.newPagePerPartner = dialog.CBkarticaNaNovuStranu->isChecked();
    return request;
}

void TFIOS::IOS(bool allPartners) {
    std::optional<ios::StatementRequest> request = askPeriod(false);
    if (!request) return;
    // The current partner stays in the request even when all partners are asked for.
    request->allPartners = allPartners;
    TMyRep& rep = context_.reports;
    rep.setContext(reportContextOf(context_.data));
    // Today's date is passed to the statement. When preparation fails, nothing is printed.
    if (!ios::prepareStatement(rep, *request, dateOf(QDate::currentDate()))) return;
    rep.doMyPdf(false, 0);
    rep.endMaster();
}

void TFIOS::specifikacija() {
    const std::optional<ios::StatementRequest> request = askPeriod(true);
    if (!request) return;
    TMyRep& rep = context_.reports;
    rep.setContext(reportContextOf(context_.data));
    // The switch partnerKoristiID2 of the global settings goes to the specification.
    if (!ios::prepareSpecification(rep, *request, context_.partnerKoristiID2)) return;
    rep.doMyPdf(false, 0);
    rep.endMaster();
}

void TFIOS::traziPartnera(const QString& text) {
    TFPretraga search;
    const BooksNames names = booksNamesOf(context_.data);
    try {
        search.setPartner(context_.data.MyConnection1(),
                          names.partnerTable.empty() ? names.pr + ".partner" : names.partnerTable, 2, 1);
    } catch (const std::invalid_argument&) {
        return;
    }
    // The key that opened the search becomes its starting text.
    search.setInitialText(text.toStdString());
    const auto chosen = journal::runSearch(search, this);
    if (!chosen) return;
    // A partner hidden by the filter is shown by listing every partner.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < static_cast<int>(partners_.size()); ++r) {
            if (std::to_string(partners_[static_cast<std::size_t>(r)].id) == *chosen) {
                DBGpartneri->setCurrentCell(r, 1);
                return;
            }
        }
        // When the filter is already "all", the second pass repeats the search without a reload. A
        // partner still not found leaves the selection unchanged.
        if (pass == 0 && RGfilterPartnera->checkedId() != 0) {
            RGfilterPartnera->button(0)->setChecked(true);
            setPartneri();
        }
    }
}

bool TFIOS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == DBGstavke) {
            // In the lines grid, Space toggles the status, C copies the document number and S
            // writes it. All three keys are consumed.
            if (key->key() == Qt::Key_Space) {
                mijenjajStatus();
                return true;
            }
            if (key->key() == Qt::Key_C) {
                getDok();
                return true;
            }
            if (key->key() == Qt::Key_S) {
                setDok();
                return true;
            }
        }
        if (watched == DBGpartneri) {
            const QString text = key->text();
            // Only a single printable ASCII character (codes 32 to 126) starts the search. Other
            // keys, such as arrows, keep their normal grid navigation.
            if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126 && key->key() != Qt::Key_Up &&
                key->key() != Qt::Key_Down) {
                traziPartnera(text);
                return true;
            }
        }
    }
    // Every other event goes to the base class.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarvo::openitems
