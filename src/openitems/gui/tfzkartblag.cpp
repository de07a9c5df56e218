/*
 * Builds the dialog for closing the cash cards: one row per entry of kAccounts, each with an
 * account edit and a "generisati?" tick kept in edits_ and switches_ under the account key, then
 * the cash-partner account, the voucher type, the voucher date and a checkable group for a start
 * other than 1 January. On the first show the widgets are filled from the stored closing settings
 * and the voucher-type dataset, and ticking the group loads the stored start of the business year.
 * "GENERIŠI NALOG" turns the widgets back into a ClosingRequest through the same key-to-field
 * mapping, hands it to the closing object, keeps the outcome and accepts the dialog.
 */
#include "openitems/gui/tfzkartblag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/db/dataset.h"
#include "journal/gui/cell_text.h"
#include "openitems/cash/closing_settings.h"
#include "openitems/gui/qt_dates.h"
#include "ui/enter_as_tab.h"

namespace tarvo::openitems {
namespace {

using journal::qs;

// One account row: `key` names the row in edits_ and switches_, forms the widgets' object names
// and picks the settings field through accountOf; `caption` is the label.
struct AccountRow {
    const char* key;
    const char* caption;
};

// The order of this table is the order of the rows on screen and of the loops in FormActivate and
// request().
constexpr AccountRow kAccounts[] = {
    {"kontoBlagajna", "Blagajna"},
    {"prelazniTransRnPologPazara", "Prelazni transakcioni račun - polog pazara"},
    {"prelazniTransRnCek", "Prelazni transakcioni račun - ček"},
    {"prelazniTransRnPovratSredstava", "Prelazni transakcioni račun - povrat sredstava"},
    {"kontoSintetickiKupac", "Sintetički kupci"},
    {"kontoSintetickiDobavljac", "Sintetički dobavljači"},
};

// The settings' account of each key, for both directions between the window and the settings.
cash::ClosingAccount* accountOf(cash::CashClosingSettings& s, const std::string& key) {
    if (key == "kontoBlagajna") return &s.blagajna;
    if (key == "prelazniTransRnPologPazara") return &s.pologPazara;
    if (key == "prelazniTransRnCek") return &s.cek;
    if (key == "prelazniTransRnPovratSredstava") return &s.povratSredstava;
    if (key == "kontoSintetickiKupac") return &s.sintetickiKupac;
    // Any key not matched above lands here, so a new entry in kAccounts needs its own branch or it
    // reads and writes the supplier account.
    return &s.sintetickiDobavljac;
}

QDateEdit* dateEdit(const char* name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    // Both date fields of the dialog are made here, shown as day.month.year with a calendar popup.
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TFzKartBlag::TFzKartBlag(cash::CashCardClosing& closing, ParameterTable& parameters, const db::Dataset& vrstanal,
                         int businessYear, Date today, QWidget* parent)
    : QDialog(parent), closing_(closing), parameters_(parameters), vrstanal_(vrstanal), businessYear_(businessYear) {
    setWindowTitle(QString::fromUtf8("Zatvaranje kartica po dnevnoj shemi za blagajnu"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const AccountRow& account : kAccounts) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8("LE_") + account.key);
        auto* tick = new QCheckBox(QString::fromUtf8("generisati?"), this);
        tick->setObjectName(QString::fromUtf8("CB") + account.key);
        grid->addWidget(new QLabel(QString::fromUtf8(account.caption), this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(tick, row, 2);
        edits_[account.key] = edit;
        switches_[account.key] = tick;
        ++row;
    }
    gotovinski_ = new QLineEdit(this);
    gotovinski_->setObjectName("LE_gotovinskiPartneri");
    // Registered in edits_ so field("gotovinskiPartneri") reaches it, but it has no tick and no
    // kAccounts entry, so FormActivate and request() handle it on their own.
    edits_["gotovinskiPartneri"] = gotovinski_;
    grid->addWidget(new QLabel(QString::fromUtf8("Gotovinski partneri (ID2) sintetički"), this), row, 0);
    grid->addWidget(gotovinski_, row++, 1);
    // Each item shows "id - opis" and carries the voucher-type id as its data, which FormActivate
    // matches and request() reads back.
    types_ = new QComboBox(this);
    types_->setObjectName("DBLookupComboBox1");
    grid->addWidget(new QLabel(QString::fromUtf8("VRSTA NALOGA KOJI SE KREIRA"), this), row, 0);
    grid->addWidget(types_, row++, 1);
    datum_ = dateEdit("DateTimePicker1", this);
    datum_->setDate(qdate(today));
    grid->addWidget(new QLabel(QString::fromUtf8("Datum naloga/krajnji datum za obuhvatanje stavki pri generisanju"), this),
                    row, 0);
    grid->addWidget(datum_, row++, 1);
    layout->addLayout(grid);

    // Starts unticked; its toggled signal runs nePrviPrviClick.
    start_ = new QGroupBox(QString::fromUtf8("koristi početni datum različit od 1.1. ?"), this);
    start_->setObjectName("nePrviPrvi");
    start_->setCheckable(true);
    start_->setChecked(false);
    auto* startLayout = new QGridLayout(start_);
    datumOd_ = dateEdit("datumOd", start_);
    zadnjiBr_ = new QLineEdit(start_);
    zadnjiBr_->setObjectName("zadnjiBrDnevnika");
    startLayout->addWidget(new QLabel(QString::fromUtf8("gledati od datuma:"), start_), 0, 0);
    startLayout->addWidget(datumOd_, 0, 1);
    startLayout->addWidget(new QLabel(QString::fromUtf8("prethodna temeljnica/br. dnevnika"), start_), 1, 0);
    startLayout->addWidget(zadnjiBr_, 1, 1);
    layout->addWidget(start_);

    auto* buttons = new QHBoxLayout;
    generate_ = new QPushButton(QString::fromUtf8("GENERIŠI NALOG"), this);
    generate_->setObjectName("BitBtn1");
    auto* cancel = new QPushButton(QString::fromUtf8("ODUSTANI"), this);
    cancel->setObjectName("BitBtn2");
    // With autoDefault off neither button becomes the dialog's default, so Enter does not press
    // GENERIŠI NALOG.
    for (QPushButton* button : {generate_, cancel}) button->setAutoDefault(false);
    buttons->addWidget(generate_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(generate_, &QPushButton::clicked, this, &TFzKartBlag::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(start_, &QGroupBox::toggled, this, &TFzKartBlag::nePrviPrviClick);
    ui::EnterAsTab::installOn(this);
}

void TFzKartBlag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the widgets, so hiding and showing the dialog again keeps what the
    // user typed.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TFzKartBlag::FormActivate() {
    cash::CashClosingSettings settings = cash::readClosingSettings(parameters_);
    for (const AccountRow& account : kAccounts) {
        const cash::ClosingAccount* value = accountOf(settings, account.key);
        edits_.at(account.key)->setText(qs(value->konto));
        switches_.at(account.key)->setChecked(value->generisati);
    }
    gotovinski_->setText(qs(settings.gotovinskiPartneri));
    types_->clear();
    for (size_t i = 0; i < vrstanal_.recordCount(); ++i) {
        const std::string id = vrstanal_.valueAt(i, "id").asString();
        types_->addItem(qs(id + " - " + vrstanal_.valueAt(i, "opis").asString()), qs(id));
    }
    // findData gives -1 when the stored type is not in the list; std::max turns that into the
    // first type.
    types_->setCurrentIndex(std::max(0, types_->findData(qs(settings.vrstaNaloga))));
    // The group is reset with its signals blocked so nePrviPrviClick does not run; the start falls
    // back to 1 January of the business year with no previous journal number.
    const QSignalBlocker blocker(start_);
    start_->setChecked(false);
    datumOd_->setDate(QDate(businessYear_, 1, 1));
    zadnjiBr_->clear();
}

void TFzKartBlag::nePrviPrviClick(bool ticked) {
    // Unticking leaves the shown date and number as they are; request() still sends them, with
    // nePrviPrvi false.
    if (!ticked) return;
    const cash::ClosingStart stored = cash::readClosingStart(parameters_, businessYear_);
    datumOd_->setDate(qdate(stored.datumOd));
    zadnjiBr_->setText(qs(stored.zadnjiBrDnevnika));
}

cash::ClosingRequest TFzKartBlag::request() const {
    cash::ClosingRequest r;
    for (const AccountRow& account : kAccounts) {
        cash::ClosingAccount* value = accountOf(r.settings, account.key);
        value->konto = edits_.at(account.key)->text().trimmed().toStdString();
        value->generisati = switches_.at(account.key)->isChecked();
    }
    r.settings.gotovinskiPartneri = gotovinski_->text().trimmed().toStdString();
    // The item's data, so the voucher-type id rather than the shown text; empty when the list has
    // no items.
    r.settings.vrstaNaloga = types_->currentData().toString().toStdString();
    r.datum = dateOf(datum_->date());
    r.start.nePrviPrvi = start_->isChecked();
    r.start.datumOd = dateOf(datumOd_->date());
    r.start.zadnjiBrDnevnika = zadnjiBr_->text().trimmed().toStdString();
    return r;
}

void TFzKartBlag::BitBtn1Click() {
    // The outcome is stored before accept() so a caller can read outcome() after exec() returns;
    // the dialog closes whatever the run reported.
    outcome_ = closing_.BitBtn1Click(request(), parameters_);
    accept();
}

}  // namespace tarvo::openitems
