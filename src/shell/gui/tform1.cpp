/*
 * Implements the main window. Menus, the context menu and buttons are built from the menu tables,
 * and each item is routed by its handler name through runHandler. Handlers live in a map keyed by
 * name: a few are built in at construction, and the rest are set later with setHandler, which
 * replaces any earlier one. An application-wide event filter checks key presses against the
 * shortcut rows while this window is active, and window activation reloads settings and calls the
 * activation hook. Errors from handlers and hooks are caught and shown through the prompt, some of
 * them only once per text.
 */
#include "shell/gui/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <stdexcept>
#include <thread>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/gui/tfglobpar.h"
#include "data/params/parameter_table.h"
#include "shell/gui/colour_palette.h"
#include "shell/gui/tfpostavke.h"
#include "shell/settings/screen_scale.h"
#include "shell/settings/settings_form.h"
#include "ui/focus_highlighter.h"
#include "ui/window_scale.h"
#include "util/user_prompt.h"

namespace tarvo::shell {
namespace {

// Passes the size explicitly, so the view need not be null-terminated.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Only the first key of the sequence is used; for example, "Ctrl+F2" gives Ctrl with F2.
QKeyCombination keyOf(std::string_view text) { return QKeySequence(qs(text))[0]; }

// The key as the shortcut rows name it: the keypad's Enter and Return are both "Enter".
QKeyCombination pressedKey(const QKeyEvent& key) {
    // KeypadModifier is dropped too, so keypad keys match the same rows as the main keys.
    const Qt::Key code = key.key() == Qt::Key_Return ? Qt::Key_Enter : static_cast<Qt::Key>(key.key());
    return QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, code);
}

// An absent or closed connection gives an empty name instead of a query.
std::string currentDatabase(db::Connection* connection) {
    return connection && connection->isOpen() ? connection->currentDatabase() : std::string();
}

}  // namespace

TForm1::TForm1(TForm1Context context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName("Form1");
    buildMenus();
    buildCentralArea();
    // statusBar() creates the bar on its first call, so it exists before the wiring adds widgets
    // to it.
    statusBar();
    // Built-in handlers are installed before any setHandler call, so later wiring can replace
    // them.
    installBuiltHandlers();
    // Needs archivePanel_, which buildCentralArea has just created.
    rebuildCaption();
    highlighter_ = std::make_unique<ui::FocusHighlighter>(qColor(kFocusHighlightColour));
    // The filter is application-wide, so keys aimed at child widgets are seen first; the
    // destructor removes it.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TForm1::applicationStateChanged);
    resize(1024, 700);
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

void TForm1::buildMenus() {
    for (const MenuEntry& entry : mainMenu()) {
        if (entry.children.empty()) addEntry(menuBar(), entry);
        else buildMenu(menuBar()->addMenu(qs(entry.caption)), entry.children);
    }
    contextMenu_ = buildMenu(new QMenu(this), mainContextMenu());
}

QMenu* TForm1::buildMenu(QMenu* menu, std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.children.empty()) addEntry(menu, entry);
        else buildMenu(menu->addMenu(qs(entry.caption)), entry.children);
    }
    // Enabled states are worked out again each time the menu opens, from the handlers and
    // conditions at that moment; actions that open submenus are left alone.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions())
            if (!action->menu()) action->setEnabled(handlerEnabled(action->objectName().toStdString()));
    });
    return menu;
}

QAction* TForm1::addEntry(QWidget* owner, const MenuEntry& entry) {
    // The shortcut is only shown: the main window's key preview handles the keys.
    QString text = qs(entry.caption);
    if (!entry.shortcut.empty()) text += "\t" + qs(entry.shortcut);
    auto* action = new QAction(text, owner);
    action->setObjectName(qs(entry.handler));
    action->setVisible(!entry.hidden);
    owner->addAction(action);
    const std::string handler(entry.handler);
    connect(action, &QAction::triggered, this, [this, handler] { runHandler(handler); });
    // A later entry with the same handler name replaces the earlier one here, so menuAction finds
    // only the last one.
    actions_[handler] = action;
    return action;
}

void TForm1::buildCentralArea() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* buttons = new QHBoxLayout;
    archivePanel_ = new QFrame(central);
    archivePanel_->setFrameShape(QFrame::StyledPanel);
    auto* archiveRow = new QHBoxLayout(archivePanel_);
    for (const MenuEntry& entry : mainButtons()) {
        // The archive-opening button goes into its own panel, which is shown only for archived
        // data.
        const bool archive = entry.handler == kOtvoriArhivu;
        auto* button = new QPushButton(qs(entry.caption), archive ? archivePanel_ : central);
        button->setObjectName(qs(entry.handler));
        const std::string handler(entry.handler);
        connect(button, &QPushButton::clicked, this, [this, handler] { runHandler(handler); });
        (archive ? archiveRow : buttons)->addWidget(button);
    }
    buttons->addStretch();
    archiveRow->addStretch();
    column->addLayout(buttons);
    // Where the voucher entry is shown; it takes the window's room also while empty.
    auto* area = new QWidget(central);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    entryArea_ = new QVBoxLayout(area);
    entryArea_->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the entry area all spare height, ahead of the button row and the
    // archive panel.
    column->addWidget(area, 1);
    column->addWidget(archivePanel_);
    archivePanel_->hide();
    setCentralWidget(central);
}

void TForm1::installBuiltHandlers() {
    const std::map<std::string_view, Action> built{
        {"Izlaz1Click", [this] { close(); }},
        {"nekiParametriStanja1Click", [this] { nekiParametriStanja(); }},
        {"osvjeziPodatke1Click", [this] { osvjeziPodatke(); }},
        {"globalniParametri1Click", [this] { globalniParametri(); }},
        {"postavkeAplikacije1Click", [this] { postavkeAplikacije(); }},
        {"KvedoClick", [this] { startSibling(SiblingProgram::Kvedo); }},
        {"RulenbaroClick", [this] { startSibling(SiblingProgram::Rulenbaro); }},
    };
    for (const MenuEntry* entry : allHandledEntries()) {
        if (!entry->built) continue;
        auto found = built.find(entry->handler);
        // Every entry marked built must have one of the handlers above; a missing one stops
        // construction with logic_error.
        if (found == built.end()) throw std::logic_error("No handler for " + std::string(entry->handler));
        // Built-in handlers have no condition, so they stay enabled unless wiring replaces them.
        handlers_[std::string(entry->handler)] = Handler{found->second, {}};
    }
}

void TForm1::setHandler(const std::string& name, Action action, Condition enabled) {
    handlers_[name] = Handler{std::move(action), std::move(enabled)};
}

void TForm1::setCondition(const std::string& name, Condition condition) { conditions_[name] = std::move(condition); }

void TForm1::setActivationHook(std::function<void(bool)> hook) { activationHook_ = std::move(hook); }

bool TForm1::handlerEnabled(std::string_view name) const {
    auto found = handlers_.find(name);
    // An empty condition counts as always enabled.
    if (found != handlers_.end()) return !found->second.enabled || found->second.enabled();
    // Entries of the menus that nobody handles yet stay enabled and say so.
    return findEntry(name) != nullptr;
}

void TForm1::runHandler(std::string_view name) {
    const MenuEntry* entry = findEntry(name);
    // Refused entries are checked before the handler lookup, so while the voucher panel is visible
    // they give kPrvoZavrsiteObradu even when no handler is set.
    if (entry && entry->refusedWhileVoucherOpen && voucherPanelVisible()) {
        context_.prompt.message(std::string(kPrvoZavrsiteObradu));
        return;
    }
    auto found = handlers_.find(name);
    // A missing handler and an empty action both give kUIzradi.
    if (found == handlers_.end() || !found->second.action) {
        context_.prompt.message(std::string(kUIzradi));
        return;
    }
    // Only std::exception is caught, and its what() text is shown.
    try {
        found->second.action();
    } catch (const std::exception& error) {
        context_.prompt.message(error.what());
    }
}

QAction* TForm1::menuAction(std::string_view handler) const {
    auto found = actions_.find(handler);
    return found == actions_.end() ? nullptr : found->second;
}

void TForm1::setVoucherPanel(QWidget* panel) {
    // The old panel is taken out of the layout but not deleted.
    if (voucherPanel_) entryArea_->removeWidget(voucherPanel_);
    voucherPanel_ = panel;
    if (panel) entryArea_->addWidget(panel);
}

bool TForm1::voucherPanelVisible() const { return voucherPanel_ && !voucherPanel_->isHidden(); }

bool TForm1::shortcutApplies(const ShortcutRow& row) const {
    const bool panel = voucherPanelVisible();
    // For example, a Hidden row does nothing while a voucher is open or while the window itself is
    // not shown.
    if (row.panel == PanelState::Hidden && (panel || !isVisible())) return false;
    if (row.panel == PanelState::Visible && !panel) return false;
    if (!row.condition.empty()) {
        auto condition = conditions_.find(row.condition);
        // A row that names an unknown or empty condition never applies.
        if (condition == conditions_.end() || !condition->second || !condition->second()) return false;
    }
    return handlerEnabled(row.handler);
}

bool TForm1::previewKey(QKeyEvent* key, bool overrideOnly) {
    const QKeyCombination pressed = pressedKey(*key);
    for (const ShortcutRow& row : mainShortcuts()) {
        // Rows are tried in table order and the first applicable row with the key wins; later rows
        // with the same key are never reached.
        if (keyOf(row.key) != pressed || !shortcutApplies(row)) continue;
        key->accept();
        // On ShortcutOverride the key is only claimed, so Qt then delivers it as a KeyPress, which
        // runs the handler; running it on both would run it twice.
        if (!overrideOnly) runHandler(row.handler);
        return true;
    }
    // kAlwaysConsumedKey is swallowed even when no row applies.
    if (pressed == keyOf(kAlwaysConsumedKey)) {
        key->accept();
        return true;
    }
    return false;
}

namespace {

// An open drop-down list owns its keys (Esc closes only the list), also while the application does not
// count it as the active popup.
bool inPopup(const QWidget* widget) { return widget->window()->windowType() == Qt::Popup; }

}  // namespace

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const bool keyPress = event->type() == QEvent::KeyPress;
    // Only while this window is the active one and no menu or drop-down list has the keys.
    if ((keyPress || event->type() == QEvent::ShortcutOverride) && watched->isWidgetType() &&
        QApplication::activeWindow() == this && !QApplication::activePopupWidget() &&
        !inPopup(static_cast<QWidget*>(watched))) {
        // A claimed key stops here and reaches neither the focused widget nor keyPressEvent.
        if (previewKey(static_cast<QKeyEvent*>(event), !keyPress)) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // A Return or Enter that reaches the window moves focus to the next field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) { contextMenu_->exec(event->globalPos()); }

void TForm1::closeEvent(QCloseEvent* event) {
    if (voucherPanelVisible()) {
        // Closing is refused while a voucher is open, and the close hook does not run then.
        context_.prompt.message("Prvo završite tj. ažurirajte nalog!");
        event->ignore();
        return;
    }
    try {
        // An exception from the hook is shown, and the window closes anyway.
        if (closeHook_) closeHook_();
    } catch (const std::exception& error) {
        context_.prompt.message(error.what());
    }
    event->accept();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) onActivated();
    return QMainWindow::event(event);
}

void TForm1::onActivated() {
    // A message shown while reloading activates the window again when it closes.
    if (terminating_ || activating_) return;
    activating_ = true;
    setOstalePar();
    if (context_.firma.arhivski) archivePanel_->show();
    // The flag is read and cleared here, so the hook gets true only once after the application
    // became active; plain window activations pass false.
    const bool becameActive = applicationActivated_;
    applicationActivated_ = false;
    try {
        if (activationHook_) activationHook_(becameActive);
    } catch (const std::exception& error) {
        // warnOnce keeps the same error from appearing at every activation.
        warnOnce(error.what());
    }
    activating_ = false;
}

void TForm1::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
        applicationActivated_ = true;
        if (isMinimized()) showNormal();
    } else if (state == Qt::ApplicationInactive && globals_.omoguciMinimiziranje &&
               QApplication::focusWidget() != this) {
        showMinimized();
    }
}

void TForm1::warnOnce(const std::string& text) {
    // Each distinct text is shown once for the window's lifetime; the set remembers the texts
    // already shown.
    if (warned_.insert(text).second) context_.prompt.message(text);
}

void TForm1::setGlobPar() {
    try {
        CatalogueGlobalStore store(context_.catalogue);
        globals_ = shell::setGlobPar(store, context_.firma);
    } catch (const std::exception& error) {
        warnOnce(error.what());
        // On failure the previous globals stay in effect, the colour scheme included.
        return;
    }
    applyColourScheme(globals_.colourScheme);
    for (const std::string& warning : globals_.warnings) warnOnce(warning);
}

namespace {

// The borrowed tables of another company are used only when its database is there; a catalogue that
// cannot answer does not stop them.
DatabaseCheck databaseCheck(TDM_firma& catalogue) {
    return [&catalogue](const std::string& database) {
        try {
            return databaseExists(catalogue.MyConnection1(), database);
        } catch (const std::exception&) {
            return true;
        }
    };
}

}  // namespace

void TForm1::setOstalePar() {
    try {
        settings_ = shell::setOstalePar(context_.parametri, context_.firma, databaseCheck(context_.catalogue));
    } catch (const std::exception& error) {
        warnOnce(error.what());
        return;
    }
    for (const std::string& warning : settings_.warnings) warnOnce(warning);
    // Each successful load reaches the settings hook, which in the wiring reopens tables only when
    // the konto or partner prefix changed.
    if (settingsHook_) settingsHook_(settings_);
}

void TForm1::ucitajPostavkeAplikacije(const SettingsForm& form) {
    // Unlike setOstalePar, an exception here is not caught, so it reaches runHandler's catch and
    // the confirmation message is skipped.
    settings_ =
        shell::ucitajPostavkeAplikacije(form, context_.parametri, context_.firma, databaseCheck(context_.catalogue));
    for (const std::string& warning : settings_.warnings) warnOnce(warning);
    if (settingsHook_) settingsHook_(settings_);
}

void TForm1::rebuildCaption() {
    setWindowTitle(QString::fromStdString(mainWindowCaption(context_.firma)));
    // The panel follows the company's arhivski flag; onActivated also shows it again for archived
    // data.
    archivePanel_->setVisible(context_.firma.arhivski);
}

void TForm1::applyScreenScale() { scaleWindow(this); }

void TForm1::scaleWindow(QWidget* window) const {
    if (!scalingNeeded(globals_.scaleFactor)) return;
    ui::scaleBy(window, scalePercent(globals_.scaleFactor) / 100.0);
    ui::centreOnScreen(window);
}

void TForm1::nekiParametriStanja() {
    const TFirma& firma = context_.firma;
    const DatabaseState state{firma.db_op,
                              firma.db_pr,
                              firma.db_fin,
                              firma.db_mat,
                              currentDatabase(context_.connection1),
                              currentDatabase(context_.connection2),
                              firma.orgTip};
    context_.prompt.message(parametriStanjaText(state));
}

void TForm1::osvjeziPodatke() {
    context_.parametri.load();
    setOstalePar();
}

void TForm1::globalniParametri() {
    const GlobalParametersInEffect inEffect{globals_.scaleFactor, globals_.sharedArticleCompany,
                                            globals_.konvZnakovaZaDos, globals_.omoguciMinimiziranje,
                                            globals_.identBrojPartneraObavezan};
    TFGlobPar dialog(context_.catalogue, context_.prompt, inEffect, this);
    dialog.setCompanyDetailsHandler([this] { runHandler(kDetaljiOFirmi); });
    scaleWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const GlobalParametersInEffect& saved = dialog.inEffect();
    // The window is already at the old scale, so it is rescaled by new over old; for example, 100
    // to 125 scales by 1.25 and 125 back to 100 by 0.8.
    const int oldPercent = scalePercent(globals_.scaleFactor);
    globals_.scaleFactor = saved.scaleFactor;
    globals_.konvZnakovaZaDos = saved.konvZnakovaZaDos;
    globals_.omoguciMinimiziranje = saved.omoguciMinimiziranje;
    globals_.identBrojPartneraObavezan = saved.identBrojPartneraObavezan;
    if (scalePercent(saved.scaleFactor) != oldPercent) {
        ui::scaleBy(this, static_cast<double>(scalePercent(saved.scaleFactor)) / oldPercent);
        ui::centreOnScreen(this);
    }
}

void TForm1::postavkeAplikacije() {
    const SettingsCopyContext copyContext{context_.catalogue.MyConnection1(), context_.catalogue.names(),
                                          context_.firma.db_pr, context_.prompt};
    TFpostavke dialog(context_.parametri, copyContext, this);
    scaleWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Settings are loaded from the dialog's form before the confirmation, so the settings hook has
    // run by the time the message shows.
    ucitajPostavkeAplikacije(dialog.form());
    context_.prompt.message("SNIMLJENE PROMJENE");
}

void TForm1::startSibling(SiblingProgram program) {
    const db::ConnectionParams server =
        context_.connection1 ? context_.connection1->params() : context_.catalogue.connectionParams();
    const SiblingLaunch launch = siblingLaunch(program, server, context_.firma);
    if (!launch.refusal.empty()) {
        context_.prompt.message(launch.refusal);
        return;
    }
    // The window takes no input until the sibling ends, but it still paints.
    ProgramRun run;
    bool failed = false;
    setEnabled(false);
    QEventLoop waiting;
    // runSibling blocks on the worker thread, which touches only run and failed and ends the loop
    // through a queued call handled on the main thread.
    std::thread worker([&] {
        try {
            run = runSibling(launch);
        } catch (const std::exception&) {
            failed = true;
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is excluded but painting goes on; join comes after the loop ends, so run and
    // failed are read only once the worker has finished.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    setEnabled(true);
    // An exception gives the generic message, and a program that did not start gives run's own
    // message; a normal run shows nothing.
    if (failed) context_.prompt.message("GREŠKA!");
    else if (!run.started) context_.prompt.message(run.message);
}

}  // namespace tarvo::shell
