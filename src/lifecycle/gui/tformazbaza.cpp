/*
 * Editor form for one company's database registrations, built on the generic TFormAzTab with a
 * BazaEditor created for the given fid. The constructor adds line inputs, a choice list filled
 * from the editor's vbaze dataset, and a button that asks the catalogue to create the databases
 * and tables for that fid. The button is enabled only while no record is being edited; an event
 * filter on the input panel re-evaluates this each time the panel's enabled state changes.
 */
#include "lifecycle/gui/tformazbaza.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/company/firma_tables.h"

namespace tarvo::lifecycle {

TFormAzBaza::TFormAzBaza(TDM_firma& catalogue, int fid, QWidget* parent)
    : TFormAzTab(std::make_unique<BazaEditor>(catalogue, catalogue.prompt(), fid), parent), catalogue_(catalogue),
      fid_(fid) {
    setObjectName("FormAzBaza");
    QFormLayout* group = addInputGroup("Baza podataka");
    inputs().addLine(group, editor(), "id", "id", {}, true);
    inputs().addLine(group, editor(), "fid", "fid", {}, true);
    inputs().addLine(group, editor(), "naziv", "naziv");
    inputs().addLine(group, editor(), "godina", "godina");
    inputs().addLine(group, editor(), "status", "status", "tekuca, stara, arhiva");
    inputs().addLine(group, editor(), "host", "host");
    std::vector<journal::RecordInputs::Choice> roles;
    const db::Dataset& vbaze = static_cast<BazaEditor&>(editor()).vbaze();
    // Each vbaze row becomes one choice, with its naziv shown and its id stored in vbid; the list
    // is read only once, at construction.
    for (size_t i = 0; i < vbaze.recordCount(); ++i)
        roles.push_back({QString::fromStdString(vbaze.valueAt(i, "naziv").asString()), vbaze.valueAt(i, "id").asString()});
    inputs().addChoice(addInputGroup("vbNaziv"), "vbid", "vbNaziv", roles);

    kreiraj_ = new QPushButton("Kreiraj bazu i tabele");
    kreiraj_->setObjectName("KreirajBazuITabele");
    auto* row = new QHBoxLayout;
    row->addWidget(kreiraj_);
    row->addStretch();
    // static_cast requires TFormAzTab's top layout to be a QVBoxLayout; index 2 puts the button
    // row after its first two items.
    static_cast<QVBoxLayout*>(layout())->insertLayout(2, row);
    connect(kreiraj_, &QPushButton::clicked, this, &TFormAzBaza::kreirajBazuITabele);
    // Disabled while a record is typed: the state follows the input panel.
    inputPanel()->installEventFilter(this);
    // Sets the starting state, because the filter reacts only to later EnabledChange events.
    kreiraj_->setEnabled(!editor().editing());
}

bool TFormAzBaza::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputPanel() && event->type() == QEvent::EnabledChange) kreiraj_->setEnabled(!editor().editing());
    return TFormAzTab::eventFilter(watched, event);
}

void TFormAzBaza::kreirajBazuITabele() {
    // This guard covers direct calls as well as the button, so nothing is created while a record
    // is unsaved.
    if (editor().editing()) return;
    try {
        // Only fid is set in the filter; the second field is left empty.
        catalogue_.kreirajBazeITabele(BazaFilter{fid_, std::nullopt});
    } catch (const std::exception& error) {
        catalogue_.prompt().message(error.what());
    }
}

}  // namespace tarvo::lifecycle
