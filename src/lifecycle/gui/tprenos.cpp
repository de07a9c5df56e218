/*
 * Drives a Prenos object from a dialog. On first show, the stored transfer definitions are loaded
 * into rows_ and a grid, the selected definition's queries are shown as text, and generisiPregled
 * fills up to four preview tables. For vrsta "stanje" the path is preview, then PRIPREMI UPITE,
 * then AŽURIRAJ; the update button is enabled only after queries were prepared and is disabled
 * again by a new preview or a successful update. Every other kind writes a transfer file instead.
 * Definitions can be edited in place once enabled from the context menu, and each edit is saved at
 * once and the row refreshed from storage, with filling_ muting itemChanged while code writes
 * cells.
 */
#include "lifecycle/gui/tprenos.h"

#include <QGridLayout>
#include <fstream>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "data/db/error.h"
#include "util/user_prompt.h"

namespace tarvo::lifecycle {
namespace {

// clear() drops both items and header labels, so headers are set again from the column names, and
// every cell is shown as text through asString.
void fill(QTableWidget* grid, const db::ResultSet& rows) {
    grid->clear();
    grid->setColumnCount(static_cast<int>(rows.columns().size()));
    QStringList headers;
    for (const db::Column& column : rows.columns()) headers << QString::fromStdString(column.name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows.columns().size(); ++c)
            grid->setItem(static_cast<int>(r), static_cast<int>(c),
                          new QTableWidgetItem(QString::fromStdString(rows.at(r, c).asString())));
}

}  // namespace

TPrenos::TPrenos(TDM_firma& catalogue, TFirma staraFirma, const std::string& vrsta, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), prenos_(catalogue, std::move(staraFirma), vrsta) {
    setWindowTitle(QString::fromStdString("Prenošenje podataka" + prenos_.captionSuffix()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("ODABERI VRSTU PRENOSA:"));
    definitions_ = new QTableWidget;
    definitions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    definitions_->setSelectionMode(QAbstractItemView::SingleSelection);
    definitions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    definitions_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* definitionsMenu = new QMenu(this);
    // These actions only switch edit triggers; the id and vbNaziv cells stay read-only through
    // their item flags.
    definitionsMenu->addAction(QString::fromUtf8("omogući ispravke vrsta prenosa"), this, [this] { omoguciIspravke(true); });
    definitionsMenu->addAction(QString::fromUtf8("zabrani ispravke vrsta prenosa"), this, [this] { omoguciIspravke(false); });
    // The menu position arrives in viewport coordinates, so it is mapped from the viewport, not
    // from the table.
    connect(definitions_, &QWidget::customContextMenuRequested, this, [this, definitionsMenu](const QPoint& at) {
        definitionsMenu->popup(definitions_->viewport()->mapToGlobal(at));
    });
    connect(definitions_, &QTableWidget::itemChanged, this, &TPrenos::saveEdit);
    layout->addWidget(definitions_, 1);
    layout->addWidget(new QLabel("UPIT:"));
    text_ = new QPlainTextEdit;
    layout->addWidget(text_, 1);
    auto* tables = new QGridLayout;
    // There are four label and grid slots, one per preview table of a definition, and slot n sits
    // in column n of the grid layout.
    for (size_t n = 0; n < 4; ++n) {
        labels_[n] = new QLabel("<nema tabele>");
        grids_[n] = new QTableWidget;
        grids_[n]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tables->addWidget(labels_[n], 0, static_cast<int>(n));
        tables->addWidget(grids_[n], 1, static_cast<int>(n));
    }
    layout->addLayout(tables, 2);
    auto* buttons = new QHBoxLayout;
    auto* pregled = new QPushButton("GENERIŠI PREGLED");
    pripremi_ = new QPushButton("PRIPREMI UPITE");
    azuriraj_ = new QPushButton("AŽURIRAJ NA OSNOVU UPITA");
    fajl_ = new QPushButton("KREIRAJ FAJL ZA PRENOS SA UPITIMA ZA AŽURIRANJE");
    for (QPushButton* button : {pregled, pripremi_, azuriraj_, fajl_}) buttons->addWidget(button);
    layout->addLayout(buttons);
    // Only the exact vrsta "stanje" shows the prepare and update pair; any other value shows only
    // the file button.
    const bool stanje = vrsta == "stanje";
    fajl_->setVisible(!stanje);
    pripremi_->setVisible(stanje);
    azuriraj_->setVisible(stanje);
    // Update stays disabled until pripremiUpite succeeds.
    azuriraj_->setEnabled(false);

    // Empty queries are skipped and the others are separated by a blank line. With no valid
    // current row the text is left as it was.
    connect(definitions_, &QTableWidget::currentCellChanged, this, [this] {
        if (const PrenosDefinition* d = selected()) {
            QString queries;
            for (const std::string& q : d->queries)
                if (!q.empty()) queries += QString::fromStdString(q) + "\n\n";
            text_->setPlainText(queries);
        }
    });
    connect(pregled, &QPushButton::clicked, this, &TPrenos::generisiPregled);
    connect(pripremi_, &QPushButton::clicked, this, &TPrenos::pripremiUpite);
    connect(azuriraj_, &QPushButton::clicked, this, &TPrenos::azurirajNaOsnovuUpita);
    connect(fajl_, &QPushButton::clicked, this, &TPrenos::kreirajFajl);
    resize(1000, 700);
}

void TPrenos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loading runs once, on the first show rather than in the constructor; later shows do nothing.
    if (shown_) return;
    shown_ = true;
    ucitajDefinicije();
}

void TPrenos::ucitajDefinicije() {
    try {
        // A non-empty return is reported to the user. After a DbError rows_ keeps its earlier
        // contents, which are empty on first load, and the grid is still rebuilt.
        const std::string loaded = ensureDefaultDefinitions(catalogue_);
        if (!loaded.empty()) catalogue_.prompt().message(loaded);
        rows_ = prenos_.definicije();
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
    showDefinitions();
    // Selecting row 0 fires currentCellChanged, which puts that definition's queries in the text
    // box.
    if (!rows_.empty()) definitions_->selectRow(0);
}

// Columns: id and vbNaziv (never edited), then the editable fields of a definition.
void TPrenos::showDefinitions() {
    // filling_ stays set while items are created, so saveEdit ignores the itemChanged signals that
    // setItem emits.
    filling_ = true;
    QStringList headers{"id", "vbNaziv"};
    for (const std::string& column : editableDefinitionColumns()) headers << QString::fromStdString(column);
    definitions_->setColumnCount(static_cast<int>(headers.size()));
    definitions_->setHorizontalHeaderLabels(headers);
    definitions_->setRowCount(static_cast<int>(rows_.size()));
    const auto readOnly = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (size_t r = 0; r < rows_.size(); ++r) {
        const int row = static_cast<int>(r);
        definitions_->setItem(row, 0, readOnly(QString::number(rows_[r].id)));
        definitions_->setItem(row, 1, readOnly(QString::fromStdString(rows_[r].vbNaziv)));
        int column = 2;
        for (const std::string& field : editableDefinitionColumns())
            definitions_->setItem(row, column++, new QTableWidgetItem(QString::fromStdString(definitionField(rows_[r], field))));
    }
    // Column 2 is the first editable field and gets the widest column.
    definitions_->setColumnWidth(2, 500);
    filling_ = false;
}

void TPrenos::omoguciIspravke(bool on) {
    // Enabling lets a double-click, the edit key or any typed key start an edit; disabling blocks
    // every edit.
    definitions_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
}

// An edited cell is written at once; a refused text is reported and the stored one shown again.
void TPrenos::saveEdit(QTableWidgetItem* item) {
    // Column n maps to editableDefinitionColumns()[n - 2], so an edit in column 3 saves the second
    // editable field.
    if (filling_ || item->column() < 2) return;
    const size_t row = static_cast<size_t>(item->row());
    if (row >= rows_.size()) return;
    const std::string& column = editableDefinitionColumns()[static_cast<size_t>(item->column() - 2)];
    const std::string value = item->text().toStdString();
    // Text equal to the stored value is not written again.
    if (value == definitionField(rows_[row], column)) return;
    try {
        // Either failure is shown, and the reload below still runs, so a refused text is replaced
        // by the stored one.
        saveDefinitionField(catalogue_, rows_[row].id, column, value);
    } catch (const std::invalid_argument& refused) {
        catalogue_.prompt().message(refused.what());
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
    try {
        rows_ = prenos_.definicije();
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
    // If the reload returned fewer rows, the edited cell keeps the typed text.
    if (row >= rows_.size()) return;
    // The row shows what is stored now; the items stay, as the signal is still being delivered for this one.
    filling_ = true;
    item->setText(QString::fromStdString(definitionField(rows_[row], column)));
    // Column 1 is refreshed from the reloaded row as well.
    definitions_->item(item->row(), 1)->setText(QString::fromStdString(rows_[row].vbNaziv));
    filling_ = false;
}

// Returns null when no row is current or the row lies beyond rows_. The pointer points into rows_
// and is invalid once rows_ is reloaded.
const PrenosDefinition* TPrenos::selected() const {
    const int row = definitions_->currentRow();
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)] : nullptr;
}

void TPrenos::generisiPregled() {
    // Disabling update first keeps queries prepared for an earlier preview from being applied
    // after a new one.
    azuriraj_->setEnabled(false);
    text_->clear();
    const PrenosDefinition* d = selected();
    if (!d) return;
    try {
        prenos_.generisiPregled(*d);
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
        // After a DbError the previous preview widgets stay as they were.
        return;
    }
    // A slot with a preview result shows d->tables[n] in green with its rows; an empty slot is
    // reset to "<nema tabele>" with no rows.
    for (size_t n = 0; n < 4; ++n) {
        if (prenos_.pregled()[n]) {
            labels_[n]->setText(QString::fromStdString(d->tables[n]));
            labels_[n]->setStyleSheet("color: green; font-weight: bold;");
            fill(grids_[n], *prenos_.pregled()[n]);
        } else {
            labels_[n]->setText("<nema tabele>");
            labels_[n]->setStyleSheet("color: navy;");
            grids_[n]->clear();
            grids_[n]->setRowCount(0);
        }
    }
}

void TPrenos::pripremiUpite() {
    // If Prenos refuses to prepare, the text and the button stay unchanged; otherwise the script
    // replaces the query text.
    if (!prenos_.pripremiUpite()) return;
    text_->setPlainText(QString::fromStdString(prenos_.skripta()));
    azuriraj_->setEnabled(true);
}

void TPrenos::azurirajNaOsnovuUpita() {
    try {
        prenos_.azuriraj();
        // The button is disabled only after success, so a failed update can be tried again.
        azuriraj_->setEnabled(false);
        catalogue_.prompt().message("AŽURIRANJE POČETNOG STANJA JE IZVRŠENO!");
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
}

void TPrenos::kreirajFajl() {
    try {
        const std::filesystem::path file = prenos_.kreirajFajl();
        // The file written by Prenos is read back whole into the text box; any std::exception on
        // the way is shown instead.
        std::ifstream in(file);
        text_->setPlainText(QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})));
        catalogue_.prompt().message("Fajl je snimljen: " + file.string());
    } catch (const std::exception& e) {
        catalogue_.prompt().message(e.what());
    }
}

}  // namespace tarvo::lifecycle
