/*
 * Collects the inputs for a generated closing voucher of one of three kinds, picked in RGvrsta_:
 * the revenue and expense closing entries, VAT receivable and payable closing, and other closings
 * by accounts, partners and a balance threshold. Only the chosen kind's group is visible. On first
 * show FormActivate fills the account fields from stored parameters, with revenue and expense
 * patterns held by setHeldPatterns taking precedence, and sets the voucher date to the end of the
 * business year. The "zapamti" buttons write the fields back, and BitBtn1Click builds a
 * ClosingRequest for CardClosing, accepting the dialog only when a voucher was opened.
 */
#include "openitems/gui/tfzatvaranje_kartica.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/params/parameter_table.h"
#include "journal/field_values.h"
#include "journal/gui/lookup_combo.h"
#include "openitems/closing/card_closing.h"
#include "openitems/closing/closing_inputs.h"
#include "ui/enter_as_tab.h"
#include "util/user_prompt.h"

namespace tarvo {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Button ids equal their position in `items`, and the first one starts checked, so `items` must
// not be empty.
QButtonGroup* radioGroup(QWidget* owner, QGroupBox* box, const QStringList& items, bool vertical) {
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return group;
}

// autoDefault is off so Enter, which EnterAsTab uses to move between fields, never clicks a
// button.
QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

Date dateOf(const QDate& date) {
    return Date{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
                std::chrono::day(static_cast<unsigned>(date.day()))};
}

}  // namespace

// The voucher-type combo lists the vrstanal dataset, keyed by "id" and showing "opis".
TFZatvaranjeKartica::TFZatvaranjeKartica(closing::CardClosing& closing, ParameterTable& parameters,
                                         const db::Dataset& vrstanal, int businessYear, UserPrompt& prompt,
                                         QWidget* parent)
    : QDialog(parent), closing_(closing), parameters_(parameters), businessYear_(businessYear), prompt_(prompt) {
    setObjectName("FZatvaranjeKartica");
    setWindowTitle("ZATVARANJE KARTICA");
    auto* layout = new QVBoxLayout(this);

    auto* kinds = new QGroupBox("Izaberite vrstu zatvaranja kartica", this);
    kinds->setObjectName("RGvrsta");
    RGvrsta_ = radioGroup(this, kinds,
                          {"završna knjiženja prihoda i rashoda", "zatvaranje potraživanja/obaveza za PDV",
                           "ostala zatvaranja"},
                          true);
    layout->addWidget(kinds);

    auto* voucher = new QFormLayout;
    DBLookupComboBox1_ = new journal::LookupCombo(vrstanal, "id", "opis", this);
    DBLookupComboBox1_->setObjectName("DBLookupComboBox1");
    DateTimePicker1_ = new QDateEdit(this);
    DateTimePicker1_->setObjectName("DateTimePicker1");
    DateTimePicker1_->setDisplayFormat("dd.MM.yyyy");
    DateTimePicker1_->setCalendarPopup(true);
    voucher->addRow("VRSTA NALOGA KOJI SE KREIRA", DBLookupComboBox1_);
    voucher->addRow("Datum naloga", DateTimePicker1_);
    layout->addLayout(voucher);

    // The groups are indexed like RGvrsta_'s ids (0, 1, 2), which RGvrstaClick relies on to show
    // one of them.
    const char* titles[3] = {"Završna knjiženja prihoda i rashoda", "Zatvaranja za PDV", "Ostala zatvaranja"};
    for (int i = 0; i < 3; ++i) {
        groups_[i] = new QGroupBox(titles[i], this);
        new QFormLayout(groups_[i]);
        layout->addWidget(groups_[i]);
    }
    Eprihodi_ = addEdit(groups_[0], "Eprihodi", "Konta prihoda");
    Erashodi_ = addEdit(groups_[0], "Erashodi", "Konta rashoda");
    EprenosPrihoda_ = addEdit(groups_[0], "EprenosPrihoda", "Prenos prihoda");
    EprenosRashoda_ = addEdit(groups_[0], "EprenosRashoda", "Prenos rashoda");
    EukPrihodi_ = addEdit(groups_[0], "EukPrihodi", "Ukupni prihodi");
    EukRashodi_ = addEdit(groups_[0], "EukRashodi", "Ukupni rashodi");
    EobPorez_ = addEdit(groups_[0], "EobPorez", "Obaveze za porez na dobit");
    EnerDobit_ = addEdit(groups_[0], "EnerDobit", "Neraspoređena dobit");
    Egubitak_ = addEdit(groups_[0], "Egubitak", "Gubitak");
    // Only this button also runs the patternsRemembered_ callback after saving.
    auto* zapamti = button("BBzapamti", "zapamti", groups_[0]);
    static_cast<QFormLayout*>(groups_[0]->layout())->addRow("", zapamti);
    connect(zapamti, &QPushButton::clicked, this, [this] { BBzapamtiClick(); });

    Epot1_ = addEdit(groups_[1], "Epot1", "1. konto potraž.PDV");
    Eobav1_ = addEdit(groups_[1], "Eobav1", "1. konto obav.PDV");
    Epot2_ = addEdit(groups_[1], "Epot2", "2. konto potraž.PDV");
    Eobav2_ = addEdit(groups_[1], "Eobav2", "2. konto obav.PDV");
    auto* zapamtiPdv = button("BBzapamtiPDV", "zapamti", groups_[1]);
    static_cast<QFormLayout*>(groups_[1]->layout())->addRow("", zapamtiPdv);
    connect(zapamtiPdv, &QPushButton::clicked, this, [this] { BBzapamtiPDVClick(); });

    EditKonta_ = addEdit(groups_[2], "EditKonta", "KONTA:");
    EditPartneri_ = addEdit(groups_[2], "EditPartneri", "PARTNERI:");
    Edit3_ = addEdit(groups_[2], "Edit3", "AKO JE SALDO <");
    Edit3_->setAlignment(Qt::AlignRight);
    // The threshold starts at the text form of kDefaultThreshold.
    Edit3_->setText(qs(closing::thresholdText(closing::kDefaultThreshold)));
    connect(Edit3_, &QLineEdit::editingFinished, this, [this] { Edit3Exit(); });
    auto* methods = new QGroupBox("NAČIN ZATVARANJA", groups_[2]);
    methods->setObjectName("RGnacin");
    RGnacin_ = radioGroup(this, methods, {"protustav", "storno"}, false);
    static_cast<QFormLayout*>(groups_[2]->layout())->addRow(methods);

    // The room of the hidden groups stays below the shown one.
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* generisi = button("BitBtn1", "GENERIŠI NALOG", this);
    auto* odustani = button("BitBtn2", "ODUSTANI", this);
    connect(generisi, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(odustani, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(generisi);
    buttons->addStretch();
    buttons->addWidget(odustani);
    layout->addLayout(buttons);

    // The initial RGvrstaClick(0) matches the first radio, which radioGroup already checked.
    connect(RGvrsta_, &QButtonGroup::idClicked, this, [this](int item) { RGvrstaClick(item); });
    RGvrstaClick(0);
    ui::EnterAsTab::installOn(this);
}

QLineEdit* TFZatvaranjeKartica::addEdit(QWidget* box, const char* name, const char* caption) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    static_cast<QFormLayout*>(box->layout())->addRow(caption, edit);
    return edit;
}

// The held patterns override the stored ones only in FormActivate, so they matter only when set
// before the first show.
void TFZatvaranjeKartica::setHeldPatterns(std::string prihodi, std::string rashodi) {
    heldPrihodi_ = std::move(prihodi);
    heldRashodi_ = std::move(rashodi);
    patternsHeld_ = true;
}

void TFZatvaranjeKartica::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TFZatvaranjeKartica::FormActivate() {
    // The voucher types are reloaded on each activation.
    DBLookupComboBox1_->reload();
    closing::ClosingParameters p;
    try {
        // When loading fails, the message is shown and the default ClosingParameters fill the
        // fields.
        p = closing::loadClosingParameters(parameters_);
    } catch (const std::exception& error) {
        prompt_.message(error.what());
    }
    if (patternsHeld_) {
        p.prihodKontoRLike = heldPrihodi_;
        p.rashodKontoRLike = heldRashodi_;
    }
    const std::pair<QLineEdit*, const std::string&> fields[] = {
        {Eprihodi_, p.prihodKontoRLike},       {Erashodi_, p.rashodKontoRLike},
        {EprenosPrihoda_, p.prenosPrihoda},    {EprenosRashoda_, p.prenosRashoda},
        {EukPrihodi_, p.ukupniPrihodi},        {EukRashodi_, p.ukupniRashodi},
        {EobPorez_, p.obavezePorNaDobit},      {EnerDobit_, p.nerasporedjenaDobit},
        {Egubitak_, p.gubitak},                {Epot1_, p.zatvaranjePDV_potraz1},
        {Eobav1_, p.zatvaranjePDV_obaveza1},   {Epot2_, p.zatvaranjePDV_potraz2},
        {Eobav2_, p.zatvaranjePDV_obaveza2},
    };
    for (const auto& [edit, value] : fields) edit->setText(qs(value));
    // The voucher date starts at 31 December of the business year.
    DateTimePicker1_->setDate(QDate(businessYear_, 12, 31));
}

// Any item outside 0-2 hides all three groups and moves no focus; the VAT kind puts focus on the
// voucher-type combo.
void TFZatvaranjeKartica::RGvrstaClick(int item) {
    for (int i = 0; i < 3; ++i) groups_[i]->setVisible(i == item);
    QWidget* focus[3] = {Eprihodi_, DBLookupComboBox1_, EditKonta_};
    if (item >= 0 && item < 3) focus[item]->setFocus();
}

// porezNaDobit is not shown in any field, so it keeps its default here; BitBtn1Click fills it from
// the parameters.
closing::ClosingParameters TFZatvaranjeKartica::shownParameters() const {
    closing::ClosingParameters p;
    p.prihodKontoRLike = text(Eprihodi_);
    p.rashodKontoRLike = text(Erashodi_);
    p.prenosPrihoda = text(EprenosPrihoda_);
    p.prenosRashoda = text(EprenosRashoda_);
    p.ukupniPrihodi = text(EukPrihodi_);
    p.ukupniRashodi = text(EukRashodi_);
    p.obavezePorNaDobit = text(EobPorez_);
    p.nerasporedjenaDobit = text(EnerDobit_);
    p.gubitak = text(Egubitak_);
    p.zatvaranjePDV_potraz1 = text(Epot1_);
    p.zatvaranjePDV_obaveza1 = text(Eobav1_);
    p.zatvaranjePDV_potraz2 = text(Epot2_);
    p.zatvaranjePDV_obaveza2 = text(Eobav2_);
    return p;
}

void TFZatvaranjeKartica::BBzapamtiClick() {
    // A failed save shows a message, but the callback still runs.
    if (!closing::saveYearEndParameters(parameters_, shownParameters())) prompt_.message(closing::kParametersNotSaved);
    if (patternsRemembered_) patternsRemembered_();
}

void TFZatvaranjeKartica::BBzapamtiPDVClick() {
    if (!closing::saveVatParameters(parameters_, shownParameters())) prompt_.message(closing::kParametersNotSaved);
}

void TFZatvaranjeKartica::Edit3Exit() {
    // The message box takes the focus, which would finish the editing a second time.
    if (inEdit3Exit_) return;
    inEdit3Exit_ = true;
    const closing::NormalisedThreshold normalised = closing::normaliseThreshold(text(Edit3_));
    // An invalid threshold shows a message, yet the field is still replaced by the normalised
    // text.
    if (!normalised.valid) prompt_.message(std::string(closing::kPogresanUnos));
    Edit3_->setText(qs(normalised.text));
    inEdit3Exit_ = false;
}

void TFZatvaranjeKartica::BitBtn1Click() {
    closing::ClosingRequest request;
    // vnalid is set only when a type is chosen and its key parses as a whole number; otherwise the
    // request keeps its default.
    if (const std::optional<std::string> key = DBLookupComboBox1_->chosenKey())
        if (const std::optional<long long> vnalid = parseWholeNumber(*key)) request.vnalid = *vnalid;
    request.datum = dateOf(DateTimePicker1_->date());
    request.accounts = shownParameters();
    try {
        // The current value is passed as sgetParam's second argument; a failure to read it shows
        // the message and generates nothing.
        request.accounts.porezNaDobit = parameters_.sgetParam("porezNaDobit%", request.accounts.porezNaDobit);
    } catch (const std::exception& error) {
        prompt_.message(error.what());
        return;
    }
    // When partnerIdList returns a list, the field is rewritten with it, so the user sees what is
    // sent.
    if (const std::optional<std::string> partners = closing::partnerIdList(text(EditPartneri_)))
        EditPartneri_->setText(qs(*partners));
    request.konta = text(EditKonta_);
    request.partneri = text(EditPartneri_);
    request.threshold = text(Edit3_);
    // Radio id 1 is storno; any other id, including none, is protustav.
    request.method = RGnacin_->checkedId() == 1 ? closing::ClosingMethod::Storno : closing::ClosingMethod::Protustav;

    const closing::ClosingResult result =
        closing_.BitBtn1Click(static_cast<closing::ClosingKind>(RGvrsta_->checkedId()), request);
    // Without an opened voucher the dialog stays open; otherwise generated_ records the success
    // before accepting.
    if (!result.voucherOpen) return;
    generated_ = true;
    accept();
}

}  // namespace tarvo
