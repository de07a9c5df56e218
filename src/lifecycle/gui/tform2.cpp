/*
 * Administration dialog: a two-column grid of buttons, each of which opens an editor for the
 * session's company or runs a maintenance step, with a read-only log below and a context-menu
 * action for the FMK import. The button lambdas call session_.company() and session_.catalogue()
 * when clicked, so they always use the session's current values. prenosIzFmk runs the import
 * window modally, then closes and reopens the data module's tables. kreirajBazuPodataka streams
 * each reported line into the log and shows a thrown exception through the session prompt.
 */
#include "lifecycle/gui/tform2.h"

#include <QAction>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "autopost/gui/scheme_editors.h"
#include "data/db/error.h"
#include "journal/gui/code_table_editors.h"
#include "lifecycle/gui/tffmk_to_kelma.h"
#include "lifecycle/structure/company_year_tables.h"
#include "reporting/gui/report_definition_windows.h"
#include "shell/startup/session.h"
#include "yearend/gui/tform_az_sinteza_fin.h"

namespace tarvo::lifecycle {

TForm2::TForm2(Session& session, bool identBrojPartneraObavezan, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("Form2");
    setWindowTitle("ADMINISTRACIJA");
    auto* outer = new QVBoxLayout(this);
    auto* layout = new QGridLayout;
    outer->addLayout(layout);
    int row = 0;
    // Places buttons left to right, then top to bottom: grid row is row/2 and column row%2, so
    // button 0 goes to (0,0), 1 to (0,1) and 2 to (1,0).
    auto add = [&](const char* caption, std::function<void()> action) {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(button, row / 2, row % 2);
        ++row;
    };
    // data and prompt are taken once here and captured by reference in the button lambdas, so the
    // objects they refer to must outlive the dialog.
    TDataModule1& data = session_.data();
    UserPrompt& prompt = session_.prompt();

    add("PARAMETAR", [this, &data, &prompt] {
        journal::openParametarEditor(data, prompt, session_.catalogue().names(), this);
    });
    add("PARTNER", [this, &data, &prompt, identBrojPartneraObavezan] {
        journal::openPartnerEditor(data, prompt, this, identBrojPartneraObavezan);
    });
    add("VRSTA NALOGA", [this, &data, &prompt] { journal::openVrstaNalEditor(data, prompt, this); });
    add("KONTO", [this, &data, &prompt] {
        // The konto editor gets the organisation type with a leading underscore, for example
        // "_PRED" for an orgTip of "PRED".
        journal::openKontoEditor(data, prompt, this, "_" + session_.company().orgTip);
    });
    add("Kreiraj bazu podataka", [this] { kreirajBazuPodataka(); });
    add("Finansijski pogledi na izvorne dokumente", [this, &data, &prompt] {
        autopost::openViewEditor(data, prompt, session_.company(), session_.catalogue().names(), this);
    });
    add("Sheme finansijskog knjiženja izvornih dokumenata", [this, &data, &prompt] {
        autopost::openSchemeEditor(data, prompt, session_.company(), session_.catalogue().names(), this);
    });
    add("Definicije izvještaja", [this] { reporting::openReportDesigner(session_, this); });
    add("FINANSIJSKI SINTETIČKI PODACI", [this, &data, &prompt] {
        yearend::openSynthesisEditor(data, prompt, session_.company().orgTip, this);
    });

    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    outer->addWidget(log_, 1);

    auto* fmk = new QAction("FMK->KELMA", this);
    connect(fmk, &QAction::triggered, this, &TForm2::prenosIzFmk);
    addAction(fmk);
    // With ActionsContextMenu, a right click lists the widget's actions, which here include
    // FMK->KELMA.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TForm2::prenosIzFmk() {
    {
        // The inner scope destroys the import window before the tables are closed and reopened.
        TFFMKtoKELMA window(session_.catalogue(), session_.prompt(), this);
        window.postaviZaFirmu(session_.company().id, session_.company().godina);
        window.exec();
    }
    TDataModule1& data = session_.data();
    // Closing and reopening makes the data module read the tables again after the import.
    data.zatvoriTabele();
    try {
        data.otvoriTabele();
    } catch (const db::DbError& error) {
        session_.prompt().message(error.what());
    }
}

void TForm2::kreirajBazuPodataka() {
    TDataModule1& data = session_.data();
    try {
        // Each line the routine reports is appended as it arrives, so when an exception ends the
        // run, the lines logged before the failure stay visible.
        lifecycle::kreirajBazuPodataka(data.MyConnection1(), data.MyConnection2(), data.db_pr, data.db_fin,
                                       [this](const std::string& line) {
                                           log_->appendPlainText(QString::fromStdString(line));
                                       });
    } catch (const std::exception& error) {
        session_.prompt().message(error.what());
    }
}

}  // namespace tarvo::lifecycle
