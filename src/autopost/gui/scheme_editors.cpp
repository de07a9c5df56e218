/*
 * Builds the windows for views, schemes and scheme lines on TFormAzTab. Each window hands its
 * editor object to the base, binds input fields to columns by name, and adds grid menu commands
 * that delegate to that editor. The scheme window opens the lines window for its current scheme
 * modally. The lines window shows a picker overlay to copy lines from another scheme: it disables
 * the grid and inputs while the picker is shown and restores their earlier state when it closes.
 */
#include "autopost/gui/scheme_editors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/company_year/tdatamodule1.h"
#include "data/db/dataset.h"
#include "journal/gui/lookup_combo.h"
#include "ui/copy_progress_panel.h"

namespace tarvo::autopost {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// A lookup list bound to a key column of the record.
void addLookup(journal::RecordInputs& inputs, QFormLayout* form, const std::string& field, const QString& label,
               const db::Dataset& table) {
    // The combo lists `table` by its `id` and `opis` columns.
    auto* combo = new journal::LookupCombo(table, "id", "opis");
    // The reader returns the chosen key, or an empty string when nothing is chosen. The writer
    // shows the record's key wrapped in a db::Value.
    inputs.addCustom(form, field, label, combo, [combo] { return combo->chosenKey().value_or(""); },
                     [combo](const std::string& key) { combo->showKey(db::Value(key)); });
}

}  // namespace

TFormAzFPogIDok::TFormAzFPogIDok(SchemeBooks books, UserPrompt& prompt, QWidget* parent)
    : TFormAzTab(std::make_unique<ViewEditor>(books, prompt), parent) {
    setWindowTitle(QString::fromUtf8(ViewEditor::kCaption));
    QFormLayout* group = addInputGroup(QString::fromUtf8("Podaci o pogledu"));
    inputs().addLine(group, editor(), "id", "id");
    inputs().addLine(group, editor(), "opis", "opis");
    // The `upit` field is multi-line text, so it gets a plain-text editor with a minimum height
    // instead of a line edit.
    auto* upit = new QPlainTextEdit;
    upit->setMinimumHeight(120);
    inputs().addCustom(group, "upit", "upit", upit, [upit] { return upit->toPlainText().toStdString(); },
                       [upit](const std::string& text) { upit->setPlainText(q(text)); });
    addLookup(inputs(), group, "vnalid", "vnalid", books.data.MyTable_vrstanal());
    inputs().addLine(group, editor(), "atributvrste", QString::fromUtf8("atribut vrste dokumenta"));
    inputs().addLine(group, editor(), "koloneZaPregled", "koloneZaPregled");
    // The menu command runs on the current record through the editor's own copy routine.
    gridMenu()->addAction(QString::fromUtf8("kopiranje pogleda u druge firme"), this, &TFormAzFPogIDok::kopirajUDrugeFirme);
}

void TFormAzFPogIDok::kopirajUDrugeFirme() {
    // The progress panel lives only for the length of the copy. The cast relies on editor()
    // holding the ViewEditor this window's constructor passed to the base.
    ui::CopyProgressPanel panel(this);
    static_cast<ViewEditor&>(editor()).kopirajUDrugeFirme(panel.progress());
}

TFormAzSFKIDok::TFormAzSFKIDok(SchemeBooks books, UserPrompt& prompt, std::optional<long long> viewId, QWidget* parent)
    : TFormAzTab(std::make_unique<SchemeEditor>(books, prompt, viewId), parent), books_(books), prompt_(prompt) {
    setWindowTitle(QString::fromUtf8(SchemeEditor::kCaption));
    QFormLayout* group = addInputGroup(QString::fromUtf8("Podaci o šemi"));
    inputs().addLine(group, editor(), "id", "id", {}, true);
    inputs().addLine(group, editor(), "opis", "opis");
    addLookup(inputs(), group, "fpogidok_id", "fpogidok_id", books.data.MyTable_fpogidok());
    inputs().addLine(group, editor(), "uslov", "uslov");
    // `aktivna` takes only "da" or "ne".
    inputs().addChoice(group, "aktivna", "aktivna", {{"da", "da"}, {"ne", "ne"}});
    gridMenu()->addAction(QString::fromUtf8("Detalji šeme"), this, &TFormAzSFKIDok::detaljiSeme);
    gridMenu()->addAction(QString::fromUtf8("kopiranje šeme u druge firme"), this, &TFormAzSFKIDok::kopirajKaoNovu);
    gridMenu()->addAction(QString::fromUtf8("kopiraj i pri tome zamijeni postojeću šemu i detalje"), this,
                          &TFormAzSFKIDok::kopirajIZamijeni);
}

SchemeEditor& TFormAzSFKIDok::schemes() { return static_cast<SchemeEditor&>(editor()); }

// Nothing happens without a current scheme. The lines window is a local object shown with exec, so
// this window waits until it closes.
void TFormAzSFKIDok::detaljiSeme() {
    const std::optional<long long> scheme = schemes().currentScheme();
    if (!scheme) return;
    TFormAzDSFKIDok lines(books_, prompt_, *scheme, this);
    lines.exec();
}

void TFormAzSFKIDok::kopirajKaoNovu() {
    ui::CopyProgressPanel panel(this);
    schemes().kopirajKaoNovu(panel.progress());
}

void TFormAzSFKIDok::kopirajIZamijeni() {
    ui::CopyProgressPanel panel(this);
    schemes().kopirajIZamijeni(panel.progress());
}

TFormAzDSFKIDok::TFormAzDSFKIDok(SchemeBooks books, UserPrompt& prompt, long long schemeId, QWidget* parent)
    : TFormAzTab(std::make_unique<SchemeLineEditor>(books, prompt, schemeId), parent) {
    setWindowTitle(QString::fromUtf8(SchemeLineEditor::kCaption));
    // The lists of offered values are copied once. The pointers in `rules` point into this local
    // copy and are used only inside the constructor.
    const RuleChoices choices = lines().choices();
    QFormLayout* group = addInputGroup(QString::fromUtf8("Pravila stavke"));
    inputs().addLine(group, editor(), "id", "id", {}, true);
    inputs().addLine(group, editor(), "sfkidok_id", "sfkidok_id", {}, true);
    // Field names in `rules` and captions in `labels` are matched by index; both hold seven
    // entries. `aduguje` and `apotrazuje` offer the same amount list.
    const std::vector<std::pair<const char*, const std::vector<std::string>*>> rules{
        {"adatum", &choices.date},        {"adokument", &choices.document}, {"aopis", &choices.description},
        {"akontoid", &choices.account},   {"apartnerid", &choices.partner}, {"aduguje", &choices.amount},
        {"apotrazuje", &choices.amount}};
    const std::vector<QString> labels{QString::fromUtf8("atr.datuma"), QString::fromUtf8("atr.dokum."), "opis", "konto",
                                      "partner", "duguje", QString::fromUtf8("potražuje")};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        auto* combo = new QComboBox;
        // Editable, so a rule can be typed beyond the offered values, up to 20 characters.
        combo->setEditable(true);
        for (const std::string& item : *rules[i].second) combo->addItem(q(item));
        combo->lineEdit()->setMaxLength(20);
        // The value read is the typed text. Writing sets the edit text, so a stored value missing
        // from the list still shows.
        inputs().addCustom(group, rules[i].first, labels[i], combo, [combo] { return combo->currentText().toStdString(); },
                           [combo](const std::string& text) { combo->setEditText(q(text)); });
    }
    inputs().addLine(group, editor(), "redoslijed", "redoslijed");
    gridMenu()->addAction(QString::fromUtf8("kopiraj detalje iz druge šeme"), this, &TFormAzDSFKIDok::kopirajDetalje);

    // The picker is a hidden child widget laid over the window, not a separate dialog;
    // kopirajDetalje shows it.
    picker_ = new QWidget(this);
    picker_->setObjectName("pickerSeme");
    auto* pickerLayout = new QVBoxLayout(picker_);
    pickerList_ = new QListWidget(picker_);
    pickerLayout->addWidget(pickerList_);
    auto* pickerButtons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", picker_);
    auto* cancel = new QPushButton("ODUSTANI", picker_);
    pickerButtons->addWidget(ok);
    pickerButtons->addWidget(cancel);
    pickerLayout->addLayout(pickerButtons);
    connect(ok, &QPushButton::clicked, this, &TFormAzDSFKIDok::pickerOk);
    connect(cancel, &QPushButton::clicked, this, &TFormAzDSFKIDok::pickerCancel);
    picker_->hide();
}

SchemeLineEditor& TFormAzDSFKIDok::lines() { return static_cast<SchemeLineEditor&>(editor()); }

QComboBox* TFormAzDSFKIDok::ruleList(const std::string& field) const { return qobject_cast<QComboBox*>(inputFor(field)); }

void TFormAzDSFKIDok::kopirajDetalje() {
    // Refused while a record is being edited. The enabled states are saved before disabling so
    // closePicker can put back exactly what was there.
    if (editor().editing()) return;
    gridWasEnabled_ = grid()->isEnabled();
    inputWasEnabled_ = inputPanel()->isEnabled();
    grid()->setEnabled(false);
    inputPanel()->setEnabled(false);
    pickerList_->clear();
    // Each scheme is listed as "id  opis", with the id kept in the item's UserRole for pickerOk.
    for (const auto& [id, opis] : lines().schemes()) {
        auto* item = new QListWidgetItem(QString::number(id) + "  " + q(opis), pickerList_);
        item->setData(Qt::UserRole, id);
    }
    // Centres the picker over two thirds of the window: a 900×600 window gives the picker at (150,
    // 100) with size 600×400.
    picker_->setGeometry(width() / 6, height() / 6, width() * 2 / 3, height() * 2 / 3);
    picker_->show();
    picker_->raise();
}

void TFormAzDSFKIDok::pickerOk() {
    std::optional<long long> source;
    // With no item selected, an empty source is passed on to kopirajDetalje.
    if (QListWidgetItem* item = pickerList_->currentItem()) source = item->data(Qt::UserRole).toLongLong();
    lines().kopirajDetalje(source);
    closePicker();
}

void TFormAzDSFKIDok::pickerCancel() { closePicker(); }

void TFormAzDSFKIDok::closePicker() {
    picker_->hide();
    grid()->setEnabled(gridWasEnabled_);
    inputPanel()->setEnabled(inputWasEnabled_);
    // The lines may have changed: the window shows them again.
    reloadGrid();
}

// Both open a local window modally; SchemeBooks is built from the data module, the company and the
// catalogue names.
void openViewEditor(TDataModule1& data, UserPrompt& prompt, const TFirma& firma, const CatalogueNames& names,
                    QWidget* parent) {
    TFormAzFPogIDok window({data, firma, names}, prompt, parent);
    window.exec();
}

void openSchemeEditor(TDataModule1& data, UserPrompt& prompt, const TFirma& firma, const CatalogueNames& names,
                      QWidget* parent, std::optional<long long> viewId) {
    TFormAzSFKIDok window({data, firma, names}, prompt, viewId, parent);
    window.exec();
}

}  // namespace tarvo::autopost
