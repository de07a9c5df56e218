/*
 * A dialog shell over a cash::CashPrintBase core: it shows the cash konto, the previous balance
 * and its date, two print options, a select button, a print button and a read-only grid. On
 * printing it copies the fields into the core first. TFblagajna and TFdnevnikBlagajne each add
 * their own row 1 of fields, connect the select button to their core and hold that core both as
 * core_ and as a typed reference. On the first show each runs its core's FormActivate and fills
 * the fields; a selection refreshes the grid and, when it succeeds, the balance.
 */
#include "openitems/gui/cash_print_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "data/db/dataset.h"
#include "journal/gui/cell_text.h"
#include "openitems/gui/qt_dates.h"
#include "ui/dataset_model.h"
#include "ui/enter_as_tab.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/user_prompt.h"

namespace tarvo::openitems {
namespace {

using journal::qs;

// A date field with the given object name and display format, and a calendar popup.
QDateEdit* dateEdit(const char* name, const QString& format, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(format);
    edit->setCalendarPopup(true);
    return edit;
}

// The dataset columns the grid shows, in this order.
const std::vector<std::string> kGridColumns = {"datum", "nazivkonta", "potrazuje", "duguje", "opis",
                                               "dokument", "vrsta", "oznaka", "nazivpartnera"};

}  // namespace

CashPrintWindow::CashPrintWindow(std::unique_ptr<cash::CashPrintBase> core, UserPrompt& prompt, const QString& caption,
                                 const QString& selectCaption, QWidget* parent)
    : QDialog(parent), core_(std::move(core)), prompt_(prompt), output_(familyFolder() / "my_preview.pdf") {
    setWindowTitle(caption);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    fields_ = new QGridLayout;
    layout->addLayout(fields_);

    konto_ = new QLineEdit(qs(core_->kontoBlagajne), this);
    konto_->setObjectName("Edit1");
    fields_->addWidget(new QLabel(QString::fromUtf8("Konto blagajne:"), this), 0, 0);
    fields_->addWidget(konto_, 0, 1);
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName("Edit2");
    edit2_->setAlignment(Qt::AlignRight);
    edit3_ = dateEdit("Edit3", "dd.MM.yyyy.", this);
    fields_->addWidget(new QLabel(QString::fromUtf8("Prethodni saldo:"), this), 2, 0);
    fields_->addWidget(edit2_, 2, 1);
    fields_->addWidget(new QLabel(QString::fromUtf8("od dana"), this), 2, 2);
    fields_->addWidget(edit3_, 2, 3);

    partner_ = new QCheckBox(QString::fromUtf8("ako postoji partner, opis će činiti naziv konta i partnera"), this);
    partner_->setObjectName("CBsaNazivomPartnera");
    // Both options start checked and reach the core only through readFields when printing.
    partner_->setChecked(true);
    paper_ = new QCheckBox(QString::fromUtf8("štedi papir (ne prelazi na novu stranu dok god ne moraš)"), this);
    paper_->setObjectName("CBstediPapir");
    paper_->setChecked(true);
    layout->addWidget(partner_);
    layout->addWidget(paper_);

    auto* buttons = new QHBoxLayout;
    select_ = new QPushButton(selectCaption, this);
    select_->setObjectName("AOLButton1");
    print_ = new QPushButton(QString::fromUtf8("Štampaj"), this);
    print_->setObjectName("ImageButton1");
    // Not auto-default, so pressing Enter, which EnterAsTab handles, does not click them.
    select_->setAutoDefault(false);
    print_->setAutoDefault(false);
    buttons->addWidget(select_);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    // Only printing is connected here; each subclass connects the select button to its own
    // handler.
    connect(print_, &QPushButton::clicked, this, &CashPrintWindow::ImageButton1Click);
    ui::EnterAsTab::installOn(this);
}

CashPrintWindow::~CashPrintWindow() = default;

// Takes effect on the next print.
void CashPrintWindow::setOutput(std::filesystem::path output, bool openViewer) {
    output_ = std::move(output);
    openViewer_ = openViewer;
}

bool CashPrintWindow::readFields() {
    // The konto and the options are written to the core before the balance is checked, so they
    // change even when the balance is refused.
    core_->kontoBlagajne = konto_->text().trimmed().toStdString();
    core_->options.saNazivomPartnera = partner_->isChecked();
    core_->options.stediPapir = paper_->isChecked();
    const std::optional<double> saldo = tryParseAmount(edit2_->text().toStdString(), true);
    // An unparsable previous balance stops the print and returns the focus to its field.
    if (!saldo) {
        prompt_.message("Prethodni saldo nije ispravan iznos!");
        edit2_->setFocus();
        return false;
    }
    core_->prethodni.saldo = *saldo;
    core_->prethodni.datum = dateOf(edit3_->date());
    return true;
}

void CashPrintWindow::showBalance() {
    // The balance text comes from cash::balanceText and the date from the core.
    edit2_->setText(qs(cash::balanceText(core_->prethodni.saldo)));
    edit3_->setDate(qdate(core_->prethodni.datum));
}

void CashPrintWindow::showRows() {
    db::Dataset* rows = core_->rows();
    // With no dataset yet, the grid keeps the model it had.
    if (!rows) return;
    // The model reads the core's dataset through kGridColumns, with cell text from
    // journal::cellText.
    model_ = std::make_unique<ui::DatasetModel>(*rows, kGridColumns, journal::cellText);
    grid_->setModel(model_.get());
}

void CashPrintWindow::ImageButton1Click() {
    // The core prints only when every field was read successfully.
    if (readFields()) core_->ImageButton1Click(output_, openViewer_);
}

// ---- BLAGAJNA ----

TFblagajna::TFblagajna(db::Connection& fin, cash::CashTables tables, int businessYear, std::string companyName,
                       std::optional<cash::CashVoucherPrint::FirstLine> firstLine, UserPrompt& prompt, QWidget* parent)
    : CashPrintWindow(std::make_unique<cash::CashVoucherPrint>(fin, std::move(tables), businessYear, prompt), prompt,
                      QString::fromUtf8("BLAGAJNA"), QString::fromUtf8("Pripremi naloge"), parent),
      voucher_(static_cast<cash::CashVoucherPrint&>(*core_)),
      firstLine_(firstLine) {
    voucher_.options.companyName = std::move(companyName);
    naDan_ = dateEdit("DateTimePicker1", "dd.MM.yyyy", this);
    fields()->addWidget(new QLabel(QString::fromUtf8("Na dan:"), this), 1, 0);
    fields()->addWidget(naDan_, 1, 1);
    connect(izdvojiButton(), &QPushButton::clicked, this, &TFblagajna::AOLButton1Click);
    // Date changes made while activated_ is false are ignored, so dates set by code in showEvent
    // and AOLButton1Click do not recompute the balance.
    connect(naDan_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!activated_) return;
        voucher_.kontoBlagajne = kontoBlagajne()->text().trimmed().toStdString();
        voucher_.naDan = dateOf(date);
        // The balance fields are refreshed only when racunajPrethodniSaldo reports success.
        if (voucher_.racunajPrethodniSaldo()) showBalance();
    });
}

void TFblagajna::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The activation runs once; later shows only call the base handler.
    if (activated_) return;
    voucher_.FormActivate(firstLine_);
    // A default Date means the core has no day yet, so the previous balance's date is shown
    // instead.
    naDan_->setDate(qdate(voucher_.naDan == Date{} ? voucher_.prethodni.datum : voucher_.naDan));
    showBalance();
    // Set last, so the setDate above does not trigger the recomputation.
    activated_ = true;
}

void TFblagajna::AOLButton1Click() {
    // The typed konto is handed to the core before it selects.
    voucher_.kontoBlagajne = kontoBlagajne()->text().trimmed().toStdString();
    const bool selected = voucher_.AOLButton1Click();
    showRows();
    if (!selected) return;
    // activated_ is cleared around setDate so the core's new naDan is shown without recomputing
    // the balance.
    activated_ = false;
    naDan_->setDate(qdate(voucher_.naDan));
    activated_ = true;
    showBalance();
}

// ---- DNEVNIK BLAGAJNE ZA PERIOD ----

TFdnevnikBlagajne::TFdnevnikBlagajne(db::Connection& fin, cash::CashTables tables, int businessYear,
                                     long long cashVoucherType, std::string companyName, UserPrompt& prompt,
                                     QWidget* parent)
    : CashPrintWindow(std::make_unique<cash::CashPeriodPrint>(fin, std::move(tables), businessYear, cashVoucherType,
                                                              prompt),
                      prompt, QString::fromUtf8("DNEVNIK BLAGAJNE ZA PERIOD"), QString::fromUtf8("Izdvoji stavke"),
                      parent),
      period_(static_cast<cash::CashPeriodPrint&>(*core_)) {
    period_.options.companyName = std::move(companyName);
    od_ = new QSpinBox(this);
    od_->setObjectName("SpinEdit1");
    do_ = new QSpinBox(this);
    do_->setObjectName("SpinEdit2");
    // Both spin boxes take months 1 to 12.
    for (QSpinBox* month : {od_, do_}) month->setRange(1, 12);
    fields()->addWidget(new QLabel(QString::fromUtf8("od:"), this), 1, 0);
    fields()->addWidget(od_, 1, 1);
    fields()->addWidget(new QLabel(QString::fromUtf8("do:"), this), 1, 2);
    fields()->addWidget(do_, 1, 3);
    connect(izdvojiButton(), &QPushButton::clicked, this, &TFdnevnikBlagajne::AOLButton1Click);
}

void TFdnevnikBlagajne::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    // Here activated_ only prevents a second activation; no handler in this class reads it.
    activated_ = true;
    // The current month goes to FormActivate, and the spin boxes then show the core's odMjeseca
    // and doMjeseca.
    period_.FormActivate(QDate::currentDate().month());
    od_->setValue(period_.odMjeseca);
    do_->setValue(period_.doMjeseca);
    showBalance();
}

void TFdnevnikBlagajne::AOLButton1Click() {
    period_.kontoBlagajne = kontoBlagajne()->text().trimmed().toStdString();
    period_.odMjeseca = od_->value();
    period_.doMjeseca = do_->value();
    // The konto and the month range are copied into the core first; the grid is refreshed whatever
    // the result, and the balance only on success.
    const bool selected = period_.AOLButton1Click();
    showRows();
    if (selected) showBalance();
}

}  // namespace tarvo::openitems
