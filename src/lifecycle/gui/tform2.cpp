#include "lifecycle/gui/tform2.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "autopost/gui/scheme_editors.h"
#include "data/catalogue/identifiers.h"
#include "journal/gui/code_table_editors.h"
#include "lifecycle/structure/company_year_tables.h"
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
    auto add = [&](const char* caption, std::function<void()> action) {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(button, row / 2, row % 2);
        ++row;
    };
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
        journal::openKontoEditor(data, prompt, this, "_" + session_.company().orgTip);
    });
    add("Kreiraj bazu podataka", [this] { kreirajBazuPodataka(); });
    add("Finansijski pogledi na izvorne dokumente", [this, &data, &prompt] {
        autopost::openViewEditor(data, prompt, session_.company(), session_.catalogue().names(), this);
    });
    add("Sheme finansijskog knjiženja izvornih dokumenata", [this, &data, &prompt] {
        autopost::openSchemeEditor(data, prompt, session_.company(), session_.catalogue().names(), this);
    });
    add("Definicije izvještaja", [this] { prikaziIzvjestaje(); });
    add("FINANSIJSKI SINTETIČKI PODACI", [this, &data, &prompt] {
        yearend::openSynthesisEditor(data, prompt, session_.company().orgTip, this);
    });

    reports_ = new QGroupBox("Odaberi izvještaj", this);
    auto* reportLayout = new QVBoxLayout(reports_);
    reportGrid_ = new QTableWidget(reports_);
    reportGrid_->setColumnCount(2);
    reportGrid_->setHorizontalHeaderLabels({"id", "naziv"});
    reportGrid_->horizontalHeader()->setStretchLastSection(true);
    reportGrid_->verticalHeader()->hide();
    reportGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    reportGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    reportGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reportGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* open = new QAction("otvori definiciju izvještaja", reportGrid_);
    reportGrid_->addAction(open);
    connect(open, &QAction::triggered, this, &TForm2::otvoriDefiniciju);
    connect(reportGrid_, &QTableWidget::cellDoubleClicked, this, &TForm2::otvoriDefiniciju);
    reportLayout->addWidget(reportGrid_);
    auto* close = new QPushButton("zatvori", reports_);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, reports_, &QWidget::hide);
    reportLayout->addWidget(close);
    reports_->hide();
    outer->addWidget(reports_);

    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    outer->addWidget(log_, 1);
}

void TForm2::kreirajBazuPodataka() {
    TDataModule1& data = session_.data();
    try {
        lifecycle::kreirajBazuPodataka(data.MyConnection1(), data.MyConnection2(), data.db_pr, data.db_fin,
                                       [this](const std::string& line) {
                                           log_->appendPlainText(QString::fromStdString(line));
                                       });
    } catch (const std::exception& error) {
        session_.prompt().message(error.what());
    }
}

void TForm2::prikaziIzvjestaje() {
    TDataModule1& data = session_.data();
    try {
        const db::ResultSet rows = data.MyConnection1().query(
            "select id,naziv from " + requireDatabaseName(data.db_pr) + ".izvjestaj");
        reportGrid_->setRowCount(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < 2; ++c)
                reportGrid_->setItem(static_cast<int>(r), static_cast<int>(c),
                                     new QTableWidgetItem(QString::fromStdString(rows.at(r, c).asString())));
    } catch (const std::exception& error) {
        session_.prompt().message(error.what());
        return;
    }
    reports_->show();
}

void TForm2::otvoriDefiniciju() {
    // The item designer is not part of the program yet.
    if (reportGrid_->currentRow() >= 0) QMessageBox::information(this, windowTitle(), "U izradi");
}

}  // namespace tarvo::lifecycle
