/*
 * Lists the archives catalogued in the katalogarhiva table of the ex schema, filtered by kind,
 * year, company id and a name search. Any filter change reruns archiveListQuery and rebuilds the
 * table. The year and id lists are filled on the first show, not in the constructor. Opening the
 * selected row passes the id from its first column to otvoriArhivu(); on success that result
 * replaces the caller's TFirma and the dialog is accepted.
 */
#include "lifecycle/gui/tfizbor_arhive.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "data/db/error.h"
#include "lifecycle/archive/archive_restore.h"

namespace tarvo::lifecycle {

TFizborArhive::TFizborArhive(TDM_firma& catalogue, TFirma& firma, QWidget* parent, ArchiveDatabases archive)
    : QDialog(parent), catalogue_(catalogue), firma_(firma), archive_(std::move(archive)) {
    setWindowTitle("IZABERITE NEKU OD POSTOJEĆIH ARHIVA");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    vrsta_ = new QComboBox;
    vrsta_->addItems({"sve", "sigurnosna", "trajna"});
    godina_ = new QComboBox;
    fid_ = new QComboBox;
    trazi_ = new QLineEdit;
    filters->addWidget(new QLabel("Vrsta"));
    filters->addWidget(vrsta_);
    filters->addWidget(new QLabel("Godina:"));
    filters->addWidget(godina_);
    filters->addWidget(new QLabel("ID firme:"));
    filters->addWidget(fid_);
    filters->addWidget(new QLabel("Traži u nazivu:"));
    filters->addWidget(trazi_, 1);
    layout->addLayout(filters);

    grid_ = new QTableWidget;
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    strip_ = new QLabel;
    strip_->setFixedHeight(100);
    strip_->setStyleSheet("color: red; font-weight: bold; font-size: 14pt;");
    strip_->setWordWrap(true);
    strip_->hide();
    layout->addWidget(strip_);

    auto* buttons = new QHBoxLayout;
    otvori_ = new QPushButton("OTVORI ODABRANU ARHIVU");
    odustani_ = new QPushButton("ODUSTANI");
    buttons->addWidget(otvori_);
    buttons->addStretch();
    buttons->addWidget(odustani_);
    layout->addLayout(buttons);

    // The filter items for kind were added before this connect, so filling them here triggered no
    // refresh.
    connect(vrsta_, &QComboBox::currentIndexChanged, this, &TFizborArhive::refreshGrid);
    connect(godina_, &QComboBox::currentIndexChanged, this, &TFizborArhive::refreshGrid);
    connect(fid_, &QComboBox::currentIndexChanged, this, &TFizborArhive::refreshGrid);
    connect(trazi_, &QLineEdit::textChanged, this, &TFizborArhive::refreshGrid);
    connect(otvori_, &QPushButton::clicked, this, &TFizborArhive::otvoriOdabranu);
    connect(odustani_, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 500);
}

// Filling happens on the first show only. Later shows skip it, so the lists and the grid keep
// their state.
void TFizborArhive::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    pripremiUslove();
    refreshGrid();
    // An empty grid together with only the "sve" year entry means the catalogue holds no archives,
    // or the year query failed. In either case, opening is disabled.
    if (grid_->rowCount() == 0 && godina_->count() <= 1) {
        catalogue_.prompt().message("U katalogu ne postoji nijedna arhiva!");
        otvori_->setEnabled(false);
    }
}

void TFizborArhive::pripremiUslove() {
    // Signals are blocked while the lists fill, so no addItem starts a refresh. showEvent()
    // refreshes once afterwards.
    const QSignalBlocker blockYears(godina_), blockIds(fid_);
    const std::string ex = catalogue_.names().ex;
    // The catch-all entries go first, so they are the initial selection and apply no filter.
    godina_->addItem("sve");
    fid_->addItem("svi");
    try {
        db::Connection& c = catalogue_.MyConnection1();
        const db::ResultSet years = c.query("select distinct godina from " + ex + ".katalogarhiva order by godina desc");
        for (const db::Row& row : years.rows()) godina_->addItem(QString::fromStdString(row[0].asString()));
        const db::ResultSet ids = c.query("select distinct fid from " + ex + ".katalogarhiva order by fid desc");
        for (const db::Row& row : ids.rows()) fid_->addItem(QString::fromStdString(row[0].asString()));
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
}

void TFizborArhive::refreshGrid() {
    ArchiveFilter filter;
    filter.vrsta = vrsta_->currentText().toStdString();
    // Empty text counts as the catch-all, the same as the "sve" or "svi" entries.
    filter.godina = godina_->currentText().isEmpty() ? "sve" : godina_->currentText().toStdString();
    filter.fid = fid_->currentText().isEmpty() ? "svi" : fid_->currentText().toStdString();
    filter.naziv = trazi_->text().toStdString();
    db::ResultSet rows;
    try {
        rows = catalogue_.MyConnection1().query(archiveListQuery(catalogue_.names().ex, filter));
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
        return;
    }
    // clear() removes items and header labels before the new shape is set.
    grid_->clear();
    grid_->setColumnCount(static_cast<int>(rows.columns().size()));
    QStringList headers;
    for (const db::Column& column : rows.columns()) headers << QString::fromStdString(column.name);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows.columns().size(); ++c)
            grid_->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QTableWidgetItem(QString::fromStdString(rows.at(r, c).asString())));
    // Only the columns the query returned are widened to 250.
    for (const char* wide : {"opis", "fajl"})
        if (auto index = rows.columnIndex(wide)) grid_->setColumnWidth(static_cast<int>(*index), 250);
    // The first row is preselected, so OTVORI works without a click.
    if (grid_->rowCount() > 0) grid_->selectRow(0);
}

void TFizborArhive::otvoriOdabranu() {
    const int row = grid_->currentRow();
    if (row < 0) return;
    // The archive id is read from column 0, so the list query must return the id first.
    const int id = grid_->item(row, 0)->text().toInt();
    QString file;
    // The file name is found by the header "fajl". If there is no such column, the message shows
    // no name.
    for (int c = 0; c < grid_->columnCount(); ++c)
        if (grid_->horizontalHeaderItem(c)->text() == "fajl") file = grid_->item(row, c)->text();
    otvori_->hide();
    odustani_->hide();
    strip_->setText("Malo pričekajte, raspakujem fajl " + file);
    strip_->show();
    // Processing events here paints the strip and hides the buttons before the blocking restore
    // starts.
    QApplication::processEvents();
    try {
        // firma_ is a reference, so success replaces the caller's company. After a DbError it is
        // left unassigned and the dialog stays open.
        firma_ = otvoriArhivu(catalogue_, id, archive_);
    } catch (const db::DbError& e) {
        strip_->hide();
        otvori_->show();
        odustani_->show();
        catalogue_.prompt().message(std::string("GREŠKA! ") + e.what());
        return;
    }
    strip_->hide();
    otvori_->show();
    odustani_->show();
    catalogue_.prompt().message("Odabrana arhiva je raspakovana i spremna za pregled!");
    accept();
}

}  // namespace tarvo::lifecycle
