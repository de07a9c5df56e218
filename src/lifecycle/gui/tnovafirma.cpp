/*
 * Builds the dialog for opening a new company's databases, with one tab per entry of
 * pocetnePopune(). Each tab holds a check list of tables to carry over, the name of the source
 * database and a confirmation box. The widgets of each tab are kept in tabs_ in tab order, so
 * kreirajIPreuzmi and zapamtiIzvore read them back by the same index that pocetnePopune() and
 * izvorneBaze() use. Creation runs through tarvo::kreirajIPreuzmi, whose progress lines go to the
 * read-only log, and source names are stored as global parameters under each source's key.
 */
#include "lifecycle/gui/tnovafirma.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/company/popuna_firme.h"
#include "lifecycle/gui/table_check_list.h"

namespace tarvo::lifecycle {
namespace {

// Captions are picked by tab index, so their order must match pocetnePopune() and izvorneBaze().
constexpr const char* kTabCaptions[] = {
    "Tarvo - Finansijsko knjigovodstvo", "Kvedo - Materijalno knjigovodstvo",
    "Rulenbaro - Operativa:Fakturisanje, KUF, KIF, akcizne markice", "Zelu - Obračun plata/plaća"};

}  // namespace

TNovaFirma::TNovaFirma(TDM_firma& catalogue, TFirma firma, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), firma_(std::move(firma)) {
    setObjectName("NovaFirma");
    setWindowTitle(QString::fromUtf8("Otvaranje nove firme - ID:%1 - %2 - %3")
                       .arg(firma_.id)
                       .arg(QString::fromStdString(firma_.naziv))
                       .arg(firma_.godina));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs, 1);
    const std::vector<PopunaLista> lists = pocetnePopune();
    for (size_t i = 0; i < lists.size(); ++i) {
        // izvorneBaze() is indexed with the same i as lists, so entry i of both describes the same
        // tab.
        const IzvornaBaza& source = izvorneBaze()[i];
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(new QLabel(QString::fromUtf8("OZNAČITI TABELE ČIJI SADRŽAJ TREBA PRENIJETI IZ PRETHODNE GODINE:")));
        // Tab keeps plain pointers; the widgets are owned by the page once its layout takes them.
        Tab tab{tableCheckList(lists[i].tabele), new QLineEdit, new QCheckBox(QString::fromUtf8("potvrdi izbor tabela za prenos sadržaja"))};
        pageLayout->addWidget(tab.list, 1);
        auto* form = new QFormLayout;
        const std::string stored = catalogue_.izGlobPar(source.kljuc);
        // A stored global parameter wins, and an empty stored value falls back to the source's
        // default name.
        tab.source->setText(QString::fromStdString(stored.empty() ? source.podrazumijevano : stored));
        form->addRow("Ime izvorne baze:", tab.source);
        pageLayout->addLayout(form);
        pageLayout->addWidget(tab.confirm);
        tabs->addTab(page, QString::fromUtf8(kTabCaptions[i]));
        // Tabs are pushed in tab order, which the index-based accessors and both handlers rely on.
        tabs_.push_back(tab);
    }
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    auto* create = new QPushButton(QString::fromUtf8("KREIRAJ BAZE I PREUZMI ODABRANE TABELE"));
    auto* remember = new QPushButton("zapamti imena izvornih baza");
    auto* cancel = new QPushButton("ODUSTANI");
    for (QPushButton* button : {create, remember, cancel}) {
        // With autoDefault off, pressing Enter in the source field does not press one of these
        // buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(create, &QPushButton::clicked, this, &TNovaFirma::kreirajIPreuzmi);
    connect(remember, &QPushButton::clicked, this, &TNovaFirma::zapamtiIzvore);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 620);
}

void TNovaFirma::kreirajIPreuzmi() {
    // A fresh list from pocetnePopune() gets the current ticks and confirmations. On success the
    // dialog closes with accept. On any std::exception the message is shown and the dialog stays
    // open with its log.
    std::vector<PopunaLista> lists = pocetnePopune();
    std::map<DbRole, std::string> sources;
    for (size_t i = 0; i < lists.size(); ++i) {
        lists[i].potvrdjeno = tabs_[i].confirm->isChecked();
        lists[i].tabele = tickedTables(tabs_[i].list);
        // Sources are keyed by the role of the tab's source database, with surrounding spaces
        // trimmed.
        sources[izvorneBaze()[i].role] = tabs_[i].source->text().trimmed().toStdString();
    }
    try {
        tarvo::kreirajIPreuzmi(catalogue_, firma_, lists, sources,
                               [this](const std::string& line) { log_->appendPlainText(QString::fromStdString(line)); });
        accept();
    } catch (const std::exception& error) {
        catalogue_.prompt().message(error.what());
    }
}

void TNovaFirma::zapamtiIzvore() {
    // In port mode nothing is stored and the user is told why.
    if (catalogue_.hostArgument().portMode()) {
        catalogue_.prompt().message("U radu preko porta imena izvornih baza se ne pamte.");
        return;
    }
    // Each tab's trimmed name is written under its source's key, including an empty name.
    for (size_t i = 0; i < tabs_.size(); ++i)
        catalogue_.uGlobPar(izvorneBaze()[i].kljuc, tabs_[i].source->text().trimmed().toStdString());
}

}  // namespace tarvo::lifecycle
