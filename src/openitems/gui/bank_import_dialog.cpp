/*
 * Builds a form for one company, identified by ex and fid. It collects a statement file, the
 * company's account, a bank name, a CSV statement number, a CSV column mapping and a suspense
 * konto, then passes them to bank::importStatementFile on the catalogue connection. The account
 * choices are read from racunfirma when the dialog is built. uvezi checks the fields, imports and
 * reports through the prompt, and the Uvezi button closes the dialog only when it returns true.
 */
#include "openitems/gui/bank_import_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "autopost/bank/statement_import.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "util/user_prompt.h"

namespace tarvo::openitems {
namespace {

// The text is trimmed, so a field holding only spaces counts as empty in uvezi.
std::string textOf(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

BankImportDialog::BankImportDialog(db::Connection& catalogue, std::string ex, int fid, UserPrompt& prompt,
                                   QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), ex_(std::move(ex)), fid_(fid), prompt_(prompt) {
    setObjectName("BankImportDialog");
    setWindowTitle(QString::fromUtf8("Uvoz izvoda banke"));
    auto* form = new QFormLayout(this);

    auto* fileRow = new QHBoxLayout;
    file_ = new QLineEdit(this);
    fileRow->addWidget(file_, 1);
    auto* browse = new QPushButton("...", this);
    connect(browse, &QPushButton::clicked, this, &BankImportDialog::chooseFile);
    fileRow->addWidget(browse);
    form->addRow(QString::fromUtf8("Datoteka izvoda (camt.053 ili CSV)"), fileRow);

    account_ = new QComboBox(this);
    account_->setEditable(true);
    try {
        // Any DbError while building or running this query just leaves the combo without items.
        const db::ResultSet accounts = catalogue_.query("select racun from " + requireDatabaseName(ex_) +
                                                        ".racunfirma where fid=" + std::to_string(fid_) + " order by id");
        for (const db::Row& row : accounts.rows()) account_->addItem(QString::fromStdString(row[0].asString()));
    } catch (const db::DbError&) {
        // No account known yet: the user types it.
    }
    form->addRow(QString::fromUtf8("Račun firme"), account_);
    bank_ = new QLineEdit(this);
    bank_->setMaxLength(30);
    form->addRow(QString::fromUtf8("Banka (za račun koji još nije evidentiran)"), bank_);
    number_ = new QLineEdit(this);
    form->addRow(QString::fromUtf8("Broj izvoda (CSV)"), number_);
    columns_ = new QLineEdit(this);
    // The placeholder only shows the expected name=column form; whatever the field holds, empty
    // included, goes to CsvMapping::parse.
    columns_->setPlaceholderText("datum=Datum,duguje=Uplata,potrazuje=Isplata,naziv=Naziv,racun=Račun,opis=Opis");
    form->addRow(QString::fromUtf8("Kolone (CSV)"), columns_);
    // Prefilled with the default suspense konto of a fresh ImportTarget, the same type uvezi
    // fills.
    suspense_ = new QLineEdit(QString::fromStdString(bank::ImportTarget{}.suspenseKonto), this);
    form->addRow(QString::fromUtf8("Konto za nepoznate nalogodavce"), suspense_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("Uvezi"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // accept runs only on success, so after a refusal or failure the dialog stays open with
        // its fields for correction.
        if (uvezi()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The width is fixed at 640 and the height comes from the layout.
    resize(640, sizeHint().height());
}

void BankImportDialog::chooseFile() {
    const QString chosen = QFileDialog::getOpenFileName(this, QString::fromUtf8("Izvod banke"), file_->text(),
                                                        QString::fromUtf8("Izvodi banke (*.xml *.csv *.txt);;Sve datoteke (*)"));
    // A cancelled file dialog returns an empty string and leaves the field as it was.
    if (!chosen.isEmpty()) file_->setText(chosen);
}

bool BankImportDialog::uvezi() {
    bank::ImportTarget target;
    target.ex = ex_;
    target.fid = fid_;
    // The combo is editable, so currentText is either what was typed or what was picked.
    target.racun = account_->currentText().trimmed().toStdString();
    target.banka = textOf(bank_);
    target.suspenseKonto = textOf(suspense_);
    // These checks come before any import, so a missing file, account or suspense konto writes
    // nothing.
    if (textOf(file_).empty()) {
        prompt_.message("Izaberite datoteku izvoda.");
        return false;
    }
    if (target.racun.empty() || target.suspenseKonto.empty()) {
        prompt_.message("Upišite račun firme i konto za nepoznate nalogodavce.");
        return false;
    }
    try {
        bank::CsvStatementOptions csv;
        csv.broj = textOf(number_);
        // Parsed inside the try, so an exception of one of the caught kinds thrown here is
        // reported like a failed import.
        csv.mapping = bank::CsvMapping::parse(textOf(columns_));
        const bank::ImportReport report = bank::importStatementFile(catalogue_, target, textOf(file_), csv);
        // The report is shown, and true lets the button close the dialog.
        prompt_.message(report.message());
        return true;
    } catch (const bank::StatementFormatError& error) {
        // Format and database errors add that nothing was imported; an import error's own text is
        // shown alone.
        prompt_.message(std::string(error.what()) + "\nNišta nije uvezeno.");
    } catch (const bank::StatementImportError& error) {
        prompt_.message(error.what());
    } catch (const db::DbError& error) {
        prompt_.message(std::string(error.what()) + "\nNišta nije uvezeno.");
    }
    return false;
}

}  // namespace tarvo::openitems
