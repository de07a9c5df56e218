#include "lifecycle/gui/tprenos.h"

#include <QGridLayout>
#include <fstream>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "data/db/error.h"

namespace tarvo::lifecycle {
namespace {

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
    layout->addWidget(definitions_, 1);
    layout->addWidget(new QLabel("UPIT:"));
    text_ = new QPlainTextEdit;
    layout->addWidget(text_, 1);
    auto* tables = new QGridLayout;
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
    const bool stanje = vrsta == "stanje";
    fajl_->setVisible(!stanje);
    pripremi_->setVisible(stanje);
    azuriraj_->setVisible(stanje);
    azuriraj_->setEnabled(false);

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
    if (shown_) return;
    shown_ = true;
    ucitajDefinicije();
}

void TPrenos::ucitajDefinicije() {
    try {
        const std::string loaded = ensureDefaultDefinitions(catalogue_);
        if (!loaded.empty()) catalogue_.prompt().message(loaded);
        rows_ = prenos_.definicije();
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
    definitions_->setColumnCount(3);
    definitions_->setHorizontalHeaderLabels({"id", "opis", "vbNaziv"});
    definitions_->setRowCount(static_cast<int>(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r) {
        definitions_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(QString::number(rows_[r].id)));
        definitions_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(QString::fromStdString(rows_[r].opis)));
        definitions_->setItem(static_cast<int>(r), 2, new QTableWidgetItem(QString::fromStdString(rows_[r].vbNaziv)));
    }
    definitions_->setColumnWidth(1, 500);
    if (!rows_.empty()) definitions_->selectRow(0);
}

const PrenosDefinition* TPrenos::selected() const {
    const int row = definitions_->currentRow();
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)] : nullptr;
}

void TPrenos::generisiPregled() {
    azuriraj_->setEnabled(false);
    text_->clear();
    const PrenosDefinition* d = selected();
    if (!d) return;
    try {
        prenos_.generisiPregled(*d);
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
        return;
    }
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
    if (!prenos_.pripremiUpite()) return;
    text_->setPlainText(QString::fromStdString(prenos_.skripta()));
    azuriraj_->setEnabled(true);
}

void TPrenos::azurirajNaOsnovuUpita() {
    try {
        prenos_.azuriraj();
        azuriraj_->setEnabled(false);
        catalogue_.prompt().message("AŽURIRANJE POČETNOG STANJA JE IZVRŠENO!");
    } catch (const db::DbError& e) {
        catalogue_.prompt().message(e.what());
    }
}

void TPrenos::kreirajFajl() {
    try {
        const std::filesystem::path file = prenos_.kreirajFajl();
        std::ifstream in(file);
        text_->setPlainText(QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {})));
        catalogue_.prompt().message("Fajl je snimljen: " + file.string());
    } catch (const std::exception& e) {
        catalogue_.prompt().message(e.what());
    }
}

}  // namespace tarvo::lifecycle
