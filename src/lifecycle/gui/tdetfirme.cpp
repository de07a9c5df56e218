/*
 * Builds the company-details dialog. Line edits are created from the detaljiPolja() descriptors,
 * placed in group boxes on a grid, and indexed by key in fields_. A checkbox and a three-button
 * group hold the VAT flag and the organisation type. The constructor loads stored values through a
 * DetaljiFirme object, and prikazi() spreads them into the widgets. values() gathers the widgets
 * back into the same key/value map, both for saving and for copying accountant data to every
 * company of the year; prikazi() also takes last year's workbook data. details_ is set only after
 * a successful load, so azuriraj() does nothing without it.
 */
#include "lifecycle/gui/tdetfirme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "ui/enter_as_tab.h"
#include "yearend/year_end_files.h"

namespace tarvo::lifecycle {
namespace {

// These keys carry the VAT flag and the organisation type in DetaljiVrijednosti, next to the
// line-edit keys.
constexpr const char* kTip = "OrganizacioniTip";
constexpr const char* kPdv = "firma_uPDVsistemu";
// These are the stored values of the organisation type, indexed by radio button id. The order must
// match the captions, because ids 0, 1 and 2 are given in that order below.
constexpr const char* kTipValues[] = {"preduzece", "udruzenje", "samostalnaDjelatnost"};

}  // namespace

TDetFirme::TDetFirme(TDM_firma& catalogue, TFirma& firma, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), firma_(firma) {
    setObjectName("DetFirme");
    setWindowTitle(QString::fromUtf8("Detalji firme: %1 - %2 , godina:%3")
                       .arg(firma.id)
                       .arg(QString::fromStdString(firma.naziv))
                       .arg(firma.godina));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Where each group sits: the company's own fields on the left, the rest in two columns beside them.
    struct Place {
        int row, column, rowSpan;
    };
    // Every group name that detaljiPolja() returns needs an entry here, because places.at() throws
    // std::out_of_range for an unknown name. The empty name is the company box, which spans rows 0
    // and 1 of column 0.
    const std::map<std::string, Place> places = {
        {"", {0, 0, 2}}, {"Vrsta djelatnosti", {0, 1, 1}}, {"BANKOVNI RAČUNI", {1, 1, 1}},
        {"RAČUNOVOĐA", {0, 2, 1}}, {"Završni obračun(excel)-obrasci za godine", {1, 2, 1}}};
    std::map<std::string, QFormLayout*> groups;
    // A box is created the first time its group appears and reused after that. Fields of one group
    // therefore share a box and keep the order in which detaljiPolja() lists them.
    auto groupFor = [&](std::string_view name) {
        const std::string key(name);
        if (!groups.count(key)) {
            auto* box = new QGroupBox(QString::fromStdString(key));
            groups[key] = new QFormLayout(box);
            const Place place = places.at(key);
            grid->addWidget(box, place.row, place.column, place.rowSpan, 1);
        }
        return groups[key];
    };
    for (const DetaljPolje& polje : detaljiPolja()) {
        auto* edit = new QLineEdit;
        // Fields of the year-end workbook group get a wider edit. A group starting "Završni" gets
        // 320; any other group gets 220.
        edit->setMinimumWidth(polje.grupa.starts_with("Završni") ? 320 : 220);
        edit->setObjectName(QString::fromUtf8(polje.kljuc.data(), static_cast<int>(polje.kljuc.size())));
        groupFor(polje.grupa)->addRow(QString::fromUtf8(polje.labela.data(), static_cast<int>(polje.labela.size())), edit);
        fields_[std::string(polje.kljuc)] = edit;
    }
    // This runs after the loop, so the VAT checkbox and the type buttons sit below the company's
    // own line edits. If no field has the empty group, this call creates the box.
    QFormLayout* company = groupFor("");
    pdv_ = new QCheckBox(QString::fromUtf8("firma je u sistemu PDV-a"));
    company->addRow(pdv_);
    auto* tip = new QGroupBox("Tip org.");
    auto* tipLayout = new QVBoxLayout(tip);
    tipOrg_ = new QButtonGroup(this);
    const char* captions[] = {"preduzeće", "udruženje", "samost.djelatnost"};
    // Ids 0..2 are used as indexes into kTipValues by values(), after clamping.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[i]));
        tipOrg_->addButton(radio, i);
        tipLayout->addWidget(radio);
    }
    company->addRow(tip);

    auto* buttons = new QHBoxLayout;
    auto* azurirajButton = new QPushButton(QString::fromUtf8("AŽURIRAJ"));
    azurirajButton->setObjectName("Azuriraj");
    auto* cancel = new QPushButton("ODUSTANI");
    for (QPushButton* button : {azurirajButton, cancel}) {
        // With auto-default off, neither button becomes the dialog's default. Pressing Enter in a
        // line edit then does not trigger AŽURIRAJ or ODUSTANI.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    status_ = new QStatusBar;
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
    connect(azurirajButton, &QPushButton::clicked, this, &TDetFirme::azuriraj);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ui::EnterAsTab::installOn(this);

    auto* menu = new QMenu(this);
    menu->addAction(QString::fromUtf8("preuzmi podatke iz završnog obračuna (excel) prošle godine"), this,
                    &TDetFirme::preuzmiIzZavrsnogObracuna);
    menu->addAction(QString::fromUtf8("kopiraj podatke o računovođi u ostale firme"), this,
                    &TDetFirme::kopirajRacunovodju);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) { menu->popup(mapToGlobal(at)); });

    // A company registered without databases is a normal state: say so and keep the program running.
    try {
        // Database names are fetched only when the passed TFirma has none. If the list is still
        // empty afterwards, the company has no database for this year.
        if (firma_.db_pr.empty()) catalogue_.GetBazeFirme(firma_);
        if (firma_.db_pr.empty()) {
            catalogue_.prompt().message("Firma " + std::to_string(firma_.id) + " nema baze podataka za godinu " +
                                        std::to_string(firma_.godina) + ": detalji se ne mogu prikazati.");
            // Returning here leaves details_ null, so ucitan() is false and azuriraj() returns at
            // once.
            return;
        }
        connection_.open(catalogue_.connectionParams());
        auto details = std::make_unique<DetaljiFirme>(connection_, firma_.db_pr);
        prikazi(details->ucitaj());
        // details_ is assigned only after ucitaj() and prikazi() both succeed. An exception from
        // either one leaves the dialog unloaded.
        details_ = std::move(details);
    } catch (const std::exception& error) {
        catalogue_.prompt().message(std::string("Detalji firme se ne mogu prikazati: ") + error.what());
    }
}

QLineEdit* TDetFirme::field(const std::string& key) const {
    const auto found = fields_.find(key);
    return found == fields_.end() ? nullptr : found->second;
}

void TDetFirme::prikazi(const DetaljiVrijednosti& values) {
    for (const auto& [key, value] : values) {
        // Keys with no matching line edit are skipped here, such as kPdv and kTip, which are
        // handled below.
        if (QLineEdit* edit = field(key)) edit->setText(QString::fromStdString(value));
    }
    // If an entry is missing from the map, its widget keeps its current state.
    if (const auto pdv = values.find(kPdv); pdv != values.end()) pdv_->setChecked(uSistemuPdv(pdv->second));
    if (const auto tip = values.find(kTip); tip != values.end())
        tipOrg_->button(tipOrganizacijeIndeks(tip->second))->setChecked(true);
}

DetaljiVrijednosti TDetFirme::values() const {
    DetaljiVrijednosti values;
    // Every line edit adds its text under its key, empty ones included.
    for (const auto& [key, edit] : fields_) values[key] = edit->text().toStdString();
    values[kPdv] = pdv_->isChecked() ? "da" : "ne";
    // checkedId() is -1 when no radio button is checked. std::max clamps that to 0, so an unset
    // type is saved as "preduzece".
    values[kTip] = kTipValues[std::max(0, tipOrg_->checkedId())];
    return values;
}

void TDetFirme::azuriraj() {
    // Without a loaded DetaljiFirme there is nowhere to save.
    if (!details_) return;
    try {
        // The dialog closes only if snimi() returns without throwing. On an exception the message
        // is shown and the window stays open.
        details_->snimi(values(), firma_);
        accept();
    } catch (const std::exception& error) {
        catalogue_.prompt().message(error.what());
    }
}

void TDetFirme::preuzmiIzZavrsnogObracuna() {
    // This uses the same clamp as values(): no checked type counts as index 0, an enterprise. The
    // other two types both use the association pattern and "UDR".
    const bool enterprise = std::max(0, tipOrg_->checkedId()) == 0;
    const std::string pattern =
        field(enterprise ? "ZOPreduzecaUlazniObrazac" : "ZOUdruzenjaUlazniObrazac")->text().toStdString();
    // Data come from the previous year's workbook: a dialog for year N reads the workbook of year
    // N-1.
    const int year = firma_.godina - 1;
    try {
        const auto path = yearEndWorkbookPath(pattern, firma_.id, enterprise ? "PRED" : "UDR", year);
        // The loaded values go through prikazi(), so only matching fields, the VAT flag and the
        // type change. Nothing is stored until AŽURIRAJ.
        prikazi(tarvo::preuzmiIzZavrsnogObracuna(path, enterprise, year));
        status_->showMessage(QString::fromStdString(path.string()));
    } catch (const std::exception& error) {
        catalogue_.prompt().message(error.what());
    }
}

void TDetFirme::kopirajRacunovodju() {
    // Every company of the year is rewritten with what this window shows: asked first.
    if (!catalogue_.prompt().ask("Podaci o računovođi iz ovog prozora biće upisani u sve firme " +
                                 std::to_string(firma_.godina) + ". godine. Nastaviti?"))
        return;
    try {
        const CopyToAllResult result = tarvo::kopirajRacunovodju(
            catalogue_, firma_.godina, values(), [this](const std::string& line) {
                status_->showMessage(QString::fromStdString(line));
            });
        std::string text = "PRENOS PODATAKA O RAČUNOVOĐI IZVRŠEN!";
        // Lines for companies that failed are appended below the success header, one per line.
        for (const std::string& line : result.failureLines()) text += "\n" + line;
        catalogue_.prompt().message(text);
    } catch (const std::exception& error) {
        catalogue_.prompt().message(error.what());
    }
}

}  // namespace tarvo::lifecycle
