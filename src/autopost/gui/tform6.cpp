/*
 * Provides the dialog for posting source documents by scheme. The widgets only collect input:
 * readControls copies them into the filter of `run_`, an AutomatskoKontiranje, before each action,
 * and `run_` does the querying and posting. On first show the run is activated with today's date
 * and the view list and period are filled from it. When the run is automatic, the test and posting
 * start by themselves once the event loop resumes.
 */
#include "autopost/gui/tform6.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "reporting/gui/tfmultiizbor.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// Converts field by field between Date and QDate; neither direction checks that the date is valid.
QDate qdate(const Date& date) {
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

Date dateOf(const QDate& date) {
    return Date{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
                std::chrono::day(static_cast<unsigned>(date.day()))};
}

}  // namespace

TForm6::TForm6(VoucherEntry& entry, SchemePostingContext context, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt), run_(entry, std::move(context), prompt) {
    setWindowTitle(QString::fromUtf8(AutomatskoKontiranje::kCaption));
    setObjectName("TForm6");
    setStyleSheet("QDialog#TForm6 { background-color: #87CEEB; }");
    build();
}

TForm6::~TForm6() = default;

void TForm6::build() {
    auto* layout = new QVBoxLayout(this);

    auto* viewGroup = new QGroupBox(QString::fromUtf8("Izvorni dokument koji se kontira:"), this);
    auto* viewLayout = new QVBoxLayout(viewGroup);
    views_ = new QListWidget(viewGroup);
    views_->setObjectName("DBGrid1");
    viewLayout->addWidget(views_);
    layout->addWidget(viewGroup);
    // currentRowChanged also fires while the list is being filled; onViewChanged ignores those
    // calls through `filling_`.
    connect(views_, &QListWidget::currentRowChanged, this, &TForm6::onViewChanged);

    auto* periodGroup = new QGroupBox(QString::fromUtf8("Dokumenti koji će se kontirati imaju datume u periodu:"), this);
    auto* periodLayout = new QHBoxLayout(periodGroup);
    dateTimePicker1_ = new QDateEdit(periodGroup);
    dateTimePicker2_ = new QDateEdit(periodGroup);
    for (QDateEdit* date : {dateTimePicker1_, dateTimePicker2_}) {
        date->setDisplayFormat("dd.MM.yyyy");
        date->setCalendarPopup(true);
    }
    checkBox1_ = new QCheckBox(QString::fromUtf8("koristi ovaj uslov"), periodGroup);
    periodLayout->addWidget(new QLabel(QString::fromUtf8("od"), periodGroup));
    periodLayout->addWidget(dateTimePicker1_);
    periodLayout->addWidget(new QLabel(QString::fromUtf8("do"), periodGroup));
    periodLayout->addWidget(dateTimePicker2_);
    periodLayout->addWidget(checkBox1_);
    layout->addWidget(periodGroup);

    auto* numberGroup = new QGroupBox(QString::fromUtf8("Obuhvatiti dokumente sa brojevima u intervalu:"), this);
    auto* numberLayout = new QHBoxLayout(numberGroup);
    edit1_ = new QLineEdit("0", numberGroup);
    // Defaults: numbers 0 to 99999 with the number condition on, and the period condition off.
    edit2_ = new QLineEdit("99999", numberGroup);
    checkBox2_ = new QCheckBox(QString::fromUtf8("koristi ovaj uslov"), numberGroup);
    checkBox2_->setChecked(true);
    numberLayout->addWidget(new QLabel(QString::fromUtf8("od"), numberGroup));
    numberLayout->addWidget(edit1_);
    numberLayout->addWidget(new QLabel(QString::fromUtf8("do"), numberGroup));
    numberLayout->addWidget(edit2_);
    numberLayout->addWidget(checkBox2_);
    layout->addWidget(numberGroup);

    auto* kindsRow = new QHBoxLayout;
    kindsLabel_ = new QLabel(QString::fromUtf8("USLOV ZA VRSTE DOKUMENATA (AKO POSTOJE):"), this);
    edit3_ = new QLineEdit(this);
    edit3_->setObjectName("Edit3");
    edit3_->setToolTip(QString::fromUtf8(
        "Izraz mogu da čine podizrazi razdvojeni znakom ';' koji se interpretira kao logičko 'ili'. Podizrazima se "
        "može osim jedinstvene vrijednosti definisati i interval ukoliko sadrže znak ':' koji bi se trebao naći "
        "između dvije jedinstvene vrijednosti, manje lijevo od znaka ':' i veće desno od njega."));
    bbVrsteDok_ = new QPushButton(QString::fromUtf8("pokaži"), this);
    bbHelp_ = new QPushButton(this);
    bbHelp_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    bitBtn1_ = new QPushButton(QString::fromUtf8("postavi kao standard"), this);
    kindsRow->addWidget(kindsLabel_);
    kindsRow->addWidget(edit3_, 1);
    kindsRow->addWidget(bbVrsteDok_);
    kindsRow->addWidget(bbHelp_);
    kindsRow->addWidget(bitBtn1_);
    layout->addLayout(kindsRow);

    auto* idsRow = new QHBoxLayout;
    edokIds_ = new QLineEdit(this);
    edokIds_->setObjectName("EdokIds");
    edokIds_->setReadOnly(true);
    idsRow->addWidget(new QLabel(QString::fromUtf8("ID-ovi dokumenata:"), this));
    idsRow->addWidget(edokIds_, 1);
    layout->addLayout(idsRow);

    auto* buttons = new QHBoxLayout;
    cbSheme_ = new QPushButton(QString::fromUtf8("VIDI ŠEME"), this);
    cbSamoNeobradjeni_ = new QCheckBox(QString::fromUtf8("Nudi samo neobrađene"), this);
    // Only unprocessed documents are offered by default.
    cbSamoNeobradjeni_->setChecked(true);
    button1_ = new QPushButton(QString::fromUtf8("odustani"), this);
    button2_ = new QPushButton(QString::fromUtf8("KONTIRAJ"), this);
    bbTest_ = new QPushButton(QString::fromUtf8("TEST"), this);
    // Without autoDefault, pressing Enter in a line edit does not click one of these buttons, such
    // as KONTIRAJ.
    for (QPushButton* button : {cbSheme_, button1_, button2_, bbTest_}) button->setAutoDefault(false);
    buttons->addWidget(cbSheme_);
    buttons->addWidget(cbSamoNeobradjeni_);
    buttons->addStretch(1);
    buttons->addWidget(bbTest_);
    buttons->addWidget(button2_);
    buttons->addWidget(button1_);
    layout->addLayout(buttons);

    connect(bbVrsteDok_, &QPushButton::clicked, this, &TForm6::BBvrsteDokClick);
    connect(bbHelp_, &QPushButton::clicked, this, &TForm6::BBhelpClick);
    connect(bitBtn1_, &QPushButton::clicked, this, &TForm6::BitBtn1Click);
    connect(cbSheme_, &QPushButton::clicked, this, &TForm6::CBshemeClick);
    connect(button1_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button2_, &QPushButton::clicked, this, &TForm6::Button2Click);
    connect(bbTest_, &QPushButton::clicked, this, &TForm6::BBtestClick);
    resize(720, 520);
}

void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The activation runs on the first show only, even if the dialog is shown again.
    if (shown_) return;
    shown_ = true;
    run_.aktiviraj(tarvo::today());
    filling_ = true;
    views_->clear();
    for (const PostingView& view : run_.views()) views_->addItem(text(view.opis));
    // No row is selected when the run has no current view.
    if (run_.currentIndex()) views_->setCurrentRow(static_cast<int>(*run_.currentIndex()));
    filling_ = false;
    // The dereferences rely on aktiviraj having set both period dates.
    dateTimePicker1_->setDate(qdate(*run_.filter().from));
    dateTimePicker2_->setDate(qdate(*run_.filter().to));
    showView();
    // A zero timer defers the automatic run until the event loop is running, so accept or reject
    // close a dialog already shown.
    if (run_.automatski()) QTimer::singleShot(0, this, &TForm6::automatskiKontiraj);
}

void TForm6::onViewChanged(int row) {
    if (filling_ || row < 0) return;
    run_.setCurrentView(static_cast<std::size_t>(row));
    showView();
}

void TForm6::showView() {
    // The kinds controls are enabled only when the current view has a document kind; the kinds
    // text is shown either way.
    const bool kinds = run_.kind().has_value();
    kindsLabel_->setEnabled(kinds);
    edit3_->setEnabled(kinds);
    edit3_->setText(text(run_.filter().kinds));
    bbVrsteDok_->setVisible(kinds);
    bbHelp_->setVisible(kinds);
    edokIds_->setText(text(run_.edokIds()));
}

void TForm6::readControls() {
    DocumentFilter& filter = run_.filter();
    filter.usePeriod = checkBox1_->isChecked();
    filter.from = dateOf(dateTimePicker1_->date());
    filter.to = dateOf(dateTimePicker2_->date());
    filter.useNumbers = checkBox2_->isChecked();
    filter.numberFrom = edit1_->text().toStdString();
    filter.numberTo = edit2_->text().toStdString();
    // Without a kind, any text left in the kinds box is dropped from the filter.
    filter.kinds = run_.kind() ? edit3_->text().toStdString() : std::string();
    filter.onlyUnprocessed = cbSamoNeobradjeni_->isChecked();
}

void TForm6::BBtestClick() {
    readControls();
    // No list means the test found nothing to offer, so the chooser is not shown.
    std::optional<TFMultiIzborModel> list = run_.test();
    if (!list) return;
    reporting::TFMultiIzbor chooser(*list, QString::fromUtf8(AutomatskoKontiranje::kTestCaption), this);
    if (chooser.exec() != QDialog::Accepted) return;
    run_.primijeniTest(*list);
    edokIds_->setText(text(run_.edokIds()));
}

void TForm6::Button2Click() {
    readControls();
    // A refused posting keeps the dialog open for correction. A done or failed one closes it as
    // accepted.
    if (run_.kontiraj().kind == EntryResult::Kind::Refused) return;
    accept();
}

void TForm6::BBvrsteDokClick() {
    readControls();
    std::optional<TFMultiIzborModel> list = run_.vrsteDokumenata();
    if (!list) return;
    reporting::TFMultiIzbor chooser(*list, QString::fromUtf8(AutomatskoKontiranje::kKindsCaption), this);
    if (chooser.exec() != QDialog::Accepted) return;
    run_.primijeniVrste(*list);
    edit3_->setText(text(run_.filter().kinds));
}

void TForm6::BBhelpClick() { prompt_.message(AutomatskoKontiranje::helpText()); }

void TForm6::BitBtn1Click() {
    readControls();
    run_.postaviKaoStandard();
}

void TForm6::CBshemeClick() {
    // Nothing happens without a current view or a viewer set by setSchemeViewer.
    if (const PostingView* view = run_.currentView(); view && schemeViewer_) schemeViewer_(view->id, this);
}

void TForm6::automatskiKontiraj() {
    // The test opens its chooser, so the user still picks the documents. The dialog is rejected
    // when nothing was singled out or no row was chosen; otherwise posting runs as if KONTIRAJ
    // were clicked.
    BBtestClick();
    if (!run_.izdvojeno() || run_.chosenRows().empty()) {
        reject();
        return;
    }
    Button2Click();
}

}  // namespace tarvo::autopost
