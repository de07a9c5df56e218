/*
 * Implements the generic table window around a TableEditor it owns: an input panel, a button bar,
 * a read-only grid over the editor's data set, and a status bar. Each operation calls the editor,
 * which decides whether anything happened, and then refreshes from it. applyStates copies the
 * editor's ButtonStates onto the buttons, grid and panel; reloadGrid rereads the model and
 * reselects the data set's current row; showRecord loads the inputs. Grid selection moves the data
 * set's cursor, except while reloadGrid moves the selection itself or while a record is being
 * edited. Inputs go back into the editor only on confirm, and done closes the editor.
 */
#include "journal/gui/tformaztab.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "data/db/dataset.h"
#include "journal/gui/tffillandreplace.h"
#include "journal/tables/field_text.h"
#include "ui/dataset_model.h"
#include "ui/enter_as_tab.h"

namespace tarvo::journal {
namespace {

// Input panel background while its inputs can be edited.
const QColor kActiveInput(166, 202, 240);    // sky blue
// Input panel background while it is disabled.
const QColor kInactiveInput(192, 220, 192);  // money green

// Created without a parent; it is reparented when added to the row layout.
QPushButton* button(const char* name, const char* caption) {
    auto* result = new QPushButton(QString::fromUtf8(caption));
    result->setObjectName(name);
    return result;
}

}  // namespace

// Button states are not applied here. The first showEvent applies them, after the descendant's
// constructor has added its input groups.
TFormAzTab::TFormAzTab(std::unique_ptr<tables::TableEditor> editor, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)) {
    // Opened before the caption and the grid's model read the data set.
    editor_->otvori();
    setWindowTitle(QString::fromStdString(editor_->caption()));

    auto* layout = new QVBoxLayout(this);
    inputPanel_ = new QWidget;
    inputPanel_->setObjectName("inputPanel");
    inputPanel_->setAutoFillBackground(true);
    inputGroups_ = new QHBoxLayout(inputPanel_);
    layout->addWidget(inputPanel_);
    buildButtons();
    layout->addWidget(buttonBar_);
    buildGrid();
    layout->addWidget(grid_, 1);
    statusBar_ = new QStatusBar;
    statusBar_->setSizeGripEnabled(false);
    layout->addWidget(statusBar_);
    buildShortcuts();
    resize(760, 560);
}

TFormAzTab::~TFormAzTab() = default;

void TFormAzTab::buildButtons() {
    buttonBar_ = new QWidget;
    auto* row = new QHBoxLayout(buttonBar_);
    row->setContentsMargins(0, 0, 0, 0);
    bitBtn1_ = button("BitBtn1", "Potvrdi unos");
    bitBtn2_ = button("BitBtn2", "Dodaj/nova");
    bitBtn3_ = button("BitBtn3", "Ispravka");
    bitBtn4_ = button("BitBtn4", "Otkaži unos/ispravku");
    bitBtn5_ = button("BitBtn5", "vrati se na prethodni unos");
    for (QPushButton* b : {bitBtn1_, bitBtn2_, bitBtn3_, bitBtn4_, bitBtn5_}) row->addWidget(b);
    row->addStretch();
    connect(bitBtn1_, &QPushButton::clicked, this, &TFormAzTab::potvrdi);
    connect(bitBtn2_, &QPushButton::clicked, this, &TFormAzTab::dodaj);
    connect(bitBtn3_, &QPushButton::clicked, this, &TFormAzTab::ispravka);
    connect(bitBtn4_, &QPushButton::clicked, this, &TFormAzTab::otkazi);
    connect(bitBtn5_, &QPushButton::clicked, this, &TFormAzTab::vratiSe);

    buttonBarMenu_ = new QMenu(this);
    buttonBarMenu_->addAction(QString::fromUtf8("snimi tabelu u fajl"), this, &TFormAzTab::snimiTabelu);
    buttonBarMenu_->addAction(QString::fromUtf8("učitaj tabelu iz fajla"), this, &TFormAzTab::ucitajTabelu);
    // Right-clicking the button bar offers saving the table to a file and loading it from one.
    buttonBar_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(buttonBar_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { buttonBarMenu_->popup(buttonBar_->mapToGlobal(at)); });
}

void TFormAzTab::buildGrid() {
    grid_ = new QTableView;
    grid_->setObjectName("DBGrid1");
    // The model reads the editor's data set directly, with the editor's grid columns and
    // tables::displayText for cell text.
    model_ = new ui::DatasetModel(editor_->dataset(), editor_->gridColumns(), tables::displayText, this);
    grid_->setModel(model_);
    // The grid never edits cells; changes go through the input panel.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The grid itself is filtered for Enter. The two viewports below are filtered for mouse
    // presses, which record Shift for sorting.
    grid_->installEventFilter(this);
    // A useful number of rows stays in view however tall the record's fields are.
    constexpr int kVisibleRows = 8;
    // Header height plus eight rows plus 4 pixels, e.g. a 25-pixel header with 30-pixel rows gives
    // 25 + 240 + 4 = 269.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            kVisibleRows * grid_->verticalHeader()->defaultSectionSize() + 4);
    grid_->viewport()->installEventFilter(this);
    grid_->horizontalHeader()->viewport()->installEventFilter(this);
    // The filter sees the mouse press before the header reports the click, so addToSort_ already
    // holds the Shift state when sortiraj runs.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormAzTab::sortiraj);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onCurrentRowChanged(current.row()); });

    gridMenu_ = new QMenu(this);
    gridMenu_->addAction(QString::fromUtf8("briši stavku"), this, &TFormAzTab::brisi);
    gridMenu_->addAction(QString::fromUtf8("kopiraj stavku"), this, &TFormAzTab::kopiraj);
    gridMenu_->addAction(QString::fromUtf8("popuni ili zamijeni vrijednosti u koloni"), this,
                         &TFormAzTab::popuniIliZamijeni);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
    // At this point no bindings exist yet, so showRecord loads nothing.
    reloadGrid();
}

// Shortcuts fire only while the focus is inside this dialog. Each one checks the editor's button
// states, so the keys obey the same rules as the buttons.
void TFormAzTab::buildShortcuts() {
    auto add = [this](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (editor_->buttons().dodaj) dodaj();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { stampaj(); });
    // Escape cancels an edit when cancel is enabled; otherwise it closes the window through
    // reject, which also passes through done.
    add(QKeySequence(Qt::Key_Escape), [this] {
        if (editor_->buttons().otkazi) otkazi();
        else reject();
    });
    add(QKeySequence(Qt::Key_F2), [this] {
        if (editor_->buttons().ispravka) ispravka();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
        // Delete is gated on the edit state, not on a state of its own.
        if (editor_->buttons().ispravka) brisi();
    });
    add(QKeySequence(Qt::Key_F4), [this] {
        if (editor_->buttons().ispravka) kopiraj();
    });
    add(QKeySequence(Qt::ALT | Qt::Key_R), [this] {
        // Alt+R works only while the grid has the focus, since the column comes from the grid's
        // current cell.
        if (grid_->hasFocus()) popuniIliZamijeni();
    });
}

// The groups sit side by side in the panel's horizontal layout.
QFormLayout* TFormAzTab::addInputGroup(const QString& caption) {
    auto* group = new QGroupBox(caption);
    auto* form = new QFormLayout(group);
    inputGroups_->addWidget(group);
    return form;
}

QString TFormAzTab::statusText() const { return statusBar_->currentMessage(); }

void TFormAzTab::applyStates() {
    const tables::ButtonStates states = editor_->buttons();
    bitBtn1_->setEnabled(states.potvrdi);
    bitBtn2_->setEnabled(states.dodaj);
    bitBtn3_->setEnabled(states.ispravka);
    bitBtn4_->setEnabled(states.otkazi);
    bitBtn5_->setEnabled(states.vrati);
    // The return button is shown only when the window was opened to return a key.
    bitBtn5_->setVisible(editor_->calledForValue());
    grid_->setEnabled(states.gridEnabled);
    inputPanel_->setEnabled(states.inputEnabled);
    QPalette palette = inputPanel_->palette();
    palette.setColor(QPalette::Window, states.inputEnabled ? kActiveInput : kInactiveInput);
    inputPanel_->setPalette(palette);
}

void TFormAzTab::showRecord() { inputs_.load(*editor_); }

// syncingGrid_ keeps setCurrentIndex from calling moveTo on the data set. The current column is
// kept, and -1 (no current cell) becomes 0. No row is selected when the data set is closed or at
// its end, e.g. when it is empty.
void TFormAzTab::reloadGrid() {
    syncingGrid_ = true;
    const int column = std::max(grid_->currentIndex().column(), 0);
    model_->reload();
    const db::Dataset& dataset = editor_->dataset();
    if (dataset.isOpen() && !dataset.eof()) {
        grid_->setCurrentIndex(model_->index(static_cast<int>(dataset.position()), column));
    }
    syncingGrid_ = false;
    showRecord();
}

std::string TFormAzTab::currentGridField() const {
    const int section = grid_->currentIndex().column();
    return section >= 0 && section < model_->columnCount() ? model_->columnName(section) : std::string();
}

// Ignored while editing so the cursor does not leave the record being edited. A row of -1 comes
// when the selection is cleared.
void TFormAzTab::onCurrentRowChanged(int row) {
    if (syncingGrid_ || editor_->editing() || row < 0) return;
    editor_->dataset().moveTo(static_cast<size_t>(row));
    showRecord();
}

// States are applied first, so the panel is enabled before it is loaded and focused; a disabled
// widget cannot take the focus.
void TFormAzTab::startedEditing(const std::string& field) {
    applyStates();
    showRecord();
    inputs_.focus(field);
}

// When the editor refuses, the window stays as it was.
void TFormAzTab::dodaj() {
    if (editor_->dodaj()) startedEditing(fieldForNew());
}

void TFormAzTab::ispravka() {
    if (editor_->ispravka()) startedEditing(fieldForEdit());
}

void TFormAzTab::kopiraj() {
    if (editor_->kopiraj()) startedEditing(fieldForNew());
}

void TFormAzTab::potvrdi() {
    // If store finds a value that does not fit its column, it returns false and focuses that
    // input, and the editor is not asked to save.
    if (!editor_->editing() || !inputs_.store(*editor_)) return;
    const tables::ConfirmResult result = editor_->potvrdi();
    if (!result.saved) {
        if (!result.focusField.empty()) inputs_.focus(result.focusField);
        return;
    }
    // The grid is reread so a new or changed record appears, and reloadGrid reselects the current
    // row.
    reloadGrid();
    applyStates();
    (editor_->calledForValue() ? bitBtn5_ : bitBtn2_)->setFocus();
}

void TFormAzTab::otkazi() {
    editor_->otkazi();
    applyStates();
    showRecord();
    bitBtn2_->setFocus();
}

void TFormAzTab::brisi() {
    if (!editor_->brisi()) return;
    reloadGrid();
    applyStates();
}

// accept leads to done, which closes the editor.
void TFormAzTab::vratiSe() {
    editor_->vratiSe();
    accept();
}

void TFormAzTab::popuniIliZamijeni() {
    if (editor_->editing()) return;
    // With no current cell, the first column is used.
    const int section = std::max(grid_->currentIndex().column(), 0);
    if (section >= model_->columnCount()) return;
    std::unique_ptr<TFFillAndReplace> change = editor_->popuniIliZamijeni(model_->columnName(section));
    // A null change means the editor refused to change this column.
    if (!change) return;
    TFFillAndReplaceWindow dialog(*change, this);
    dialog.exec();
    // The grid is reread whether or not the dialog changed anything.
    reloadGrid();
    applyStates();
}

void TFormAzTab::stampaj() { editor_->stampaj(); }

void TFormAzTab::snimiTabelu() { editor_->snimiTabeluUFajl(); }

void TFormAzTab::ucitajTabelu() {
    editor_->ucitajTabeluIzFajla();
    reloadGrid();
    applyStates();
}

void TFormAzTab::sortiraj(int section) {
    if (editor_->editing() || section < 0 || section >= model_->columnCount()) return;
    // The grid is disabled while sorting so no click reaches it mid-sort; addToSort_ tells the
    // editor whether Shift was held to extend the sort.
    grid_->setEnabled(false);
    const std::optional<std::string> status = editor_->sortiraj(model_->columnName(section), addToSort_);
    reloadGrid();
    grid_->setEnabled(true);
    if (status) statusBar_->showMessage(QString::fromStdString(*status));
}

void TFormAzTab::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; this guard keeps the setup to the first one, after the
    // descendant has added its inputs.
    if (shown_) return;
    shown_ = true;
    ui::EnterAsTab::installOn(inputPanel_);
    applyStates();
    showRecord();
    bitBtn2_->setFocus();
    // The editor decides whether the window starts a record on its own, e.g. when a key is wanted.
    if (editor_->aktiviraj()) startedEditing(fieldForNew());
}

// Accept, reject and Escape all pass here, so the editor is closed on every way out.
void TFormAzTab::done(int result) {
    editor_->zatvori();
    QDialog::done(result);
}

bool TFormAzTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == grid_->viewport() || watched == grid_->horizontalHeader()->viewport())) {
        addToSort_ = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
    } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the grid starts editing the current record when editing is allowed; otherwise
        // the key goes on to normal handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor_->buttons().ispravka) {
            ispravka();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarvo::journal
