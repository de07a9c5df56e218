/*
 * Builds the fixed-asset window on the generic table form. It adds the register grid and inputs, a
 * panel with the current asset's changes, the calculation dates, and menus for depreciation,
 * revaluation, undoing them, year transfers, reports and lookups. Moving in the register grid,
 * resetting its model, or enabling or disabling the input panel all call refreshChanges, which
 * refilters the changes and sets what may be edited. Depreciation, undo and transfer operations
 * run only when no asset is being edited, and afterwards call reopenTables to reload the datasets,
 * grid position and inputs. Changes are edited in a modal dialog through a second editor,
 * changes_, on the changes dataset.
 */
#include "assets/gui/tformazosnovnasredstva.h"

#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "assets/asset_reports.h"
#include "assets/depreciation.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "journal/gui/code_table_editors.h"
#include "journal/gui/tfpretraga.h"
#include "journal/search.h"
#include "journal/tables/field_text.h"
#include "reporting/core/my_rep.h"
#include "ui/dataset_model.h"

namespace tarvo::assets {
namespace {

QDate qdate(Date date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

Date dateOf(const QDate& date) {
    return Date{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
                std::chrono::day(static_cast<unsigned>(date.day()))};
}

// The pickers show two-digit years and open a calendar popup.
QDateEdit* dateEdit(const char* name, Date date) {
    auto* edit = new QDateEdit(qdate(date));
    edit->setObjectName(name);
    edit->setDisplayFormat("dd.MM.yy");
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

// The base form takes the register editor, and changes_ works on the changes dataset of the same
// tables.
TFormAzOsnovnaSredstva::TFormAzOsnovnaSredstva(FixedAssetTables& tables, AssetWindowContext context, QWidget* parent)
    : TFormAzTab(std::make_unique<AssetEditor>(tables, context.prompt), parent),
      tables_(tables),
      context_(context),
      changes_(tables, context.prompt) {
    // Order matters: buildLookupMenus looks up inputs made by buildInputs, and refreshChanges
    // below needs the panel, model and buttons made by buildChanges.
    buildInputs();
    buildMenus();
    buildDates();
    buildChanges();
    buildLookupMenus();
    // Both a row change and a model reset refilter the changes to the new current asset.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshChanges(); });
    connect(grid()->model(), &QAbstractItemModel::modelReset, this, [this] { refreshChanges(); });
    // Editing starts and ends (by button or key) where the input panel is enabled or disabled.
    inputPanel()->installEventFilter(this);
    // Called once here so the panel and buttons start in the right state before any signal
    // arrives.
    refreshChanges();
    resize(1100, 780);
}

TFormAzOsnovnaSredstva::~TFormAzOsnovnaSredstva() = default;

void TFormAzOsnovnaSredstva::buildInputs() {
    QFormLayout* sredstvo = addInputGroup(QString::fromUtf8("Podaci o sredstvu"));
    inputs().addLine(sredstvo, editor(), "id", "inv.broj");
    inputs().addLine(sredstvo, editor(), "nomenklatBroj", "nomenkl.broj");
    inputs().addLine(sredstvo, editor(), "naziv", "naziv");
    inputs().addLine(sredstvo, editor(), "partnerid", "dobavljač");
    // The unlabelled line beside the supplier number shows the lookup nazivDobavljaca; account and
    // rate follow the same pattern below.
    inputs().addLine(sredstvo, editor(), "nazivDobavljaca", "", {}, true);
    inputs().addLine(sredstvo, editor(), "brojDokumenta", "broj dokumenta");
    inputs().addLine(sredstvo, editor(), "datumPrijema", "datum prijema");
    inputs().addLine(sredstvo, editor(), "datumPocetkaUpotrebe", QString::fromUtf8("početak upotrebe"));
    inputs().addLine(sredstvo, editor(), "vijekTrajanja", "vijek trajanja");
    inputs().addLine(sredstvo, editor(), "napomena", "napomena");

    QFormLayout* vrijednosti = addInputGroup(QString::fromUtf8("Vrijednosti i status"));
    inputs().addLine(vrijednosti, editor(), "kontoid", "konto");
    inputs().addLine(vrijednosti, editor(), "nazivKonta", "", {}, true);
    inputs().addLine(vrijednosti, editor(), "nabavnaVrijednost", "nabavna vrijednost");
    inputs().addLine(vrijednosti, editor(), "amstopa", "stopa amortizacije %");
    inputs().addLine(vrijednosti, editor(), "otpisanaVrijednost", "otpisana vrijednost");
    inputs().addLine(vrijednosti, editor(), "amortizacija", "amortizacija");
    inputs().addLine(vrijednosti, editor(), "revalId", "revalorizaciona stopa");
    inputs().addLine(vrijednosti, editor(), "revStOpis", "", {}, true);
    inputs().addLine(vrijednosti, editor(), "revalDug", "reval. nabavne vr.");
    inputs().addLine(vrijednosti, editor(), "revalPot", "reval. otpisane vr.");
    // The choice shows readable labels but stores the status constants that the rules and
    // depreciation compare against.
    inputs().addChoice(vrijednosti, "status", "status",
                       {{"u upotrebi", kStatusUUpotrebi},
                        {QString::fromUtf8("otuđeno"), kStatusOtudjeno},
                        {"rashodovano", kStatusRashodovano}});
    // Must be filled whenever the status is not in use, as refusalForAsset requires.
    inputs().addLine(vrijednosti, editor(), "datumZadnjePromjeneStatusa", "datum promjene statusa");
}

void TFormAzOsnovnaSredstva::buildMenus() {
    menuBar_ = new QMenuBar(this);
    QMenu* obracun = menuBar_->addMenu(QString::fromUtf8("Obračun"));
    obracun->addAction(QString::fromUtf8("Obračunaj amortizaciju"), this, &TFormAzOsnovnaSredstva::Amortizacija1Click);
    obracun->addAction(QString::fromUtf8("Obračunaj revalorizaciju"), this,
                       &TFormAzOsnovnaSredstva::Revalorizacija1Click);
    QMenu* ponistavanje = menuBar_->addMenu(QString::fromUtf8("Poništavanje obračuna"));
    ponistavanje->addAction(QString::fromUtf8("Poništi amortizaciju"), this,
                            &TFormAzOsnovnaSredstva::Ponitiamortizaciju1Click);
    ponistavanje->addAction(QString::fromUtf8("Poništi revalorizaciju"), this,
                            &TFormAzOsnovnaSredstva::Ponitirevalorizaciju1Click);
    ponistavanje->addAction(QString::fromUtf8("Poništi i amortizaciju i revalorizaciju"), this,
                            &TFormAzOsnovnaSredstva::Ponitiiamortizacijuirevalorizaciju1Click);
    QMenu* prenos = menuBar_->addMenu(QString::fromUtf8("Prenos…"));
    prenos->addAction(QString::fromUtf8("Prenos iz prethodne godine"), this,
                      &TFormAzOsnovnaSredstva::Prenosizprethodnegodine1Click);
    prenos->addAction(QString::fromUtf8("Prenos u novu godinu"), this, &TFormAzOsnovnaSredstva::Prenosunovugodinu1Click);
    QMenu* izvjestaji = menuBar_->addMenu(QString::fromUtf8("Izvještaji/obrasci"));
    izvjestaji->addAction(QString::fromUtf8("Popisna lista"), this, &TFormAzOsnovnaSredstva::popisnaLista);
    izvjestaji->addAction(QString::fromUtf8("Popisna lista sa ukupnom amortizacijom"), this,
                          &TFormAzOsnovnaSredstva::popisnaListaSaAmortizacijom);
    izvjestaji->addAction(QString::fromUtf8("Obračun amortizacije"), this,
                          &TFormAzOsnovnaSredstva::pregledObracunaAmortizacije);
    izvjestaji->addAction(QString::fromUtf8("Obrazac PLDI-1043"), this, &TFormAzOsnovnaSredstva::PLDI1043);
    menuBar_->addAction(QString::fromUtf8("Revalorizacione stope"), this,
                        &TFormAzOsnovnaSredstva::RevalorizacioneStope1Click);
    // Set as the menu bar of the form's layout rather than added as a row within it.
    layout()->setMenuBar(menuBar_);
}

void TFormAzOsnovnaSredstva::buildDates() {
    ParameterTable& parameters = tables_.data().parameters();
    const int godina = context_.company.godina;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8("datum obračuna: amortizacije")));
    // Both pickers start from the dates stored in the parameters for this company year; the
    // calculations write the date they used back there.
    amDatum_ = dateEdit("DateTimePicker1", datumObracuna(parameters, kParamAmDatum, godina));
    layout->addWidget(amDatum_);
    layout->addWidget(new QLabel(QString::fromUtf8("revalorizacije")));
    revDatum_ = dateEdit("DateTimePicker2", datumObracuna(parameters, kParamRevDatum, godina));
    layout->addWidget(revDatum_);
    layout->addStretch();
    auto* popisna = new QPushButton(QString::fromUtf8("Popisna lista"));
    popisna->setObjectName("BitBtnPopisna");
    connect(popisna, &QPushButton::clicked, this, &TFormAzOsnovnaSredstva::popisnaLista);
    auto* pldi = new QPushButton(QString::fromUtf8("PLDI-1043"));
    pldi->setObjectName("BitBtnPLDI");
    connect(pldi, &QPushButton::clicked, this, &TFormAzOsnovnaSredstva::PLDI1043);
    layout->addWidget(popisna);
    layout->addWidget(pldi);
    // Inserted at index 0, so the dates row sits above everything the base form laid out.
    static_cast<QVBoxLayout*>(this->layout())->insertWidget(0, row);
}

void TFormAzOsnovnaSredstva::buildChanges() {
    changesPanel_ = new QWidget;
    changesPanel_->setObjectName("PanelPromjene");
    auto* layout = new QVBoxLayout(changesPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QString::fromUtf8("PROMJENE NA SREDSTVU:")));
    bbDodaj_ = new QPushButton("DODAJ");
    bbDodaj_->setObjectName("BBdodaj");
    bbIspravi_ = new QPushButton("ISPRAVI");
    bbIspravi_->setObjectName("BBispravi");
    connect(bbDodaj_, &QPushButton::clicked, this, &TFormAzOsnovnaSredstva::BBdodajClick);
    connect(bbIspravi_, &QPushButton::clicked, this, &TFormAzOsnovnaSredstva::BBispraviClick);
    header->addWidget(bbDodaj_);
    header->addWidget(bbIspravi_);
    header->addStretch();
    layout->addLayout(header);

    changesGrid_ = new QTableView;
    changesGrid_->setObjectName("DBGrid2");
    // The changes grid shows the change editor's columns from the shared changes dataset,
    // read-only and selected by whole rows.
    changesModel_ = new ui::DatasetModel(tables_.os_promjena(), changes_.gridColumns(), tables::displayText, this);
    changesGrid_->setModel(changesModel_);
    changesGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    changesGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    changesGrid_->horizontalHeader()->setStretchLastSection(true);
    changesGrid_->setMaximumHeight(160);
    connect(changesGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // While a change is being edited the dataset cursor is not moved, so the record
                // under edit stays current.
                if (current.row() >= 0 && !changes_.editing())
                    tables_.os_promjena().moveTo(static_cast<size_t>(current.row()));
            });
    auto* menu = new QMenu(this);
    menu->addAction(QString::fromUtf8("briši promjenu"), this, &TFormAzOsnovnaSredstva::briipromjenu1Click);
    changesGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(changesGrid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(changesGrid_->viewport()->mapToGlobal(at)); });
    layout->addWidget(changesGrid_);
    auto* main = static_cast<QVBoxLayout*>(this->layout());
    // Inserted just before the last item of the main layout.
    main->insertWidget(main->count() - 1, changesPanel_);
}

void TFormAzOsnovnaSredstva::buildLookupMenus() {
    // Both lookup inputs get a context menu and the key filter below.
    for (const char* field : {"partnerid", "kontoid"}) {
        QWidget* edit = inputFor(field);
        const bool partner = std::string(field) == "partnerid";
        auto* menu = new QMenu(this);
        if (partner) {
            menu->addAction(QString::fromUtf8("traži partnera (Ctrl+F)"), this, [this] { traziPartnera({}); });
            menu->addAction(QString::fromUtf8("dodaj novog partnera"), this,
                            &TFormAzOsnovnaSredstva::dodajnovogpartnera1Click);
        } else {
            menu->addAction(QString::fromUtf8("traži konto (Ctrl+F)"), this, &TFormAzOsnovnaSredstva::traikonto1Click);
            menu->addAction(QString::fromUtf8("dodati novi konto"), this, &TFormAzOsnovnaSredstva::dodatinovikonto1Click);
        }
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [edit, menu](const QPoint& at) { menu->popup(edit->mapToGlobal(at)); });
        edit->installEventFilter(this);
    }
}

bool TFormAzOsnovnaSredstva::eventFilter(QObject* watched, QEvent* event) {
    // The panel is enabled and disabled as editing starts and ends, so the changes panel and
    // buttons are updated then.
    if (watched == inputPanel() && event->type() == QEvent::EnabledChange) refreshChanges();
    if (event->type() == QEvent::KeyPress && (watched == inputFor("partnerid") || watched == inputFor("kontoid"))) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool partner = watched == inputFor("partnerid");
        // Only Ctrl+F with no other modifier opens the search for this field, and the key is
        // consumed.
        if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
            if (partner) traziPartnera({});
            else traikonto1Click();
            return true;
        }
        // The supplier is typed by its number; a letter starts the search by name with that letter.
        const QString text = key->text();
        // For example, typing M in the supplier field opens the partner search with M already
        // entered; digits pass through as typed.
        if (partner && text.size() == 1 && text[0].isLetter()) {
            traziPartnera(text);
            return true;
        }
    }
    // All other events go to the base form's filter.
    return TFormAzTab::eventFilter(watched, event);
}

void TFormAzOsnovnaSredstva::refreshChanges() {
    // Read before refiltering. While a new asset is being inserted, the changes panel is hidden.
    const bool inserting = editor().inserting();
    tables_.filterPromjenaOS();
    changesModel_->reload();
    changesPanel_->setVisible(!inserting);
    const bool correcting = editor().editing() && !inserting;
    // The changes hang on the inventory number: it is set when the asset is added, never corrected.
    qobject_cast<QLineEdit*>(inputFor("id"))->setReadOnly(correcting);
    // Adding or correcting a change is possible only while an existing asset is under correction.
    bbDodaj_->setEnabled(correcting);
    bbIspravi_->setEnabled(correcting);
}

void TFormAzOsnovnaSredstva::reopenTables() {
    try {
        // An open failure is shown, but the grid is still reloaded from whatever state the
        // datasets are in.
        tables_.otvori();
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
    static_cast<ui::DatasetModel*>(grid()->model())->reload();
    const db::Dataset& assets = tables_.osnovnosredstvo();
    // The grid selection follows the dataset cursor unless the cursor is past the end.
    if (assets.isOpen() && !assets.eof())
        grid()->setCurrentIndex(grid()->model()->index(static_cast<int>(assets.position()), 0));
    // The inputs reload from the editor before the changes panel refreshes.
    inputs().load(editor());
    refreshChanges();
}

Date TFormAzOsnovnaSredstva::amDatum() const { return dateOf(amDatum_->date()); }

void TFormAzOsnovnaSredstva::Amortizacija1Click() {
    // Nothing happens while a record is edited or when the user declines. The date is written to
    // the parameters only after the calculation succeeded.
    if (editor().editing() || !context_.prompt.ask(kPitanjeAmortizacija)) return;
    try {
        tables_.registar().obracunajAmortizaciju(amDatum());
        upisiDatumObracuna(tables_.data().parameters(), kParamAmDatum, amDatum());
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
    // The tables reopen even after an error, so the grid shows what the database now holds.
    reopenTables();
}

void TFormAzOsnovnaSredstva::Revalorizacija1Click() {
    if (editor().editing() || !context_.prompt.ask(kPitanjeRevalorizacija)) return;
    db::Dataset& rates = tables_.reval_stope();
    // The rate set used is the current row of the rates table; with no rates, nothing is
    // calculated.
    if (!rates.isOpen() || rates.isEmpty()) {
        context_.prompt.message(kNemaRevalStopa);
        return;
    }
    try {
        // A false result ends without storing the date or showing the message. This action does
        // not reopen the tables.
        if (!tables_.registar().obracunajRevalorizaciju(rates.asInt("id"))) return;
        upisiDatumObracuna(tables_.data().parameters(), kParamRevDatum, dateOf(revDatum_->date()));
        context_.prompt.message(kRevalorizacijaRucno);
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
}

// Shared by the three undo items. The message names what was undone, and the tables reopen even
// after a failure.
void TFormAzOsnovnaSredstva::ponisti(Ponistavanje what) {
    if (editor().editing()) return;
    try {
        tables_.registar().ponisti(what);
        context_.prompt.message(ponistavanjePoruka(what));
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
    reopenTables();
}

void TFormAzOsnovnaSredstva::Ponitiamortizaciju1Click() { ponisti(Ponistavanje::Amortizacija); }
void TFormAzOsnovnaSredstva::Ponitirevalorizaciju1Click() { ponisti(Ponistavanje::Revalorizacija); }
void TFormAzOsnovnaSredstva::Ponitiiamortizacijuirevalorizaciju1Click() { ponisti(Ponistavanje::Oboje); }

void TFormAzOsnovnaSredstva::Prenosunovugodinu1Click() {
    if (editor().editing() || !context_.prompt.ask(kPitanjePrenosUNovu)) return;
    try {
        tables_.registar().prenosUNovuGodinu();
        context_.prompt.message(kPrenosZavrsen);
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
    reopenTables();
}

void TFormAzOsnovnaSredstva::Prenosizprethodnegodine1Click() {
    if (editor().editing() || !context_.prompt.ask(kPitanjePrenosIzPrethodne)) return;
    // The previous year's database comes from the catalogue. An empty name ends quietly, without a
    // message.
    const std::string previous = prethodnaGodinaBaza(context_.catalogue, context_.company.id, context_.company.godina);
    if (previous.empty()) return;
    try {
        context_.prompt.message(tables_.registar().prenosIzPrethodneGodine(previous).message());
    } catch (const db::DbError& error) {
        context_.prompt.message(error.what());
    }
    reopenTables();
}

// The same run as every other report: loading it and writing its PDF mark the engine busy themselves.
void TFormAzOsnovnaSredstva::printReport(const char* number) {
    TMyRep& rep = context_.reports;
    // The PDF is made only when preparing the report for this number and the depreciation date
    // succeeded.
    if (pripremiIzvjestajOS(rep, tables_.data(), number, amDatum())) rep.doMyPdf(false, 0);
}

void TFormAzOsnovnaSredstva::popisnaLista() { printReport(kPopisnaLista); }
void TFormAzOsnovnaSredstva::popisnaListaSaAmortizacijom() { printReport(kPopisnaListaSaAmortizacijom); }
void TFormAzOsnovnaSredstva::pregledObracunaAmortizacije() { printReport(kObracunAmortizacije); }
void TFormAzOsnovnaSredstva::PLDI1043() { printReport(kObrazacPLDI1043); }

void TFormAzOsnovnaSredstva::RevalorizacioneStope1Click() {
    // A modal rates editor on the same tables; the register grid is repainted after it closes.
    TFormAzRevalStope stope(tables_, context_.prompt, this);
    stope.exec();
    grid()->viewport()->update();
}

void TFormAzOsnovnaSredstva::BBdodajClick() { editChange(true); }

void TFormAzOsnovnaSredstva::BBispraviClick() {
    // Correction needs a change under the cursor; an empty filtered list gives a message instead.
    if (tables_.os_promjena().isEmpty()) {
        context_.prompt.message(kNemaPromjena);
        return;
    }
    editChange(false);
}

void TFormAzOsnovnaSredstva::editChange(bool adding) {
    // If the change editor does not enter add or correct mode, no dialog opens.
    if (!(adding ? changes_.dodaj() : changes_.ispravka())) return;
    QDialog panel(this);
    panel.setObjectName("PanelPromjena");
    panel.setWindowTitle(QString::fromUtf8("Podaci o stavci - promjeni na sredstvu:"));
    auto* layout = new QVBoxLayout(&panel);
    auto* form = new QFormLayout;
    journal::RecordInputs inputs;
    inputs.addLine(form, changes_, "datumPromjene", "datum promjene");
    inputs.addLine(form, changes_, "opis", "opis");
    inputs.addLine(form, changes_, "iznos", "nab.vr.");
    inputs.addLine(form, changes_, "otpisanaVrijednost", "otpisana vrijednost");
    inputs.addLine(form, changes_, "amortizacija", "amortizacija");
    inputs.addLine(form, changes_, "revalDug", "reval. nabavne vr.");
    inputs.addLine(form, changes_, "revalPot", "reval. otpisane vr.");
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("POTVRDI");
    ok->setObjectName("BBok");
    auto* cancel = new QPushButton(QString::fromUtf8("OTKAŽI"));
    cancel->setObjectName("BBcancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The inputs show the record the editor just prepared: the defaults for a new change, or the
    // current values for a correction.
    inputs.load(changes_);
    // Inputs that fail to store, or a save the change rules refuse, keep the dialog open; a
    // refusal also puts the focus back on the date.
    connect(ok, &QPushButton::clicked, &panel, [&] {
        if (!inputs.store(changes_)) return;
        const tables::ConfirmResult result = changes_.potvrdi();
        if (result.saved) panel.accept();
        else inputs.focus("datumPromjene");
    });
    connect(cancel, &QPushButton::clicked, &panel, &QDialog::reject);
    inputs.focus("datumPromjene");
    // Any close other than a confirmed save cancels the edit, so the change editor never stays in
    // edit mode.
    if (panel.exec() != QDialog::Accepted) changes_.otkazi();
    refreshChanges();
}

// Applies a picked supplier or account. It does nothing without a pick, without an edit in
// progress, or when the current inputs fail to store. Otherwise the typed values are kept, the
// field is set, and the inputs reload with the focus on it.
void TFormAzOsnovnaSredstva::choose(const std::string& field, const std::optional<std::string>& value) {
    if (!value || !editor().editing() || !inputs().store(editor())) return;
    editor().setInput(field, *value);
    inputs().load(editor());
    inputs().focus(field);
}

void TFormAzOsnovnaSredstva::traziPartnera(const QString& typed) {
    if (!editor().editing()) return;
    TDataModule1& data = tables_.data();
    TFPretraga search;
    // The partner search runs on the first connection; the account search below runs on the
    // second.
    search.setPartner(data.MyConnection1(), data.MyTable_partner().tableName(), 2, 1);
    // Starts with the letter that triggered it, or empty when opened from the menu or by Ctrl+F.
    search.setInitialText(typed.toStdString());
    choose("partnerid", journal::runSearch(search, this));
}

void TFormAzOsnovnaSredstva::traikonto1Click() {
    if (!editor().editing()) return;
    TDataModule1& data = tables_.data();
    TFPretraga search;
    search.setKonto(data.MyConnection2(), data.MyTable_konto().tableName(), 0, 0);
    // The account search starts from what is typed in the account input.
    search.setInitialText(editor().inputText("kontoid"));
    choose("kontoid", journal::runSearch(search, this));
}

void TFormAzOsnovnaSredstva::dodajnovogpartnera1Click() {
    if (!editor().editing()) return;
    // A newly added partner's number is entered as text in partnerid; when none is added, nothing
    // changes.
    const std::optional<long long> partner = journal::addNewPartner(tables_.data(), context_.prompt, this, false);
    choose("partnerid", partner ? std::optional<std::string>(std::to_string(*partner)) : std::nullopt);
}

void TFormAzOsnovnaSredstva::dodatinovikonto1Click() {
    if (!editor().editing()) return;
    choose("kontoid", journal::addNewAccount(tables_.data(), context_.prompt, this));
}

void TFormAzOsnovnaSredstva::briipromjenu1Click() {
    // The changes panel refreshes only when a change was actually deleted.
    if (changes_.brisi()) refreshChanges();
}

TFormAzRevalStope::TFormAzRevalStope(FixedAssetTables& tables, UserPrompt& prompt, QWidget* parent)
    : TFormAzTab(revalStopeEditor(tables, prompt), parent) {
    QFormLayout* group = addInputGroup(QString::fromUtf8("Revalorizacione stope"));
    inputs().addLine(group, editor(), "id", "id", {}, true);
    inputs().addLine(group, editor(), "opis", "opis");
    QFormLayout* months = addInputGroup(QString::fromUtf8("Stope po mjesecima"));
    // Twelve monthly inputs map to columns mjesec1 to mjesec12, labelled by month number.
    for (int month = 1; month <= 12; ++month)
        inputs().addLine(months, editor(), "mjesec" + std::to_string(month),
                         QString::fromUtf8("%1. mjesec").arg(month));
}

}  // namespace tarvo::assets
