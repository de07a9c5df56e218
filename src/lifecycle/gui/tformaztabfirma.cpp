/*
 * Company list editor built on TFormAzTab with a FirmaEditor. Beyond the generic inputs, it shows
 * an organisation-type radio group, two creation check boxes that are visible only while a new
 * company is being inserted, and buttons for the company's details and its database registrations.
 * The generic confirm handler is replaced by potvrdiFirmu. That method asks about a duplicate
 * name, runs the generic potvrdi and, once the row is saved, passes the stored id, name, year and
 * type to tarvo::potvrdiFirmu, then reports the creation message and any failures. An event filter
 * on the input panel keeps the extra controls in step with the editor's editing and inserting
 * state.
 */
#include "lifecycle/gui/tformaztabfirma.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/company/firma_tables.h"
#include "lifecycle/company/nova_firma.h"
#include "lifecycle/gui/tdetfirme.h"
#include "lifecycle/gui/tformazbaza.h"

namespace tarvo::lifecycle {
namespace {

// Index matches the radio ids set below: 0 preduzeće gives PRED, 1 udruženje gives UDR, 2
// samost.djelatnost gives SDT.
constexpr const char* kOrgTips[] = {"PRED", "UDR", "SDT"};

// The organisation type chosen last stays in force for the rest of the run.
std::string& chosenOrgTip() {
    // Initialised once on the first call; until a company is confirmed, every form opens with
    // preduzeće selected.
    static std::string orgTip = "PRED";
    return orgTip;
}

}  // namespace

TFormAzTabFirma::TFormAzTabFirma(TDM_firma& catalogue, QWidget* parent)
    : TFormAzTab(std::make_unique<FirmaEditor>(catalogue, catalogue.prompt()), parent), catalogue_(catalogue) {
    setObjectName("FormAzTabFirma");
    QFormLayout* group = addInputGroup("Firma");
    inputs().addLine(group, editor(), "id", "id", {}, true);
    inputs().addLine(group, editor(), "naziv", "naziv");
    inputs().addLine(group, editor(), "tgodina", QString::fromUtf8("tekuća poslovna godina"));
    kreirajBaze_ = new QCheckBox(QString::fromUtf8("nakon potvrde unosa kreiraj baze i tabele"));
    defaultTabele_ = new QCheckBox(QString::fromUtf8("kada kreiraš tabele, preuzmi default tabele (iz c:\\kelma\\deftabele)"));
    for (QCheckBox* box : {kreirajBaze_, defaultTabele_}) {
        box->setChecked(true);
        group->addRow(box);
    }
    QFormLayout* tip = addInputGroup("Tip org.");
    tipOrg_ = new QButtonGroup(this);
    const char* captions[] = {"preduzeće", "udruženje", "samost.djelatnost"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[i]));
        tipOrg_->addButton(radio, i);
        tip->addRow(radio);
    }
    setOrgTip(chosenOrgTip());
    // The creation boxes stay hidden until an insert starts.
    showCreationBoxes(false);

    auto* extra = new QWidget;
    auto* row = new QHBoxLayout(extra);
    row->setContentsMargins(0, 0, 0, 0);
    detalji_ = new QPushButton("Detalji o firmi");
    detalji_->setObjectName("DetaljiOFirmi");
    baze_ = new QPushButton("Baze podataka firme");
    baze_->setObjectName("BazePodatakaFirme");
    row->addWidget(detalji_);
    row->addWidget(baze_);
    row->addStretch();
    // Index 2 places the button row after the first two items of the form's vertical layout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, extra);
    connect(detalji_, &QPushButton::clicked, this, &TFormAzTabFirma::detaljiOFirmi);
    connect(baze_, &QPushButton::clicked, this, &TFormAzTabFirma::bazePodatakaFirme);

    // Confirming adds the company's own steps to the generic confirm.
    disconnect(potvrdiButton(), &QPushButton::clicked, this, nullptr);
    // A disconnect with a null method removes every clicked connection from the button to this
    // form, so the generic confirm no longer runs by itself; potvrdiFirmu calls potvrdi
    // explicitly.
    connect(potvrdiButton(), &QPushButton::clicked, this, &TFormAzTabFirma::potvrdiFirmu);
    // The extra controls follow the input panel, whichever key or button started or ended the entry.
    inputPanel()->installEventFilter(this);
}

// checkedId is -1 when no radio is checked; std::max turns that into 0, so the result falls back
// to PRED.
std::string TFormAzTabFirma::orgTip() const { return kOrgTips[std::max(0, tipOrg_->checkedId())]; }

void TFormAzTabFirma::setOrgTip(const std::string& orgTip) {
    // An unknown value matches no entry and leaves the current selection unchanged.
    for (int i = 0; i < 3; ++i)
        if (orgTip == kOrgTips[i]) tipOrg_->button(i)->setChecked(true);
}

void TFormAzTabFirma::showCreationBoxes(bool visible) {
    kreirajBaze_->setVisible(visible);
    defaultTabele_->setVisible(visible);
}

bool TFormAzTabFirma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputPanel() && event->type() == QEvent::EnabledChange) {
        const bool editing = editor().editing();
        detalji_->setEnabled(!editing);
        baze_->setEnabled(!editing);
        // The creation boxes show only during an insert, not while an existing row is being
        // changed.
        showCreationBoxes(editor().inserting());
    }
    return TFormAzTab::eventFilter(watched, event);
}

void TFormAzTabFirma::potvrdiFirmu() {
    // Does nothing unless an insert or edit is pending.
    if (!editor().editing()) return;
    // The type and the inserting flag are read before potvrdi, because a successful post ends the
    // editing state.
    const std::string tip = orgTip();
    const bool nova = editor().inserting();
    const bool kreiraj = nova && kreirajBaze_->isChecked();
    if (nova) {
        // If the naziv input is not a QLineEdit, the name checked is empty.
        const auto* typed = qobject_cast<const QLineEdit*>(inputFor("naziv"));
        const std::string naziv = typed ? typed->text().toStdString() : std::string();
        try {
            // When a company with this name already exists, the user may still add another;
            // declining returns with the row still being inserted.
            if (const std::optional<int> existing = firmaPoNazivu(catalogue_, naziv);
                existing && !catalogue_.prompt().ask("Firma \"" + naziv + "\" već postoji (šifra " +
                                                     std::to_string(*existing) +
                                                     "). Želite li ipak dodati još jednu firmu istog naziva?"))
                return;
        } catch (const std::exception& error) {
            // A failed name lookup stops the confirm and leaves the row open.
            catalogue_.prompt().message(error.what());
            return;
        }
    }
    potvrdi();
    if (editor().editing()) return;  // a rule or the server refused the row
    // The type is remembered only after the row has been accepted.
    chosenOrgTip() = tip;

    const db::Dataset& rows = editor().dataset();
    // Values come from the dataset's current row after the post, not from the typed inputs.
    PotvrdaFirme firma{static_cast<int>(rows.asInt("id")), rows.asString("naziv"), static_cast<int>(rows.asInt("tgodina")),
                       tip, nova, kreiraj};
    PotvrdaRezultat rezultat;
    try {
        // The tarvo:: qualifier selects the free function rather than this method of the same
        // name.
        rezultat = tarvo::potvrdiFirmu(catalogue_, firma);
    } catch (const std::exception& error) {
        // An exception is treated like a reported failure, so it appears in the same error
        // message.
        rezultat.failures.push_back(error.what());
    }
    // The creation message is shown whenever creation was requested, even when failures are
    // reported next.
    if (nova && kreiraj) catalogue_.prompt().message(rezultat.creation.message());
    if (!rezultat.failures.empty()) {
        std::string text = "Greška! Podatak nije ažuriran!";
        for (const std::string& failure : rezultat.failures) text += "\n" + failure;
        catalogue_.prompt().message(text);
    }
}

void TFormAzTabFirma::detaljiOFirmi() {
    if (editor().editing()) {
        catalogue_.prompt().message("Prvo dovršite unos/ispravku koju ste započeli!");
        return;
    }
    const db::Dataset& rows = editor().dataset();
    // An empty dataset or a position past the end means there is no company to show.
    if (rows.isEmpty() || rows.eof()) return;
    TFirma firma(static_cast<int>(rows.asInt("id")), rows.asString("naziv"), static_cast<int>(rows.asInt("tgodina")));
    TDetFirme details(catalogue_, firma, this);
    // The details dialog opens only if TDetFirme reports that it loaded.
    if (details.ucitan()) details.exec();
}

void TFormAzTabFirma::bazePodatakaFirme() {
    const db::Dataset& rows = editor().dataset();
    // An empty dataset or eof gives 0, which, like any id below 1, is refused.
    const int id = rows.isEmpty() || rows.eof() ? 0 : static_cast<int>(rows.asInt("id"));
    if (id <= 0) {
        catalogue_.prompt().message("Nema nijedne firme u fokusu!");
        return;
    }
    TFormAzBaza window(catalogue_, id, this);
    // The title gets the id and name appended, for example " (12): " followed by the naziv for id
    // 12.
    window.setWindowTitle(window.windowTitle() + QString::fromStdString(" (" + std::to_string(id) + "): " +
                                                                       rows.asString("naziv")));
    window.exec();
}

}  // namespace tarvo::lifecycle
