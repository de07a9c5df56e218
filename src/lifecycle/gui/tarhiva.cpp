/*
 * Builds the archive dialog: a folder box with a browse button, the new-system switch with its
 * kind and replace choices, an explanation, a log and the run buttons. updateOptions keeps the
 * choices consistent whenever the switch or the permanent button changes. pokreniArhiviranje
 * stores the folder in the catalogue's global parameters and runs either the catalogue archiver or
 * the batch archive, writing its lines into the log. It shows the first error when the result is
 * not ok.
 */
#include "lifecycle/gui/tarhiva.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/archive/catalogue_archive.h"

namespace tarvo::lifecycle {

TArhiva::TArhiva(TDM_firma& catalogue, std::optional<TFirma> firma, QWidget* parent, ArchiveDatabases archive)
    : QDialog(parent), catalogue_(catalogue), firma_(std::move(firma)), archive_(std::move(archive)) {
    // With a company, the title shows its id, name and year. Without one, it names all existing
    // databases.
    setWindowTitle(firma_ ? QString::fromStdString("Arhiva - samo firma ID:" + std::to_string(firma_->id) + " - " +
                                                   firma_->naziv + " - " + std::to_string(firma_->godina))
                          : QString("Arhiva - sve postojeće baze podataka (sve firme)"));
    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("LOKACIJA ARHIVE:"));
    // The folder box starts at the catalogue's default archive folder.
    folder_ = new QLineEdit(QString::fromStdString(defaultArchiveFolder(catalogue_).string()));
    folderRow->addWidget(folder_, 1);
    auto* browse = new QPushButton("...");
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled folder dialog gives an empty string, which keeps the old text.
        const QString chosen = QFileDialog::getExistingDirectory(this, "LOKACIJA ARHIVE:", folder_->text());
        if (!chosen.isEmpty()) folder_->setText(chosen);
    });

    noviSistem_ = new QCheckBox("Novi sistem arhiviranja");
    noviSistem_->setChecked(true);
    layout->addWidget(noviSistem_);

    vrsta_ = new QGroupBox("Vrsta arhive");
    auto* vrstaLayout = new QVBoxLayout(vrsta_);
    sigurnosna_ = new QRadioButton("sigurnosna (samo gdje ima promjena)");
    sigurnosna_->setChecked(true);
    trajna_ = new QRadioButton("trajna");
    vrstaLayout->addWidget(sigurnosna_);
    vrstaLayout->addWidget(trajna_);
    zamjena_ = new QGroupBox("Zamijeni postojeću?");
    auto* zamjenaLayout = new QHBoxLayout(zamjena_);
    da_ = new QRadioButton("DA");
    ne_ = new QRadioButton("NE");
    ne_->setChecked(true);
    zamjenaLayout->addWidget(da_);
    zamjenaLayout->addWidget(ne_);
    auto* options = new QHBoxLayout;
    options->addWidget(vrsta_);
    options->addWidget(zamjena_);
    layout->addLayout(options);

    auto* explanation = new QLabel(
        "Sigurnosne arhive se uvijek prave iznova (nema zamjene), čuva se zadnjih 7, i ne prave se ako od zadnje arhive "
        "nije bilo promjena. Trajne arhive su zamišljene kao konačne, prave se kad više nisu planirane promjene, ali "
        "mogu poslužiti i da se sačuva stanje neke faze kao dodatna sigurnost.");
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    layout->addWidget(log_, 1);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton("Pokreni arhiviranje!");
    auto* close = new QPushButton("Izlaz/odustani");
    buttons->addWidget(run);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(noviSistem_, &QCheckBox::toggled, this, &TArhiva::updateOptions);
    connect(trajna_, &QRadioButton::toggled, this, &TArhiva::updateOptions);
    connect(run, &QPushButton::clicked, this, &TArhiva::pokreniArhiviranje);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Called once so the first view matches the initial ticks: safety is chosen, so NE is ticked
    // and the replace group is disabled.
    updateOptions();
    resize(640, 520);
}

void TArhiva::updateOptions() {
    // The kind and replace groups are shown only for the new system. Replacing is possible only
    // for permanent archives, and leaving permanent forces NE, so a disabled DA never reaches a
    // run.
    vrsta_->setVisible(noviSistem_->isChecked());
    zamjena_->setVisible(noviSistem_->isChecked());
    const bool permanent = trajna_->isChecked();
    if (!permanent) ne_->setChecked(true);
    zamjena_->setEnabled(permanent);
}

void TArhiva::append(const std::string& line) {
    log_->appendPlainText(QString::fromStdString(line));
    // Lets the window repaint during a long run, so each line shows as it arrives.
    QApplication::processEvents();
}

void TArhiva::pokreniArhiviranje() {
    const std::filesystem::path folder = folder_->text().trimmed().toStdString();
    // The folder is saved before the run, with its backslashes doubled, whether or not the run
    // succeeds.
    catalogue_.uGlobPar("dirArhive", doubledBackslashes(folder.string()));
    const auto log = [this](const std::string& line) { append(line); };
    ArchiveResult result;
    if (noviSistem_->isChecked()) {
        ArchiveRequest request;
        // Without a company the request's company stays unset, as the all-companies window needs.
        if (firma_) request.company = std::pair{firma_->id, firma_->godina};
        request.kind = trajna_->isChecked() ? ArchiveKind::Permanent : ArchiveKind::Safety;
        // This is true only for a permanent archive with DA ticked. For a safety archive it is
        // false even if DA were ticked.
        request.replace = request.kind == ArchiveKind::Permanent && da_->isChecked();
        request.folder = folder;
        result = CatalogueArchiver(catalogue_, archive_).novaArhiva(request, log);
    } else {
        // The batch method gets only the company, the folder and the log, and neither the kind nor
        // the replace choice.
        result = runBatchArchive(catalogue_, firma_, folder, log);
    }
    // Only the first of the result's errors is shown in the message.
    if (!result.ok())
        catalogue_.prompt().message("Arhiviranje nije u potpunosti uspjelo:\n" + result.errors.front());
}

}  // namespace tarvo::lifecycle
