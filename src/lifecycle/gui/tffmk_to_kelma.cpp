/*
 * Builds the FMK import dialog, seeded from a default-constructed FmkImportOptions and the default
 * locations. options() reads the widgets back into an FmkImportOptions. izvrsiPrenos() passes
 * those options to fmkimport::importFromFmk together with three callbacks, for log lines, progress
 * values and yes/no questions, and then reports the result. enableCompanyChoice() keeps the
 * company-count, single-company and shared-target spin boxes enabled or disabled to match the two
 * checkboxes. postaviZaFirmu() presets a one-company import and locks those checkboxes.
 */
#include "lifecycle/gui/tffmk_to_kelma.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "util/paths.h"
#include "util/user_prompt.h"

namespace tarvo::lifecycle {

namespace {

constexpr const char* kUpozorenje =
    "OPREZ! Lokacija kopije FMK će biti zamijenjena podacima sa lokacije originala FMK ako prvo kopirate sa "
    "originalne lokacije.";
constexpr const char* kUputstvo =
    "Navedite osnovni folder FMK (npr. ~/SIGMA), folder kopije, broj firmi, da li su šifrarnici odvojeni po "
    "firmama (SIF1 ... SIFn) ili zajednički (SIF), module, tekuću godinu i da li se prenosi i prethodna godina.";

// The range is set before the value, so a default outside [minimum, maximum] is clamped into it.
QSpinBox* spin(int minimum, int maximum, int value) {
    auto* box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QCheckBox* check(const char* caption, bool checked) {
    auto* box = new QCheckBox(caption);
    box->setChecked(checked);
    return box;
}

// The text is trimmed and mapped through mapStoredPath before it is used as a filesystem path.
std::filesystem::path location(const QLineEdit* edit) { return mapStoredPath(edit->text().trimmed().toStdString()); }

}  // namespace

TFFMKtoKELMA::TFFMKtoKELMA(TDM_firma& catalogue, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), prompt_(prompt) {
    setObjectName("FFMKtoKELMA");
    setWindowTitle("Prenos podataka iz FMK u KELMA");
    setModal(true);
    const fmkimport::FmkImportOptions defaults;
    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel(kUputstvo);
    instruction->setWordWrap(true);
    layout->addWidget(instruction);

    auto* form = new QFormLayout;
    original_ = new QLineEdit(QString::fromStdString(fmkimport::defaultOriginalLocation().string()));
    copy_ = new QLineEdit(QString::fromStdString(fmkimport::defaultCopyLocation().string()));
    form->addRow("Lokacija originala FMK", original_);
    form->addRow("Lokacija kopije FMK", copy_);
    refresh_ = check("prvo kopiraj sa originalne lokacije (preporučuje se, radi indeksa u FMK)", defaults.refreshCopy);
    form->addRow(refresh_);
    auto* warning = new QLabel(kUpozorenje);
    warning->setWordWrap(true);
    warning->setStyleSheet("color: red");
    form->addRow(warning);
    // The default count is the size of the default company list, kept within 1..100 by spin().
    count_ = spin(1, 100, static_cast<int>(defaults.companies.size()));
    form->addRow("Broj firmi iz FMK", count_);
    single_ = check("ili prenesi samo 1 firmu:", false);
    source_ = spin(1, 100, 1);
    target_ = spin(1, 99999, 1);
    auto* pair = new QHBoxLayout;
    pair->addWidget(single_);
    pair->addWidget(new QLabel("ID firme-FMK:"));
    pair->addWidget(source_);
    pair->addWidget(new QLabel("ID firme-KELMA:"));
    pair->addWidget(target_);
    form->addRow(pair);
    separate_ = check("Šifrarnici su odvojeni", defaults.separateCodeTables);
    form->addRow(separate_);
    sharedTarget_ = spin(1, 99999, defaults.sharedCodeTarget);
    form->addRow("ako nisu odvojeni prenos izvršiti u firmu br.", sharedTarget_);
    auto* modules = new QGroupBox("MODULI");
    auto* moduleRow = new QHBoxLayout(modules);
    fin_ = check("FIN (finansijsko)", defaults.fin);
    kalk_ = check("KALK (materijalno)", defaults.kalk);
    fakt_ = check("FAKT (fakturisanje)", defaults.fakt);
    for (QCheckBox* box : {fin_, kalk_, fakt_}) moduleRow->addWidget(box);
    form->addRow(modules);
    // The year accepts 2011 to 2100; a default outside that range is clamped to the nearer end.
    year_ = spin(2011, 2100, defaults.currentYear);
    form->addRow("Tekuća godina u FMK", year_);
    previous_ = check("Prenijeti i prethodnu godinu", defaults.previousYear);
    form->addRow(previous_);
    repeat_ = check("Ponovljeni prenos (brisati sadržaj tabela u KELMA-u prije prenošenja)", defaults.repeat);
    form->addRow(repeat_);
    codePage_ = new QComboBox;
    // Captions come from kKodneStrane. options() maps the selected caption back with
    // kodnaStranaOf().
    for (const char* caption : fmkimport::kKodneStrane) codePage_->addItem(caption);
    form->addRow("KODNA STRANA U FMK", codePage_);
    openPrevious_ = check("Otvoriti prethodnu godinu u KELMA ako ne postoji?", true);
    form->addRow(openPrevious_);
    layout->addLayout(form);

    progress_ = new QProgressBar;
    progress_->setRange(0, fmkimport::kProgressMax);
    progress_->setValue(0);
    // The progress bar stays hidden until the first transfer starts.
    progress_->setVisible(false);
    layout->addWidget(progress_);
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    layout->addWidget(log_, 1);

    auto* buttons = new QHBoxLayout;
    izvrsi_ = new QPushButton("IZVRŠI PRENOS");
    auto* pelko = new QPushButton("Pelko->KELMA");
    auto* cancel = new QPushButton("ODUSTANI");
    for (QPushButton* button : {izvrsi_, pelko, cancel}) {
        // With auto-default off, Enter in a field does not start the transfer.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(izvrsi_, &QPushButton::clicked, this, &TFFMKtoKELMA::izvrsiPrenos);
    connect(pelko, &QPushButton::clicked, this, [this] { prompt_.message(fmkimport::kPelkoNijeMoguc); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(single_, &QCheckBox::toggled, this, &TFFMKtoKELMA::enableCompanyChoice);
    connect(separate_, &QCheckBox::toggled, this, &TFFMKtoKELMA::enableCompanyChoice);
    // This is called once so the enabled states match the initial checkboxes before any toggle
    // happens.
    enableCompanyChoice();
}

void TFFMKtoKELMA::enableCompanyChoice() {
    // Once postaviZaFirmu() has disabled single_, count_ and target_ stay disabled; source_
    // follows only the check. After postaviZaFirmu() this gives: count off, source on, target off,
    // shared target off.
    count_->setEnabled(!single_->isChecked() && single_->isEnabled());
    source_->setEnabled(single_->isChecked());
    target_->setEnabled(single_->isChecked() && single_->isEnabled());
    sharedTarget_->setEnabled(!separate_->isChecked() && separate_->isEnabled());
}

void TFFMKtoKELMA::postaviZaFirmu(int firma, int godina) {
    single_->setChecked(true);
    single_->setEnabled(false);
    target_->setValue(firma);
    // source_ has a maximum of 100, so a larger KELMA id gets FMK id 100. For example, firma 250
    // gives FMK 100 and KELMA 250.
    source_->setValue(std::min(firma, source_->maximum()));
    separate_->setChecked(true);
    separate_->setEnabled(false);
    year_->setValue(godina);
    previous_->setChecked(false);
    openPrevious_->setChecked(false);
    repeat_->setChecked(true);
    // The copy location goes back to its default, so the refreshed copy is made there.
    copy_->setText(QString::fromStdString(fmkimport::defaultCopyLocation().string()));
    refresh_->setChecked(true);
    enableCompanyChoice();
}

fmkimport::FmkImportOptions TFFMKtoKELMA::options() const {
    fmkimport::FmkImportOptions options;
    options.original = location(original_);
    options.copy = location(copy_);
    options.refreshCopy = refresh_->isChecked();
    // Single mode gives exactly one pair of (FMK id, KELMA id). Otherwise firstCompanies() builds
    // the list from the count.
    options.companies = single_->isChecked() ? std::vector<fmkimport::FmkCompany>{{source_->value(), target_->value()}}
                                             : fmkimport::firstCompanies(count_->value());
    options.separateCodeTables = separate_->isChecked();
    // This is read even when separate_ is checked; disabling the spin box does not clear its
    // value.
    options.sharedCodeTarget = sharedTarget_->value();
    options.fin = fin_->isChecked();
    options.kalk = kalk_->isChecked();
    options.fakt = fakt_->isChecked();
    options.currentYear = year_->value();
    options.previousYear = previous_->isChecked();
    options.repeat = repeat_->isChecked();
    // A caption that kodnaStranaOf() does not recognise falls back to Mix437i852.
    options.kodnaStrana = fmkimport::kodnaStranaOf(codePage_->currentText().toStdString())
                              .value_or(fmkimport::FmkKodnaStrana::Mix437i852);
    return options;
}

void TFFMKtoKELMA::izvrsiPrenos() {
    progress_->setVisible(true);
    progress_->setValue(0);
    // The button is disabled for the run, so the import cannot be started a second time while it
    // runs.
    izvrsi_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const fmkimport::FmkImportResult result = fmkimport::importFromFmk(
        catalogue_, options(),
        {[this](const std::string& line) {
             log_->appendPlainText(QString::fromStdString(line));
             // Events are processed without user input, so the log and progress bar repaint during
             // the blocking import while clicks and keys wait.
             QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
         },
         [this](int value) { progress_->setValue(value); },
         [this](const std::string& question) {
             // The wait cursor is lifted while the question is shown and then set again. This
             // keeps the override stack balanced for the final restore.
             QApplication::restoreOverrideCursor();
             const bool yes = prompt_.ask(question);
             QApplication::setOverrideCursor(Qt::WaitCursor);
             return yes;
         }});
    QApplication::restoreOverrideCursor();
    izvrsi_->setEnabled(true);
    // Success gets the completion message. A completed run with skipped files gets that message
    // plus a note. An incomplete run gets the failure message, unless it was cancelled, in which
    // case nothing is shown.
    if (result.ok()) prompt_.message(fmkimport::kPrenosZavrsen);
    else if (result.completed)
        prompt_.message(std::string(fmkimport::kPrenosZavrsen) + "\nNeke datoteke nisu preuzete: vidi ispis.");
    else if (!result.cancelled)
        prompt_.message(fmkimport::kPrenosNijeIzvrsen);
}

}  // namespace tarvo::lifecycle
