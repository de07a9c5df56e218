/*
 * Defines three dialogs. TFDearh lets the user pick an SQL dump; batchDumpRole recognises which
 * database role the file belongs to, and the start button is enabled only for a recognised file.
 * pokreniDearhiviranje then restores the file into the company's database for that role and logs
 * the outcome. TFLozinka is a password prompt whose OK button is enabled only when the typed text
 * matches a fixed value. TSetMySQL edits the archive batch command kept in the global parameter
 * komandaArhive; the value is stored with doubled backslashes and shown with single ones.
 */
#include "lifecycle/gui/tfdearh.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/archive/archive_restore.h"
#include "lifecycle/archive/catalogue_archive.h"
#include "lifecycle/gui/file_choice_row.h"

namespace tarvo::lifecycle {

// The company is taken by value and moved in, so this dialog works on its own copy of it.
TFDearh::TFDearh(TDM_firma& catalogue, TFirma firma, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), firma_(std::move(firma)) {
    setWindowTitle("Dearhiviranje (raspakivanje arhive)");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(
        "UPOZORENJE: TABELE IZ ARHIVE ZAMIJENIĆE ISTOIMENE TABELE BAZE PODATAKA U KOJU SE ARHIVA RASPAKUJE!");
    warning->setWordWrap(true);
    warning->setStyleSheet("color: red; font-weight: bold;");
    layout->addWidget(warning);
    const FileChoiceRow choice = addFileChoiceRow(layout, "Lociraj datoteku sa arhivom koju treba raspakovati:");
    odabrano_ = choice.odabrano;
    auto* trazi = choice.trazi;
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    pokreni_ = new QPushButton("Pokreni dearhiviranje!");
    // The button stays disabled until odaberiFajl() recognises the module of the chosen file.
    pokreni_->setEnabled(false);
    auto* close = new QPushButton("Izlaz/odustani");
    buttons->addWidget(pokreni_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(trazi, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, "...traži...", QString::fromStdString(defaultArchiveFolder(catalogue_).string()), "SQL fajlovi (*.sql)");
        // Cancelling the file dialog gives an empty string, so the earlier choice stays.
        if (!file.isEmpty()) odaberiFajl(file.toStdString());
    });
    connect(pokreni_, &QPushButton::clicked, this, &TFDearh::pokreniDearhiviranje);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 400);
}

void TFDearh::odaberiFajl(const std::filesystem::path& file) {
    // file_ and the shown path change even when the role is not recognised. The start button is
    // then disabled, so that file cannot be restored.
    file_ = file;
    odabrano_->setText(QString::fromStdString(file.string()));
    const auto role = batchDumpRole(file);
    if (!role) {
        catalogue_.prompt().message("Nije prepoznat modul u kojem je pravljena arhiva!!!");
        pokreni_->setEnabled(false);
        return;
    }
    pokreni_->setEnabled(true);
    // Each recognised choice appends another line; the log is never cleared.
    log_->appendPlainText(
        QString::fromStdString("Podaci će biti raspakovani u bazu podataka \"" + firma_.db(*role) + "\""));
}

void TFDearh::pokreniDearhiviranje() {
    // A dump of another database goes in only when the user, shown both names, asks for it.
    std::string namedTarget;
    // The role and the dumped database name are read again from file_ at start time rather than
    // kept from the choice.
    const auto role = batchDumpRole(file_);
    const std::optional<std::string> dumped = dumpedDatabase(file_);
    // namedTarget stays empty when the role is unknown, when the dump names no database, when the
    // names match, or when the user declines. dearhiviraj() receives the empty string in all of
    // these cases.
    if (role && dumped && *dumped != firma_.db(*role) &&
        catalogue_.prompt().ask("Arhiva je napravljena iz baze \"" + *dumped + "\". Da li je ipak raspakovati u bazu \"" +
                                firma_.db(*role) + "\"?"))
        namedTarget = firma_.db(*role);
    // The wait cursor covers the synchronous restore and is removed before the outcome is logged.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RestoreOutcome outcome = dearhiviraj(catalogue_, firma_, file_, namedTarget);
    QApplication::restoreOverrideCursor();
    log_->appendPlainText(QString::fromStdString(outcome.message));
}

TFLozinka::TFLozinka(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Unesite lozinku");
    auto* layout = new QVBoxLayout(this);
    edit_ = new QLineEdit;
    edit_->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Odustani");
    ok_ = new QPushButton("OK");
    // OK stays disabled until the text check in the handler below passes.
    ok_->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    // The text is checked on every change.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == "vunikos") ok_->setEnabled(true);
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TSetMySQL::TSetMySQL(TDM_firma& catalogue, QWidget* parent) : QDialog(parent), catalogue_(catalogue) {
    setWindowTitle("Postavke MySQL-a");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Batch-fajl za arhiviranje............"));
    field_ = new QLineEdit;
    row->addWidget(field_, 1);
    auto* browse = new QPushButton("...");
    row->addWidget(browse);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* reset = new QPushButton("RESETUJ");
    auto* save = new QPushButton("OK, SNIMI");
    auto* cancel = new QPushButton("ODUSTANI");
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "Batch-fajl za arhiviranje", field_->text());
        if (!file.isEmpty()) field_->setText(file);
    });
    connect(reset, &QPushButton::clicked, this, &TSetMySQL::GetDefaultVr);
    connect(save, &QPushButton::clicked, this, &TSetMySQL::snimi);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The field is filled from the stored parameter at construction. RESETUJ calls the same
    // method, which discards unsaved edits.
    GetDefaultVr();
    resize(560, 100);
}

void TSetMySQL::GetDefaultVr() {
    // The stored command has doubled backslashes. Each doubled pair is shown as one backslash, so
    // the field shows an ordinary path.
    field_->setText(QString::fromStdString(undoubledBackslashes(catalogue_.izGlobPar("komandaArhive"))));
}

void TSetMySQL::snimi() {
    // This is the reverse of GetDefaultVr(): backslashes are doubled before storing, so a later
    // reset shows exactly what was saved.
    catalogue_.uGlobPar("komandaArhive", doubledBackslashes(field_->text().toStdString()));
    accept();
}

}  // namespace tarvo::lifecycle
