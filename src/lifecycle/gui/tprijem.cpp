/*
 * Collects import options and up to four dump files, one per row of prijemCaptions(), and hands
 * them as a PrijemRequest to tarvo::izvrsiPrijem. Deleting existing data is on by default, and the
 * group of no-delete choices is enabled only while deletion is off. Archiving is also on by
 * default. Every result message is shown, and the dialog closes only when the result reports
 * success.
 */
#include "lifecycle/gui/tprijem.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/transfer/prijem.h"

namespace tarvo::lifecycle {

TPrijem::TPrijem(TDM_firma& catalogue, TFirma firma, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), firma_(std::move(firma)) {
    setWindowTitle("Prijem podataka");
    auto* layout = new QVBoxLayout(this);
    obrisati_ = new QCheckBox("Obrisati postojeće podatke prije prijema (a poslije arhiviranja)");
    obrisati_->setChecked(true);
    layout->addWidget(obrisati_);
    options_ = new QGroupBox("Ako se ne brišu postojeći podaci:");
    auto* optionsLayout = new QVBoxLayout(options_);
    bezBrisanja_ = new QButtonGroup(this);
    // Each button's id is its enum value, so checkedId() converts straight back to
    // PrijemBezBrisanja; Zamijeni starts checked.
    const std::pair<const char*, PrijemBezBrisanja> choices[] = {
        {"zamijeniti podatke kod kojih su isti ključevi", PrijemBezBrisanja::Zamijeni},
        {"ostaviti stare podatke u slučaju istog ključa", PrijemBezBrisanja::Zadrzi},
        {"zanemari ključeve (sve samo dodaj)", PrijemBezBrisanja::Dodaj},
    };
    for (const auto& [caption, choice] : choices) {
        auto* option = new QRadioButton(QString::fromUtf8(caption));
        option->setChecked(choice == PrijemBezBrisanja::Zamijeni);
        bezBrisanja_->addButton(option, static_cast<int>(choice));
        optionsLayout->addWidget(option);
    }
    // The group starts disabled because deletion starts ticked, and the toggled handler keeps the
    // two in step.
    options_->setEnabled(false);
    layout->addWidget(options_);
    arhivirati_ = new QCheckBox("Arhivirati podatke prije izvršenja prijema");
    arhivirati_->setChecked(true);
    layout->addWidget(arhivirati_);

    auto* group = new QGroupBox("Lociraj datoteku sa sadržajem koji treba preuzeti:");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("odaberi aplikaciju:"), 0, 0);
    // There is one file filter per row, in the same order as prijemCaptions().
    const std::array<const char*, 4> patterns{"f*pr_*.sql", "f*fin_*.sql", "f*mat_*.sql", "f*op_*.sql"};
    for (size_t r = 0; r < 4; ++r) {
        rows_[r] = new QCheckBox(QString::fromStdString(prijemCaptions()[r]));
        files_[r] = new QLineEdit;
        auto* browse = new QPushButton("...");
        grid->addWidget(rows_[r], static_cast<int>(r) + 1, 0);
        grid->addWidget(files_[r], static_cast<int>(r) + 1, 1);
        grid->addWidget(browse, static_cast<int>(r) + 1, 2);
        // Picking a file also ticks its row; cancelling the file dialog changes nothing.
        connect(browse, &QPushButton::clicked, this, [this, r, pattern = QString(patterns[r])] {
            const QString file = QFileDialog::getOpenFileName(this, rows_[r]->text(), QString(),
                                                              "SQL fajlovi-arhiva firme (" + pattern + ")");
            if (file.isEmpty()) return;
            files_[r]->setText(file);
            rows_[r]->setChecked(true);
        });
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton("IZVRŠI PRIJEM PODATAKA");
    auto* cancel = new QPushButton("ODUSTANI");
    buttons->addWidget(run);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(obrisati_, &QCheckBox::toggled, this, [this](bool on) { options_->setEnabled(!on); });
    connect(run, &QPushButton::clicked, this, &TPrijem::izvrsiPrijem);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 420);
}

void TPrijem::izvrsiPrijem() {
    PrijemRequest request;
    request.obrisati = obrisati_->isChecked();
    // The choice is sent even while deletion is ticked and the group is disabled.
    request.bezBrisanja = static_cast<PrijemBezBrisanja>(bezBrisanja_->checkedId());
    request.arhivirati = arhivirati_->isChecked();
    request.archiveFolder = defaultArchiveFolder(catalogue_);
    for (size_t r = 0; r < 4; ++r)
        if (rows_[r]->isChecked()) request.files[r] = files_[r]->text().toStdString();
    // The wait cursor covers the blocking import and is restored before messages appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrijemResult result = tarvo::izvrsiPrijem(catalogue_, firma_, request);
    QApplication::restoreOverrideCursor();
    for (const std::string& message : result.messages) catalogue_.prompt().message(message);
    if (result.ok) accept();
}

}  // namespace tarvo::lifecycle
