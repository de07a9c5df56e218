/*
 * Dialog that lets the user pick a structure-change script and run it against the databases that
 * structureTargets selects for the company, in one of two modes. The constructor builds the file
 * row and two read-only logs, and leaves both run buttons disabled. odaberiFajl stores the path
 * and enables the buttons, so a run can start only after a file has been chosen, either through
 * the file dialog or by a direct call. izvrsiPromjene collects the targets, applies the script
 * through the catalogue's connector, and sorts the returned lines into the success and failure
 * logs, with the wait cursor shown meanwhile.
 */
#include "lifecycle/gui/tfmodstrukt.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/gui/file_choice_row.h"

namespace tarvo::lifecycle {

namespace {

// Adds a caption with a read-only log under it; stretch factor 1 makes the two logs share the
// spare height.
QPlainTextEdit* logBox(QVBoxLayout* layout, const char* caption) {
    layout->addWidget(new QLabel(caption));
    auto* box = new QPlainTextEdit;
    box->setReadOnly(true);
    layout->addWidget(box, 1);
    return box;
}

// Appends each string as its own line; an empty vector adds nothing.
void append(QPlainTextEdit* box, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) box->appendPlainText(QString::fromStdString(line));
}

}  // namespace

TFModStrukt::TFModStrukt(TDM_firma& catalogue, TFirma firma, SharedDatabases shared, ArchiveDatabases archive,
                         QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), firma_(std::move(firma)), shared_(std::move(shared)),
      archive_(std::move(archive)) {
    setObjectName("FModStrukt");
    setWindowTitle("Modifikacije struktura odabrane firme");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    const FileChoiceRow choice = addFileChoiceRow(layout, "Lociraj datoteku sa sadržajem promjena struktura koje treba izvršiti:");
    odabrano_ = choice.odabrano;
    auto* trazi = choice.trazi;
    uspjesni_ = logBox(layout, "Uspješni upiti:");
    neuspjesni_ = logBox(layout, "Neuspješni upiti:");
    auto* buttons = new QHBoxLayout;
    izvrsi_ = new QPushButton("IZVRŠI PROMJENE");
    promijeniV2_ = new QPushButton("PROMIJENI V.2");
    auto* cancel = new QPushButton("ODUSTANI");
    // Turning off auto-default keeps Enter from firing whichever button has focus in this modal
    // dialog.
    for (auto* button : {izvrsi_, promijeniV2_, cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Both run buttons stay disabled until odaberiFajl stores a file.
    izvrsi_->setEnabled(false);
    promijeniV2_->setEnabled(false);
    layout->addLayout(buttons);

    connect(trazi, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "...traži...", QString(),
                                                          "SQL fajlovi-modifikacije struktura (ms_*.sql) (ms_*.sql)");
        // A cancelled file dialog returns an empty string, which leaves the previous choice
        // untouched.
        if (!file.isEmpty()) odaberiFajl(file.toStdString());
    });
    // Both buttons call the same routine and differ only in the mode they pass.
    connect(izvrsi_, &QPushButton::clicked, this, [this] { izvrsiPromjene(StructureMode::ByStatement); });
    connect(promijeniV2_, &QPushButton::clicked, this, [this] { izvrsiPromjene(StructureMode::WholeScript); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 520);
}

void TFModStrukt::odaberiFajl(const std::filesystem::path& file) {
    file_ = file;
    odabrano_->setText(QString::fromStdString(file.string()));
    izvrsi_->setEnabled(true);
    promijeniV2_->setEnabled(true);
}

void TFModStrukt::izvrsiPromjene(StructureMode mode) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const std::vector<StructureTarget> targets =
            structureTargets(catalogue_.MyConnection1(), catalogue_.names(), firma_, mode, shared_, archive_);
        const StructureLog log = applyStructureChange(targets, file_, mode, catalogueConnector(catalogue_));
        append(uspjesni_, log.ok);
        // Skipped statements go to the success log with the "Preskočeno: " prefix, not to the
        // failures.
        for (const std::string& skipped : log.skipped) uspjesni_->appendPlainText(QString::fromStdString("Preskočeno: " + skipped));
        append(neuspjesni_, log.failed);
    } catch (const std::exception& error) {
        neuspjesni_->appendPlainText(QString::fromStdString(error.what()));
    }
    // This sits outside the try, so the cursor is restored after a normal run and after a caught
    // exception.
    QApplication::restoreOverrideCursor();
}

}  // namespace tarvo::lifecycle
