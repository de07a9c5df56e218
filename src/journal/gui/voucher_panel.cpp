// The voucher panel's controls and how they show the entry's state.
#include "journal/gui/voucher_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/db/dataset.h"
#include "data/schema/amount_columns.h"
#include "journal/field_values.h"
#include "journal/gui/cell_text.h"
#include "journal/gui/lines_grid.h"
#include "journal/gui/lookup_combo.h"
#include "journal/voucher_entry.h"
#include "ui/amount_input.h"
#include "ui/enter_as_tab.h"
#include "util/amount_text.h"
#include "util/dates.h"

namespace tarvo::journal {
namespace {

const QRegularExpression kWholeNumber("\\d*");

// Builds a line edit with the given object name; a `maxLength` of 0 or below keeps Qt's default
// limit.
QLineEdit* newEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

// A display-only box: read-only and disabled, so it neither takes focus nor accepts typing, and is
// capped at 90 pixels wide.
QLineEdit* newInfoEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = newEdit(parent, name);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    edit->setMaximumWidth(90);
    return edit;
}

// The input mask asks for three two-digit groups separated by dots, with underscores in the
// blanks. The width fits "00.00.00" in the current font plus 24 pixels of margin.
QLineEdit* newDateEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = newEdit(parent, name);
    edit->setInputMask("99.99.99;_");
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00.00.00") + 24);
    return edit;
}

// Builds a push button with a UTF-8 caption and an object name.
QPushButton* newButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(true);  // Enter on a focused button presses it
    return button;
}

// A caption above its control.
QWidget* labelled(QWidget* parent, const char* caption, QWidget* control, QLabel** label = nullptr) {
    // The fixed vertical size policy keeps the caption and its control from growing taller when
    // the layout has spare room. The control is reparented into the box, so the caller may create
    // it under any parent. When `label` is given, it receives the caption so the caller can change
    // the text later.
    auto* box = new QWidget(parent);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* text = new QLabel(QString::fromUtf8(caption), box);
    layout->addWidget(text);
    control->setParent(box);
    layout->addWidget(control);
    if (label) *label = text;
    return box;
}

// Sets the text only when it differs. `setText` moves the caret and clears undo, so this keeps the
// caret in place when the panel redraws values the user has just typed.
void showText(QLineEdit* edit, const std::string& text) {
    const QString shown = qs(text);
    if (edit->text() != shown) edit->setText(shown);
}

// An empty string when the value holds no date.
std::string dateText(const db::Value& value) {
    const std::optional<Date> date = dateOf(value);
    return date ? formatDateShort(*date) : std::string();
}

// A null amount shows as an empty box rather than as zero.
std::string amountText(const db::Value& value) {
    return value.isNull() ? std::string() : formatAmount(value.asDouble());
}

// Text that `parseDate` cannot read becomes a null date in the entry.
db::Value dateFrom(const QString& text) {
    const std::optional<Date> date = parseDate(text.toStdString());
    return date ? dateValue(*date) : db::Value::null();
}

// A text that cannot be read leaves the field empty; confirming the line then refuses it.
db::Value amountFrom(const QString& text) {
    const TypedAmount amount = readTypedAmount(text.toStdString());
    return amount.value ? amountValue(*amount.value) : db::Value::null();
}

// Text that `parseWholeNumber` cannot read, such as an empty box, becomes null.
db::Value wholeNumberFrom(const QString& text) {
    const std::optional<long long> number = parseWholeNumber(text.toStdString());
    return number ? integerValue(*number) : db::Value::null();
}

// Without auto-fill the group would not paint the Window colour, so the palette change would not
// show.
void paintGroup(QWidget* group, const QColor& colour) {
    group->setAutoFillBackground(true);
    QPalette palette = group->palette();
    palette.setColor(QPalette::Window, colour);
    group->setPalette(palette);
}

// The Base role is the edit's background: yellow when `highlighted`, otherwise white.
void paintSaldo(QLineEdit* edit, const std::string& text, bool highlighted) {
    showText(edit, text);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, highlighted ? QColor(Qt::yellow) : QColor(Qt::white));
    edit->setPalette(palette);
}

}  // namespace

// The order matters: `build` creates every widget, `connectInputs` and `buildGridMenu` wire
// signals and menus to those widgets, and `refresh` fills them from the entry last.
VoucherPanel::VoucherPanel(VoucherEntry& entry, EntryLookups lookups, UserPrompt& prompt, QWidget* parent)
    : QFrame(parent), entry_(entry), lookups_(lookups), prompt_(prompt) {
    setObjectName("Panel1");
    build();
    connectInputs();
    buildGridMenu();
    refresh();
}

VoucherPanel::~VoucherPanel() = default;

bool VoucherPanel::isVoucherOpen() const { return entry_.isVoucherOpen(); }

// Applies the new colours at once by repainting both groups through `applyControls`.
void VoucherPanel::setGroupColours(QColor active, QColor inactive) {
    activeColour_ = active;
    inactiveColour_ = inactive;
    applyControls();
}

void VoucherPanel::build() {
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName("Label27");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);
    layout->addWidget(buildHeader());
    layout->addWidget(buildLines());
    layout->addWidget(buildTotals());
    // Stretch factor 1 gives the grid the panel's spare height when it is shown.
    grid_ = new LinesGrid(this);
    layout->addWidget(grid_, 1);
    // Takes the room the grid leaves while only the header is shown.
    layout->addStretch();

    // Enter moves on in every input; the lists are watched too. The panel's own filter is installed
    // afterwards, so it sees the keys first (an empty list drops down on Enter).
    ui::EnterAsTab* enterAsTab = ui::EnterAsTab::installOn(this);
    // The casts give the initializer list a single element type, since the lists are
    // `LookupCombo`s and not plain widgets.
    for (QWidget* list : {static_cast<QWidget*>(vnalid2_), static_cast<QWidget*>(typeName_),
                          static_cast<QWidget*>(kontoName_), static_cast<QWidget*>(partnerId2_),
                          static_cast<QWidget*>(partnerName_)}) {
        enterAsTab->watch(list);
        list->installEventFilter(this);
    }
    // The plain edits get the panel's filter but are not registered with `EnterAsTab` as the lists
    // are.
    for (QWidget* watched : {vnalid_, headerDatum_, lineDatum_, duguje_, potrazuje_}) watched->installEventFilter(this);

    // Focus order, from the header type fields through the line fields and their buttons to the
    // grid. The loop links each widget to the next one, so these 25 widgets take 24 `setTabOrder`
    // calls, from `vnalid_`→`vnalid2_` to `lineCancel_`→`grid_`.
    QWidget* order[] = {vnalid_,  vnalid2_,     typeName_,    oznaka_,      headerOpis_,  headerDatum_,
                        headerConfirm_, headerCancel_, headerEdit_, rbr_,        lineOpis_,    dokument_,
                        lineDatum_, kontoid_,  kontoName_,   partnerid_,   partnerId2_,  partnerName_,
                        duguje_,  potrazuje_,   newLine_,     lineConfirm_, editLine_,    lineCancel_,
                        grid_};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Returns a row holding the header group and its buttons, not the group itself.
QWidget* VoucherPanel::buildHeader() {
    headerGroup_ = new QGroupBox(QString::fromUtf8("Osnovni podaci o dokumentu"), this);
    headerGroup_->setObjectName("GroupBox1");
    auto* layout = new QVBoxLayout(headerGroup_);
    auto* fields = new QHBoxLayout;
    headerId_ = newInfoEdit(headerGroup_, "DBEdit1");
    vnalid_ = newEdit(headerGroup_, "DBEdit2");
    // The validator lets only digits be typed, and an empty box is accepted (the pattern is
    // `\d*`).
    vnalid_->setValidator(new QRegularExpressionValidator(kWholeNumber, vnalid_));
    vnalid_->setMaximumWidth(50);
    // Both type lists take rows from the `vrstanal` table keyed by "id": this one shows "id2" and
    // the next shows "opis". Both follow the same `vnalid` key.
    vnalid2_ = new LookupCombo(lookups_.vrstanal, "id", "id2", headerGroup_);
    vnalid2_->setObjectName("DBLookupComboBox4");
    typeName_ = new LookupCombo(lookups_.vrstanal, "id", "opis", headerGroup_);
    typeName_->setObjectName("DBLookupComboBox1");
    typeName_->setMinimumWidth(220);
    auto* type = new QWidget(headerGroup_);
    auto* typeRow = new QHBoxLayout(type);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(vnalid_);
    typeRow->addWidget(vnalid2_);
    typeRow->addWidget(typeName_, 1);
    fields->addWidget(labelled(headerGroup_, "id", headerId_));
    fields->addWidget(labelled(headerGroup_, "vrsta naloga", type), 1);
    oznaka_ = newEdit(headerGroup_, "DBEdit3", 15);
    headerOpis_ = newEdit(headerGroup_, "DBEdit4", 40);
    headerDatum_ = newDateEdit(headerGroup_, "DBEdit5");
    fields->addWidget(labelled(headerGroup_, "oznaka/br.naloga", oznaka_));
    // `opisLabel_` is kept so that `showHeader` can change the caption to the entry's
    // `descriptionLabel`.
    fields->addWidget(labelled(headerGroup_, "Opis", headerOpis_, &opisLabel_));
    fields->addWidget(labelled(headerGroup_, "datum", headerDatum_));
    layout->addLayout(fields);

    // The buttons stand beside the group: "ispravi osn.podatke" works while the group is disabled.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(headerGroup_, 1);
    auto* buttons = new QVBoxLayout;
    headerConfirm_ = newButton(row, "BitBtn4", "potvrdi unos");
    headerCancel_ = newButton(row, "BitBtn8", "otkaži unos/ispravku");
    headerEdit_ = newButton(row, "BitBtn5", "ispravi osn.podatke");
    for (QPushButton* button : {headerConfirm_, headerCancel_, headerEdit_}) buttons->addWidget(button);
    rowLayout->addLayout(buttons);
    return row;
}

// Builds the line group, its three rows of fields and its buttons, and returns `lineRow_`.
QWidget* VoucherPanel::buildLines() {
    lineGroup_ = new QGroupBox(QString::fromUtf8("Unos stavki dokumenta"), this);
    lineGroup_->setObjectName("GroupBox2");
    auto* layout = new QVBoxLayout(lineGroup_);

    auto* first = new QHBoxLayout;
    lineId_ = newInfoEdit(lineGroup_, "DBEdit6");
    lineNalogid_ = newInfoEdit(lineGroup_, "DBEdit7");
    rbr_ = newEdit(lineGroup_, "DBEdit8");
    // As with `vnalid_`, only digits can be typed and an empty box is allowed.
    rbr_->setValidator(new QRegularExpressionValidator(kWholeNumber, rbr_));
    rbr_->setMaximumWidth(60);
    first->addWidget(labelled(lineGroup_, "id", lineId_));
    first->addWidget(labelled(lineGroup_, "nalogid", lineNalogid_));
    first->addWidget(labelled(lineGroup_, "r.br.", rbr_));
    auto* document = new QGroupBox(QString::fromUtf8("dokument"), lineGroup_);
    document->setObjectName("GroupBox3");
    auto* documentRow = new QHBoxLayout(document);
    lineOpis_ = newEdit(document, "DBEdit9", 40);
    dokument_ = newEdit(document, "DBEdit10", 15);
    dokument_->setToolTip(QString::fromUtf8(
        "Samo prvih 12 karaktera će biti prikazano na ispisu naloga, pa preporučujemo da odvje ukucate prvo "
        "najbitniju informaciju, tj. ono što želite da vidite na nalogu, npr. broj dokumenta"));
    lineDatum_ = newDateEdit(document, "DBEdit11");
    documentRow->addWidget(labelled(document, "opis", lineOpis_), 3);
    documentRow->addWidget(labelled(document, "br.", dokument_), 1);
    documentRow->addWidget(labelled(document, "datum", lineDatum_));
    first->addWidget(document, 1);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    // The account code is free text limited to 9 characters, with no validator.
    kontoid_ = newEdit(lineGroup_, "DBEdit12", 9);
    kontoid_->setMaximumWidth(90);
    kontoName_ = new LookupCombo(lookups_.konto, "id", "naziv", lineGroup_);
    kontoName_->setObjectName("DBLookupComboBox2");
    // This text is shown when the typed account code has no row in the `konto` table.
    kontoName_->setMissingKeyText(QString::fromUtf8("nema u kontnom planu"));
    kontoName_->setShowsKey(true);
    partnerid_ = newEdit(lineGroup_, "DBEdit13");
    partnerid_->setValidator(new QRegularExpressionValidator(kWholeNumber, partnerid_));
    partnerid_->setMaximumWidth(70);
    // Both partner lists use the `partner` table keyed by "id": one shows "id2" and the other
    // shows "naziv".
    partnerId2_ = new LookupCombo(lookups_.partner, "id", "id2", lineGroup_);
    partnerId2_->setObjectName("DBLookupComboBox5");
    partnerName_ = new LookupCombo(lookups_.partner, "id", "naziv", lineGroup_);
    partnerName_->setObjectName("DBLookupComboBox3");
    partnerName_->setShowsKey(true);
    second->addWidget(labelled(lineGroup_, "KONTO", kontoid_));
    second->addWidget(labelled(lineGroup_, "NAZIV KONTA", kontoName_), 2);
    second->addWidget(labelled(lineGroup_, "PARTNER", partnerid_));
    second->addWidget(labelled(lineGroup_, "ID2", partnerId2_));
    second->addWidget(labelled(lineGroup_, "NAZIV PARTNERA", partnerName_), 2);
    layout->addLayout(second);

    auto* third = new QHBoxLayout;
    duguje_ = newEdit(lineGroup_, "DBEdit14");
    potrazuje_ = newEdit(lineGroup_, "DBEdit15");
    for (QLineEdit* amount : {duguje_, potrazuje_}) {
        // Each box gets the definition of its own `konnal` column: "duguje" for the debit box and
        // "potrazuje" for the other.
        ui::AmountInput::install(amount, definedAmountColumn("konnal", amount == duguje_ ? "duguje" : "potrazuje"));
        amount->setMaximumWidth(140);
    }
    third->addWidget(labelled(lineGroup_, "duguje", duguje_));
    third->addWidget(labelled(lineGroup_, "potražuje", potrazuje_));
    third->addStretch();
    layout->addLayout(third);

    // As in the header: "nova stavka" and "ispravi stavku" work while the group is disabled.
    lineRow_ = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(lineRow_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(lineGroup_, 1);
    auto* buttons = new QVBoxLayout;
    newLine_ = newButton(lineRow_, "BitBtn3", "nova stavka");
    lineConfirm_ = newButton(lineRow_, "BitBtn2", "potvrdi unos");
    editLine_ = newButton(lineRow_, "BitBtn6", "ispravi stavku");
    lineCancel_ = newButton(lineRow_, "BitBtn7", "otkaži unos / ispravku");
    for (QPushButton* button : {newLine_, lineConfirm_, editLine_, lineCancel_}) buttons->addWidget(button);
    rowLayout->addLayout(buttons);
    return lineRow_;
}

QFrame* VoucherPanel::buildTotals() {
    // Totals and saldo boxes are display-only.
    auto* totals = new QFrame(this);
    totals->setObjectName("Panel2");
    auto* layout = new QHBoxLayout(totals);
    auto readOnly = [totals](const char* name) {
        QLineEdit* edit = newEdit(totals, name);
        edit->setReadOnly(true);
        // `NoFocus` keeps Tab and clicks from stopping in the totals.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(140);
        return edit;
    };
    ukdug_ = readOnly("DBEdit16");
    ukpot_ = readOnly("DBEdit17");
    saldoDug_ = readOnly("EditSD");
    saldoPot_ = readOnly("EditSP");
    layout->addStretch();
    layout->addWidget(labelled(totals, "DUGUJE", ukdug_));
    layout->addWidget(labelled(totals, "POTRAŽUJE", ukpot_));
    // Bottom alignment lines the unlabelled saldo boxes up with the captioned total boxes beside
    // them.
    layout->addWidget(new QLabel(QString::fromUtf8("SALDO:"), totals), 0, Qt::AlignBottom);
    layout->addWidget(saldoDug_, 0, Qt::AlignBottom);
    layout->addWidget(saldoPot_, 0, Qt::AlignBottom);
    return totals;
}

// Every input writes into the entry as it is typed, so that a shortcut that saves (Alt+A) finds the
// value there whatever has the focus.
void VoucherPanel::connectInputs() {
    // The type lists then show the key read back from the entry, not the typed text. An empty box
    // clears both lists, because `wholeNumberFrom` gives null for it.
    connect(vnalid_, &QLineEdit::textEdited, this, [this](const QString& text) {
        setHeader("vnalid", wholeNumberFrom(text));
        vnalid2_->showKey(entry_.headerValue("vnalid"));
        typeName_->showKey(entry_.headerValue("vnalid"));
    });
    // `activated` fires only on a user's choice. When no key was chosen, `showHeader` still puts
    // the display back in step with the entry.
    for (LookupCombo* list : {vnalid2_, typeName_}) {
        connect(list, &QComboBox::activated, this, [this, list] {
            if (const auto key = list->chosenKey()) setHeader("vnalid", db::Value(*key));
            showHeader();
        });
    }
    connect(oznaka_, &QLineEdit::textEdited, this, [this](const QString& t) { setHeader("oznaka", t.toStdString()); });
    connect(headerOpis_, &QLineEdit::textEdited, this, [this](const QString& t) { setHeader("opis", t.toStdString()); });
    connect(headerDatum_, &QLineEdit::textEdited, this, [this](const QString& t) { setHeader("datum", dateFrom(t)); });

    connect(rbr_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("rbr", wholeNumberFrom(t)); });
    connect(lineOpis_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("opis", t.toStdString()); });
    connect(dokument_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("dokument", t.toStdString()); });
    connect(lineDatum_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("datum", dateFrom(t)); });
    // The account name list follows the code as it is typed; an unknown code shows the "nema u
    // kontnom planu" text.
    connect(kontoid_, &QLineEdit::textEdited, this, [this](const QString& t) {
        setLine("kontoid", t.toStdString());
        kontoName_->showKey(entry_.lineValue("kontoid"));
    });
    // After a choice from the list, `showLine` writes the chosen key back into `kontoid_`.
    connect(kontoName_, &QComboBox::activated, this, [this] {
        if (const auto key = kontoName_->chosenKey()) setLine("kontoid", db::Value(*key));
        showLine();
    });
    // An empty or unreadable partner box is stored as 0, not null. Only the partner lists are
    // refreshed, because a full `showLine` would write "0" back into the box while the user is
    // clearing it.
    connect(partnerid_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const db::Value id = wholeNumberFrom(t);
        setLine("partnerid", id.isNull() ? integerValue(0) : id);
        showLineLookups();
    });
    for (LookupCombo* list : {partnerId2_, partnerName_}) {
        connect(list, &QComboBox::activated, this, [this, list] {
            if (const auto key = list->chosenKey()) setLine("partnerid", db::Value(*key));
            showLine();
        });
    }
    // An amount that cannot be read is stored as null; see `amountFrom`.
    connect(duguje_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("duguje", amountFrom(t)); });
    connect(potrazuje_, &QLineEdit::textEdited, this, [this](const QString& t) { setLine("potrazuje", amountFrom(t)); });

    connect(headerConfirm_, &QPushButton::clicked, this, &VoucherPanel::BitBtn4Click);
    connect(headerCancel_, &QPushButton::clicked, this, &VoucherPanel::BitBtn8Click);
    connect(headerEdit_, &QPushButton::clicked, this, &VoucherPanel::BitBtn5Click);
    connect(newLine_, &QPushButton::clicked, this, &VoucherPanel::BitBtn3Click);
    connect(lineConfirm_, &QPushButton::clicked, this, &VoucherPanel::BitBtn2Click);
    connect(editLine_, &QPushButton::clicked, this, &VoucherPanel::BitBtn6Click);
    connect(lineCancel_, &QPushButton::clicked, this, &VoucherPanel::BitBtn7Click);

    // A row picked in the grid moves the entry's current line only while the lines are being
    // browsed. During an insert or edit the pick is ignored, so the edited line is not swapped
    // out.
    connect(grid_, &LinesGrid::lineSelected, this, [this](int position) {
        db::Dataset& lines = entry_.lines();
        if (lines.state() != db::Dataset::State::Browse) return;
        lines.moveTo(static_cast<size_t>(position));
        showLine();
        emit stateChanged();
    });

    attachMenu(oznaka_, {{"ponovo odredi interni oznaku/broj naloga", [this] { ponovoodrediinternibrojnaloga1Click(); }}});
    for (QWidget* type : {static_cast<QWidget*>(vnalid_), static_cast<QWidget*>(vnalid2_),
                          static_cast<QWidget*>(typeName_)})
        attachMenu(type, {{"dodaj novu vrstu naloga", [this] { dodajnovuvrstunaloga1Click(); }}});
    for (QWidget* account : {static_cast<QWidget*>(kontoid_), static_cast<QWidget*>(kontoName_)})
        attachMenu(account, {{"dodaj novi konto", [this] { dodatinovikonto1Click(); }},
                             {"traži konto", [this] { traikonto1Click(); }}});
    for (QWidget* partner : {static_cast<QWidget*>(partnerid_), static_cast<QWidget*>(partnerId2_),
                             static_cast<QWidget*>(partnerName_)})
        attachMenu(partner, {{"dodaj novog partnera", [this] { dodajnovogpartnera1Click(); }},
                             {"pretraživanje", [this] { pretraivanje1Click(); }}});
    // `debitBox` tells the copy handler which of the two amount boxes opened the menu.
    for (QLineEdit* amount : {duguje_, potrazuje_}) {
        const bool debitBox = amount == duguje_;
        attachMenu(amount, {{"kopiraj iznos prethodne stavke sa potražne strane",
                             [this, debitBox] { kopirajiznosprethodnestavkesapotranestrane1Click(debitBox); }},
                            {"kopiraj iznos prethodne stavke sa dugovne strane",
                             [this, debitBox] { kopirajiznosprethodnestavkesadugovnestrane1Click(debitBox); }}});
    }
}

// The menu is a child of `owner`, so it is destroyed with that widget. The actions use the panel
// as their context, so they disconnect if the panel goes first.
void VoucherPanel::attachMenu(QWidget* owner,
                              std::initializer_list<std::pair<const char*, std::function<void()>>> items) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(owner->objectName() + "Menu");
    for (const auto& [caption, action] : items) menu->addAction(QString::fromUtf8(caption), this, action);
    // `CustomContextMenu` makes the widget emit `customContextMenuRequested` instead of showing
    // its own default menu. The click point is mapped to global coordinates for `exec`.
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, menu,
            [owner, menu](const QPoint& at) { menu->exec(owner->mapToGlobal(at)); });
}

// Four of the entries are dispatched by name through `runGridMenuHandler`; the names match those
// that `setGridMenuHandler` accepts.
void VoucherPanel::buildGridMenu() {
    gridMenu_ = new QMenu(grid_);
    gridMenu_->setObjectName("PopupMenu1");
    gridMenu_->addAction(QString::fromUtf8("briši stavku"), this, &VoucherPanel::briistavku1Click);
    gridMenu_->addAction(QString::fromUtf8("briši sve stavke"), this, &VoucherPanel::briisvestavke1Click);
    gridMenu_->addAction(QString::fromUtf8("automatsko kontiranje"), this,
                         [this] { runGridMenuHandler("automatskoKontiranje"); });
    gridMenu_->addAction(QString::fromUtf8("popuni ili zamijeni vrijednost u koloni"), this,
                         &VoucherPanel::popuniilizamijenivrijednostukoloni1Click);
    gridMenu_->addSeparator();
    gridMenu_->addAction(QString::fromUtf8("kreiraj dokumente blagajne"), this,
                         [this] { runGridMenuHandler("kreirajDokumenteBlagajne"); });
    gridMenu_->addSeparator();
    gridMenu_->addAction(QString::fromUtf8("kontiraj neobrađene izvode banke"), this,
                         [this] { runGridMenuHandler("kontirajIzvodeBanke"); });
    gridMenu_->addAction(QString::fromUtf8("preispitaj statuse izvoda banke"), this,
                         [this] { runGridMenuHandler("preispitajStatuseIzvoda"); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the click relative to its viewport, so the point is mapped from the
    // viewport and not from the grid widget.
    connect(grid_, &QWidget::customContextMenuRequested, gridMenu_,
            [this](const QPoint& at) { gridMenu_->exec(grid_->viewport()->mapToGlobal(at)); });
}

// ---- Mirroring the entry ----

void VoucherPanel::refresh() {
    // `applyControls` runs first so visibility and enabled states are set before the values are
    // drawn. Listeners get `stateChanged` only after everything shows the new state.
    applyControls();
    showHeader();
    showLine();
    grid_->showLines(entry_.lines());
    emit stateChanged();
}

// Each list re-reads its table first; `refresh` then selects the entry's current keys among the
// new rows.
void VoucherPanel::reloadLookups() {
    for (LookupCombo* list : {vnalid2_, typeName_, kontoName_, partnerId2_, partnerName_}) list->reload();
    refresh();
}

// Sets each control's visibility, enabled state and group colour from the entry's `controls()` and
// `settings()`.
void VoucherPanel::applyControls() {
    const EntryControls c = entry_.controls();
    const JournalSettings& settings = entry_.settings();
    // The whole panel is hidden while no voucher is open.
    setVisible(entry_.isVoucherOpen());
    title_->setText(qs(entry_.title()));
    headerGroup_->setEnabled(c.headerGroup);
    paintGroup(headerGroup_, c.headerGroup ? activeColour_ : inactiveColour_);
    lineGroup_->setEnabled(c.lineGroupEnabled);
    lineRow_->setVisible(c.lineGroupVisible);
    paintGroup(lineGroup_, c.lineGroupEnabled ? activeColour_ : inactiveColour_);
    grid_->setEnabled(c.gridEnabled);
    grid_->setVisible(c.gridVisible);
    // The ID2 settings decide which input of each pair is editable: the code box when the setting
    // is off, the secondary-code list when it is on. Exactly one of the two is enabled.
    vnalid_->setEnabled(!settings.nalogKoristiID2);
    vnalid2_->setEnabled(settings.nalogKoristiID2);
    partnerid_->setEnabled(!settings.partnerKoristiID2);
    partnerId2_->setEnabled(settings.partnerKoristiID2);
    headerConfirm_->setEnabled(c.headerConfirm);
    headerCancel_->setEnabled(c.headerCancel);
    headerEdit_->setEnabled(c.headerEdit);
    newLine_->setEnabled(c.newLine);
    editLine_->setEnabled(c.editLine);
    lineConfirm_->setEnabled(c.lineConfirm);
    lineCancel_->setEnabled(c.lineCancel);
}

// Besides the header fields, this also redraws the description caption and its width, the totals
// and both saldo boxes, since these depend on the header.
void VoucherPanel::showHeader() {
    const db::Value vnalid = entry_.headerValue("vnalid");
    // The "id" is read as text here, unlike the header date, which goes through `dateText`.
    showText(headerId_, entry_.headerValue("id").asString());
    showText(vnalid_, vnalid.asString());
    vnalid2_->showKey(vnalid);
    typeName_->showKey(vnalid);
    showText(oznaka_, entry_.headerValue("oznaka").asString());
    showText(headerOpis_, entry_.headerValue("opis").asString());
    showText(headerDatum_, dateText(entry_.headerValue("datum")));
    opisLabel_->setText(qs(entry_.descriptionLabel()));
    headerOpis_->setFixedWidth(entry_.descriptionWidth());
    showText(ukdug_, entry_.ukdugText());
    showText(ukpot_, entry_.ukpotText());
    const SaldoDisplay& saldo = entry_.saldo();
    paintSaldo(saldoDug_, saldo.left, saldo.leftHighlighted);
    paintSaldo(saldoPot_, saldo.right, saldo.rightHighlighted);
}

// Copies the entry's current line into every line box, then lets the account and partner lists
// follow the codes.
void VoucherPanel::showLine() {
    showText(lineId_, entry_.lineValue("id").asString());
    showText(lineNalogid_, entry_.lineValue("nalogid").asString());
    showText(rbr_, entry_.lineValue("rbr").asString());
    showText(lineOpis_, entry_.lineValue("opis").asString());
    showText(dokument_, entry_.lineValue("dokument").asString());
    showText(lineDatum_, dateText(entry_.lineValue("datum")));
    showText(kontoid_, entry_.lineValue("kontoid").asString());
    showText(partnerid_, entry_.lineValue("partnerid").asString());
    // Amounts go through `amountText`, so null shows as an empty box and not as "0".
    showText(duguje_, amountText(entry_.lineValue("duguje")));
    showText(potrazuje_, amountText(entry_.lineValue("potrazuje")));
    kontoName_->showKey(entry_.lineValue("kontoid"));
    showLineLookups();
}

// Shared by `showLine` and the `partnerid_` handler, so the partner lists can follow a typed code
// without rewriting the box.
void VoucherPanel::showLineLookups() {
    const db::Value partner = entry_.lineValue("partnerid");
    partnerId2_->showKey(partner);
    partnerName_->showKey(partner);
}

// Thin pass-throughs; the entry holds the values, and the panel only reads them back when showing.
void VoucherPanel::setHeader(const char* field, const db::Value& value) { entry_.setHeaderField(field, value); }
void VoucherPanel::setLine(const char* field, const db::Value& value) { entry_.setLineField(field, value); }

}  // namespace tarvo::journal
