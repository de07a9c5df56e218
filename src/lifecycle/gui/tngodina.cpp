/*
 * Dialog for opening a new business year, either for one given company or, when none is passed,
 * for all companies. It has a year selector and one tab per application. Each tab holds check
 * lists of tables whose contents are carried over and a box for generating the opening balance;
 * the last tab also has a payroll copy option. otvoriNovuGodinu turns the controls into
 * NovaGodinaOpcije through opcije and, for a single company, may ask about a revenue/expense
 * warning first. It then runs OtvaranjeNoveGodine with a callback that streams log lines and adds
 * the returned entries to opened_, which otvoreno reports. A context menu shows the old and new
 * company descriptions side by side.
 */
#include "lifecycle/gui/tngodina.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/gui/table_check_list.h"
#include "util/dates.h"

namespace tarvo::lifecycle {
namespace {

constexpr const char* kTabCaptions[] = {
    "Tarvo - Finansijsko knjigovodstvo", "Kvedo - Materijalno knjigovodstvo",
    "Rulenbaro - Operativa:Fakturisanje, KUF, KIF, akcizne markice", "Zelu - Obračun plata/plaća"};
constexpr const char* kCarryLabel = "OZNAČITI TABELE ČIJI SADRŽAJ TREBA PRENIJETI IZ PRETHODNE GODINE:";

}  // namespace

TnGodina::TnGodina(TDM_firma& catalogue, std::optional<TFirma> staraFirma, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), stara_(std::move(staraFirma)) {
    setObjectName("nGodina");
    const std::string suffix =
        stara_ ? " - samo za firmu ID:" + std::to_string(stara_->id) + " - " + stara_->naziv + " - " +
                     std::to_string(stara_->godina)
               : std::string(" - za sve postojeće firme (tekuća godina se gleda kao stara)");
    setWindowTitle(QString::fromStdString("Otvaranje nove godine" + suffix));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(" PREGLEDATI SVE OPCIJE ZA SVAKU OD PRIKAZANIH APLIKACIJA !"));
    top->addStretch();
    top->addWidget(new QLabel("NOVA GODINA JE:"));
    year_ = new QComboBox;
    year_->setObjectName("ComboBox1");
    // Offers 2010 through 2050; if the current year is outside that range, setCurrentText finds no
    // match and 2010, the first item, stays selected.
    for (int year = 2010; year <= 2050; ++year) year_->addItem(QString::number(year));
    year_->setCurrentText(QString::number(static_cast<int>(today().year())));
    top->addWidget(year_);
    layout->addLayout(top);

    // Year 0 is used here only to get the default table lists; opcije later applies the chosen
    // year.
    const NovaGodinaOpcije initial = pocetneOpcije(0);
    // There are five lists but four tabs: the fourth tab shows lists 3 and 4 side by side.
    for (size_t n = 0; n < lists_.size(); ++n) lists_[n] = tableCheckList(initial.liste[n].tabele);
    auto* tabs = new QTabWidget;
    for (size_t n = 0; n < 4; ++n) {
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        balances_[n] = new QCheckBox(QString::fromUtf8("Generisati početno stanje"));
        // Tabs 0 to 2 get one list each; tab 3 gets the payroll and transfer-order lists plus the
        // payroll copy box.
        if (n < 3) {
            pageLayout->addWidget(new QLabel(QString::fromUtf8(kCarryLabel)));
            pageLayout->addWidget(lists_[n], 1);
        } else {
            auto* both = new QHBoxLayout;
            for (auto [caption, list] : {std::pair{"TABELE ZA OBRAČUN PLATA:", lists_[3]},
                                         std::pair{"TABELE ZA GENERISANJE VIRMANA:", lists_[4]}}) {
                auto* column = new QVBoxLayout;
                column->addWidget(new QLabel(QString::fromUtf8(caption)));
                column->addWidget(list, 1);
                both->addLayout(column);
            }
            pageLayout->addWidget(new QLabel(QString::fromUtf8(kCarryLabel)));
            pageLayout->addLayout(both, 1);
            // payroll_ is created only on the last tab, which the loop always reaches, so opcije
            // can read it.
            payroll_ = new QCheckBox(QString::fromUtf8("kopiraj obračune koji pripadaju novoj godini"));
            payroll_->setChecked(true);
            pageLayout->addWidget(payroll_);
        }
        pageLayout->addWidget(balances_[n]);
        tabs->addTab(page, QString::fromUtf8(kTabCaptions[n]));
    }
    layout->addWidget(tabs, 1);
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton("Otvori novu godinu!");
    open->setObjectName("OtvoriNovuGodinu");
    auto* close = new QPushButton("Izlaz/odustani");
    for (QPushButton* button : {open, close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &TnGodina::otvoriNovuGodinu);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* menu = new QMenu(this);
    menu->addAction("ispitaj firme", this, [this] { catalogue_.prompt().message(ispitajFirme()); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position in widget coordinates; mapToGlobal converts it for popup.
    connect(this, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) { menu->popup(mapToGlobal(at)); });
    resize(820, 680);
}

NovaGodinaOpcije TnGodina::opcije() const {
    // Starts from the defaults for the chosen year, which is the combo text parsed as an integer,
    // then replaces the table lists and flags with the dialog's settings.
    NovaGodinaOpcije opcije = pocetneOpcije(year_->currentText().toInt());
    for (size_t n = 0; n < lists_.size(); ++n) opcije.liste[n].tabele = tickedTables(lists_[n]);
    // balances_ follows tab order: 0 Tarvo, 1 Kvedo, 2 Rulenbaro, 3 Zelu.
    opcije.stanjeTarvo = balances_[0]->isChecked();
    opcije.stanjeKvedo = balances_[1]->isChecked();
    opcije.stanjeRulenbaro = balances_[2]->isChecked();
    opcije.stanjeZelu = balances_[3]->isChecked();
    opcije.obracuniZelu = payroll_->isChecked();
    return opcije;
}

std::string TnGodina::ispitajFirme() const {
    // Without a selected company, a default-constructed TFirma is described, and the new company
    // copies its id and name with the chosen year.
    const TFirma stara = stara_.value_or(TFirma());
    const TFirma nova(stara.id, stara.naziv, year_->currentText().toInt());
    return "Stara firma:\r" + stara.opis() + "Nova firma:\r" + nova.opis();
}

void TnGodina::otvoriNovuGodinu() {
    // Each line is appended, then pending non-input events are processed, so the log repaints
    // during a long run while clicks and keys stay queued.
    OtvaranjeNoveGodine otvaranje(catalogue_, catalogue_.prompt(), [this](const std::string& line) {
        log_->appendPlainText(QString::fromStdString(line));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    try {
        // The warning check runs only for a single company; an empty warning skips the question,
        // and declining it returns before anything is opened.
        const std::string warning =
            stara_ ? upozorenjeZaPrihodeIRashode(catalogue_.MyConnection1(), *stara_) : std::string();
        if (!warning.empty() && !catalogue_.prompt().ask(warning + "\n\nŽelite li ipak otvoriti novu godinu?")) return;
        const NovaGodinaRezultat rezultat = otvaranje.otvori(stara_, opcije());
        // Entries are appended, so repeated runs in the same dialog accumulate, and otvoreno stays
        // true after the first run that opened anything.
        opened_.insert(opened_.end(), rezultat.otvorene.begin(), rezultat.otvorene.end());
    } catch (const std::exception& error) {
        // When otvori throws, its message is shown and opened_ is left as it was.
        catalogue_.prompt().message(error.what());
    }
}

}  // namespace tarvo::lifecycle
