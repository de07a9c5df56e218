/*
 * Builds the application-settings dialog: one scrollable tab per name in kTabs, filled from
 * settingsFields() with a line edit per field, and bound to form_, which loads, tracks and saves
 * the values. The fields are filled on the first show. Each edit then writes into form_ through
 * fieldChanged, and the OK button is enabled only while the form is loaded and changed. Yes/no
 * fields also get a tick box that mirrors their text. Ctrl+S on a field, or the window's context
 * menu, copies one setting to the other companies through copyContext_, whose prompt reports
 * caught errors.
 */
#include "shell/gui/tfpostavke.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "data/db/error.h"
#include "ui/copy_progress_panel.h"
#include "ui/enter_as_tab.h"
#include "util/user_prompt.h"

namespace tarvo::shell {
namespace {

// Passes the length explicitly, so the view need not be null-terminated.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Tab captions, and also the values compared with each field's tab; their order here is the order
// of the tabs.
constexpr std::string_view kTabs[] = {"Nalog", "Izvještaji", "Ostalo", "Kontiranje"};

}  // namespace

TFpostavke::TFpostavke(ParameterTable& parameters, SettingsCopyContext copyContext, QWidget* parent)
    : QDialog(parent), form_(parameters), copyContext_(std::move(copyContext)) {
    setObjectName("Fpostavke");
    setWindowTitle("POSTAVKE APLIKACIJE");
    auto* tabs = new QTabWidget(this);
    for (std::string_view tab : kTabs) tabs->addTab(buildTab(tab), qs(tab));

    okButton_ = new QPushButton("OK, snimi", this);
    // Stays disabled until loadFields has run and an edit has made the form differ from what was
    // loaded.
    okButton_->setEnabled(false);
    auto* cancel = new QPushButton("Odustani", this);
    connect(okButton_, &QPushButton::clicked, this, &TFpostavke::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    layout->addWidget(statusBar_);
    ui::EnterAsTab::installOn(this);
    resize(760, 560);
}

// Walks every settings field in order and keeps those of this tab. A new grid starts whenever the
// group differs from the previous kept field's group, so a group that recurs non-consecutively
// gets a second box. An empty group name gives a bare grid with no box.
QWidget* TFpostavke::buildTab(std::string_view tab) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    QGridLayout* grid = nullptr;
    // The "-" only has to differ from real groups; the null grid already forces the first kept
    // field to open one.
    std::string_view group = "-";
    std::map<std::string_view, int> rows;
    for (const SettingsField& field : settingsFields()) {
        if (field.tab != tab) continue;
        if (!grid || field.group != group) {
            group = field.group;
            grid = new QGridLayout;
            if (group.empty()) {
                column->addLayout(grid);
            } else {
                auto* box = new QGroupBox(qs(group));
                box->setLayout(grid);
                column->addWidget(box);
            }
        }
        addField(grid, field, rows);
    }
    if (tab == "Ostalo") {
        auto* note = new QLabel(qs(kOstaloNapomena));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addStretch();
    // The scroll area resizes its page, so the page widens with the tab and scrolls only
    // vertically when fields overflow.
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void TFpostavke::addField(QGridLayout* grid, const SettingsField& field, std::map<std::string_view, int>& rows) {
    auto* edit = new QLineEdit;
    // The object name is derived from the key, so eventFilter and writeFocusedSettingEverywhere
    // can map a focused edit back to its key.
    edit->setObjectName(QString::fromStdString(fieldNameOfKey(field.key)));
    edit->setMaxLength(static_cast<int>(kMaxSettingLength));
    // The window's own context menu copies the field; the focus says which one.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(this);
    const std::string key(field.key);
    fields_[key] = edit;
    // The key is copied into a std::string because field.key is only a view.
    connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) { fieldChanged(key, text); });

    auto* label = new QLabel(qs(field.label));
    label->setBuddy(edit);
    // A plain field takes a fresh row in columns 0–1 and records that row. A side field goes into
    // columns 2–4 of its partner's row, for example row 3 if besideKey names a field placed at row
    // 3. If the partner has not been seen yet, it gets a fresh row.
    if (field.besideKey.empty()) {
        const int row = grid->rowCount();
        rows[field.key] = row;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return;
    }
    auto found = rows.find(field.besideKey);
    const int row = found == rows.end() ? grid->rowCount() : found->second;
    auto* tick = new QCheckBox;
    tickBoxes_[key] = tick;
    // Uses clicked rather than toggled, so setChecked from loading or syncing never writes text
    // back. The written text fires textChanged, which sends the value on to form_ through
    // fieldChanged.
    connect(tick, &QCheckBox::clicked, edit, [edit](bool ticked) { edit->setText(ticked ? "da" : "ne"); });
    edit->setMaximumWidth(60);
    grid->addWidget(label, row, 2);
    grid->addWidget(edit, row, 3);
    grid->addWidget(tick, row, 4);
}

QLineEdit* TFpostavke::field(std::string_view key) const {
    auto found = fields_.find(key);
    return found == fields_.end() ? nullptr : found->second;
}

QCheckBox* TFpostavke::tickBox(std::string_view key) const {
    auto found = tickBoxes_.find(key);
    return found == tickBoxes_.end() ? nullptr : found->second;
}

// Loads only on the first show. If loading throws, the message is shown and the dialog stays open
// with OK still disabled from construction.
void TFpostavke::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    try {
        loadFields();
    } catch (const std::exception& error) {
        copyContext_.prompt.message(error.what());
    }
}

void TFpostavke::loadFields() {
    form_.load();
    // loading_ makes fieldChanged ignore the textChanged signals that setText fires, so filling
    // the edits does not count as a change.
    loading_ = true;
    for (auto& [key, edit] : fields_) edit->setText(QString::fromStdString(form_.text(key)));
    loading_ = false;
    // Tick boxes are set after the texts; setChecked does not emit clicked, so nothing is written
    // back.
    for (auto& [key, tick] : tickBoxes_) tick->setChecked(isYes(form_.text(key)));
    refreshOkButton();
}

void TFpostavke::fieldChanged(const std::string& key, const QString& text) {
    if (loading_) return;
    form_.setText(key, text.toStdString());
    if (QCheckBox* tick = tickBox(key)) {
        // Blocks the tick box's signals so the mirroring emits nothing.
        const QSignalBlocker quiet(tick);
        tick->setChecked(isYes(form_.text(key)));
    }
    refreshOkButton();
}

void TFpostavke::refreshOkButton() { okButton_->setEnabled(form_.loaded() && form_.changed()); }

// The button is refreshed even after a failed save, to match the form's state. The dialog closes
// only on success.
void TFpostavke::save() {
    const SettingsSaveResult result = form_.save();
    refreshOkButton();
    if (!result.ok()) {
        copyContext_.prompt.message(result.message());
        return;
    }
    accept();
}

bool TFpostavke::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone matches, so Ctrl+Shift+S passes through. The key press is consumed even
        // when the widget's name maps to no key.
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            copyToAllCompanies(keyOfFieldName(watched->objectName().toStdString()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFpostavke::copyToAllCompanies(const std::string& key) {
    // An empty key, such as from an unmapped widget, or an unloaded form does nothing.
    if (key.empty() || !form_.loaded()) return;
    try {
        // The progress panel lives only for the copy and disappears when the try block ends.
        ui::CopyProgressPanel panel(this);
        copySavedSetting(form_, key, copyContext_, panel.progress());
    } catch (const std::exception& error) {
        copyContext_.prompt.message(error.what());
    }
    refreshOkButton();
}

void TFpostavke::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction("kopiraj parametar u ostale firme", this, &TFpostavke::writeFocusedSettingEverywhere);
    menu.exec(event->globalPos());
}

// Requires the focused widget to be a mapped line edit and the form to be loaded. Unlike Ctrl+S,
// which passes the form, this sends the edit's current text.
void TFpostavke::writeFocusedSettingEverywhere() {
    QWidget* focused = focusWidget();
    const std::string key = focused ? keyOfFieldName(focused->objectName().toStdString()) : std::string();
    auto* edit = qobject_cast<QLineEdit*>(focused);
    if (key.empty() || !edit || !form_.loaded()) {
        copyContext_.prompt.message("Kućica sa vrijednošću parametra mora biti fokusirana prilikom desnog klika!");
        return;
    }
    try {
        writeSettingIntoAllCompanies(form_, key, edit->text().toStdString(), copyContext_,
                                     [this](const std::string& line) {
                                         statusBar_->showMessage(QString::fromStdString(line));
                                         // repaint paints each progress line at once, without
                                         // waiting for the event loop, which the running copy
                                         // would otherwise keep from updating the status bar.
                                         statusBar_->repaint();
                                     });
    } catch (const std::exception& error) {
        copyContext_.prompt.message(error.what());
    }
}

}  // namespace tarvo::shell
