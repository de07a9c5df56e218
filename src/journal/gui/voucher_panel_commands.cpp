// What the voucher panel's buttons, menus and keys do: each runs one operation of the entry and shows
// the entry's state afterwards.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "data/schema/amount_columns.h"
#include "journal/field_values.h"
#include "journal/gui/cell_text.h"
#include "journal/gui/lines_grid.h"
#include "journal/gui/lookup_combo.h"
#include "journal/gui/tffillandreplace.h"
#include "journal/gui/tfpretraga.h"
#include "journal/gui/tform8.h"
#include "journal/gui/voucher_panel.h"
#include "journal/voucher_entry.h"
#include "util/amount_check.h"
#include "util/user_prompt.h"

namespace tarvo::journal {
namespace {

constexpr const char* kUIzradi = "U izradi";

bool isPrintable(const QKeyEvent& key) {
    // Only single plain characters in ASCII 32 to 126 count, so a letter such as "š", Enter,
    // Delete or any Ctrl, Alt or Meta chord is not printable.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    return text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126;
}

bool isCommandKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return true;
        default:
            // Any other key pressed with Ctrl, Alt or Meta also counts as a command.
            return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    }
}

}  // namespace

// Operations run at the window's edge: an error is shown, never thrown into Qt. The focus moves only when
// the operation changed the mode.
void VoucherPanel::perform(const std::function<void()>& operation) {
    // Mode and open state are taken before the operation so the focus moves only when either
    // changed.
    const EntryMode before = entry_.mode();
    const bool wasOpen = entry_.isVoucherOpen();
    try {
        operation();
    } catch (const std::exception& error) {
        // Only std::exception is caught; after an error the panel still refreshes to show what
        // state the entry was left in.
        prompt_.message(error.what());
    }
    // Refresh runs after success and failure alike.
    refresh();
    if (entry_.mode() != before || entry_.isVoucherOpen() != wasOpen) focusForMode();
}

void VoucherPanel::performClosing(const std::function<void()>& operation, const char* what) {
    // The label is read before the operation, since a saved or deleted voucher is closed
    // afterwards and its header no longer gives it.
    const std::string oznaka = entry_.headerValue("oznaka").asString();
    perform(operation);
    // The message is sent only when the voucher ended closed; a refused save keeps it open and
    // sends nothing.
    if (!entry_.isVoucherOpen()) emit actionDone(QString::fromUtf8("Nalog %1 %2").arg(qs(oznaka), QString::fromUtf8(what)));
}

void VoucherPanel::focusForMode() {
    // With no voucher open there is no input to focus.
    if (!entry_.isVoucherOpen()) return;
    switch (entry_.controls().focus) {
        case EntryFocus::VoucherType: typeName_->setFocus(); break;
        case EntryFocus::VoucherTypeId2: vnalid2_->setFocus(); break;
        case EntryFocus::LineDescription:
            // A carried-over description is selected, so that typing replaces it as in every list of the program.
            lineOpis_->setFocus();
            lineOpis_->selectAll();
            break;
        case EntryFocus::NewLineButton: newLine_->setFocus(); break;
    }
}

void VoucherPanel::resetIfIdle() {
    if (entry_.isVoucherOpen()) return;
    // Puts the controls into their state for no voucher, then shows it.
    entry_.setujKontroleZaEdit("ništa");
    refresh();
}

// ---- The voucher ----

void VoucherPanel::Novi1Click() {
    // Starting a new voucher or picking one to correct is ignored while one is open.
    if (entry_.isVoucherOpen()) return;
    perform([this] { entry_.Novi1Click(); });
}

void VoucherPanel::Ispravi1Click() {
    if (entry_.isVoucherOpen()) return;
    perform([this] {
        // The entry calls this back to let the user choose the voucher; it builds the picker and
        // runs it over the window.
        entry_.Ispravi1Click([this] {
            TForm8 picker = entry_.voucherPicker();
            return chooseVoucher(picker, prompt_, window());
        });
    });
}

// A shortcut that saves the header does not move the focus, so leaving the type box runs here.
void VoucherPanel::leaveTypeBoxIfFocused() {
    const QWidget* focus = QApplication::focusWidget();
    // Called directly rather than through perform, because its callers already run inside perform.
    if (focus && isTypeInput(focus)) entry_.DBLookupComboBox1Exit();
}

void VoucherPanel::Auriraj1Click() {
    if (!entry_.isVoucherOpen()) return;
    // Unreadable amounts stop the save before anything runs; the bad box is focused.
    if (!amountsReadable()) return;
    performClosing(
        [this] {
            leaveTypeBoxIfFocused();
            entry_.Auriraj1Click();
        },
        "ažuriran");
}

void VoucherPanel::Brii1Click() {
    if (!entry_.isVoucherOpen()) return;
    performClosing([this] { entry_.Brii1Click(); }, "obrisan");
}

// The voucher goes into the books as it stands, then its print is made from there.
void VoucherPanel::Pregledaj1Click() {
    // Ignored unless a voucher is open and the controls allow viewing.
    if (!entry_.isVoucherOpen() || !entry_.controls().pregledaj) return;
    if (!voucherPrinter_) {
        // Without a print routine the user gets the "U izradi" message and nothing is posted.
        prompt_.message(kUIzradi);
        return;
    }
    perform([this] {
        const std::optional<long long> id = entry_.voucherId();
        // Printing happens only when the voucher has an id and posting it reports ok; the print
        // uses the posted id.
        if (id && entry_.azurirajDokument(*id).ok()) voucherPrinter_(*entry_.postedId());
    });
}

void VoucherPanel::N4Click() {
    perform([this] { entry_.N4Click(); });
}

void VoucherPanel::BitBtn4Click() {
    perform([this] {
        leaveTypeBoxIfFocused();
        entry_.BitBtn4Click();
    });
}

void VoucherPanel::BitBtn8Click() {
    perform([this] { entry_.BitBtn8Click(); });
}

void VoucherPanel::BitBtn5Click() {
    perform([this] { entry_.BitBtn5Click(); });
}

void VoucherPanel::DBLookupComboBox1Exit() {
    perform([this] { entry_.DBLookupComboBox1Exit(); });
}

void VoucherPanel::ponovoodrediinternibrojnaloga1Click() {
    perform([this] { entry_.DajNoviInterniBroj(true); });
}

void VoucherPanel::dodajnovuvrstunaloga1Click() {
    const EntryMode mode = entry_.mode();
    // A new voucher type can be added only while the header is being entered, new or existing.
    if (mode != EntryMode::NoviDokument && mode != EntryMode::Dokument) return;
    if (!editors_.newVoucherType) {
        prompt_.message(kUIzradi);
        return;
    }
    perform([this] {
        const std::optional<long long> type = editors_.newVoucherType(window());
        // An empty result means nothing was added, so the header stays as it was.
        if (!type) return;
        // The lookups are reloaded first so the new type is in the list before the header points
        // to it.
        reloadLookups();
        // The field is cleared first, so the second set always starts from null, even when the
        // same type was already set.
        entry_.setHeaderField("vnalid", db::Value::null());
        entry_.setHeaderField("vnalid", integerValue(*type));
    });
}

// ---- Lines ----

void VoucherPanel::BitBtn3Click() {
    perform([this] { entry_.BitBtn3Click(); });
}

void VoucherPanel::BitBtn2Click() {
    // The line is saved only when both amount boxes read as amounts.
    if (!amountsReadable()) return;
    perform([this] { entry_.BitBtn2Click(); });
}

bool VoucherPanel::amountReadable(QLineEdit* box) {
    // Any box other than the debit box is read as the credit side.
    const char* field = box == duguje_ ? "duguje" : "potrazuje";
    // The text is checked against the column's defined amount type, so the error says what that
    // column cannot hold.
    const TypedAmount amount = readAmountFor(field, box->text().toStdString(), definedAmountColumn("konnal", field));
    if (amount.error.empty()) return true;
    prompt_.message(amount.error);
    // Focus and selection go to the bad box so the user can retype it at once.
    box->setFocus();
    box->selectAll();
    return false;
}

bool VoucherPanel::amountsReadable() {
    // Outside line entry the amount boxes are not in use and pass.
    if (entry_.mode() != EntryMode::Stavke) return true;
    // Short-circuits: when the debit box fails, only its message is shown and the credit box is
    // not checked.
    return amountReadable(duguje_) && amountReadable(potrazuje_);
}

void VoucherPanel::BitBtn6Click() {
    perform([this] { entry_.BitBtn6Click(); });
}

void VoucherPanel::BitBtn7Click() {
    perform([this] { entry_.BitBtn7Click(); });
}

void VoucherPanel::briistavku1Click() {
    perform([this] { entry_.briistavku1Click(); });
}

void VoucherPanel::briisvestavke1Click() {
    perform([this] { entry_.briisvestavke1Click(); });
}

void VoucherPanel::popuniilizamijenivrijednostukoloni1Click() {
    const std::string column = grid_->fieldAt(grid_->currentColumn());
    // A grid column with no field behind it offers nothing.
    if (column.empty()) return;
    // Capturing column by reference holds because perform runs the operation before returning.
    perform([this, &column] {
        std::optional<TFFillAndReplace> change = entry_.popuniilizamijenivrijednostukoloni1Click(column);
        // No change object means the entry declined the column, and no dialog opens.
        if (!change) return;
        TFFillAndReplaceWindow dialog(*change, window());
        dialog.exec();
    });
}

void VoucherPanel::kopirajiznosprethodnestavkesapotranestrane1Click(bool debitBox) {
    perform([this, debitBox] { entry_.kopirajiznosprethodnestavkesapotranestrane1Click(debitBox); });
}

void VoucherPanel::kopirajiznosprethodnestavkesadugovnestrane1Click(bool debitBox) {
    perform([this, debitBox] { entry_.kopirajiznosprethodnestavkesadugovnestrane1Click(debitBox); });
}

void VoucherPanel::traikonto1Click() {
    if (entry_.mode() != EntryMode::Stavke) return;
    perform([this] {
        TFPretraga search = entry_.traikonto1Click();
        const std::optional<std::string> konto = runSearch(search, window());
        // A cancelled search leaves the line's account as it was.
        if (!konto) return;
        // Cleared first, so the chosen account is always set over null, even when it equals the
        // current one.
        entry_.setLineField("kontoid", db::Value::null());
        entry_.setLineField("kontoid", db::Value(*konto));
    });
}

// The menu's search starts with no text, using the same attribute and mode as typing into the
// partner name.
void VoucherPanel::pretraivanje1Click() { traziPartnera({}, 2, 1); }

void VoucherPanel::traziPartnera(const QString& text, int attribute, int mode) {
    if (entry_.mode() != EntryMode::Stavke) return;
    // text is captured by reference; perform runs the operation before returning.
    perform([this, &text, attribute, mode] {
        TFPretraga search = entry_.traziPartnera(text.toStdString(), attribute, mode);
        const std::optional<std::string> id = runSearch(search, window());
        if (!id) return;
        const std::optional<long long> partner = parseWholeNumber(*id);
        // An id that is not a whole number is dropped without touching the line.
        if (!partner) return;
        // Both partner lists close their drop-downs before the partner changes under them.
        partnerId2_->hidePopup();
        partnerName_->hidePopup();
        entry_.setLineField("partnerid", db::Value::null());
        entry_.setLineField("partnerid", integerValue(*partner));
    });
}

void VoucherPanel::dodatinovikonto1Click() {
    if (entry_.mode() != EntryMode::Stavke) return;
    // Without an account editor the user gets the "U izradi" message.
    if (!editors_.newAccount) {
        prompt_.message(kUIzradi);
        return;
    }
    perform([this] {
        const std::optional<std::string> konto = editors_.newAccount(window());
        if (!konto) return;
        // Reloading first puts the new account into the lists before the line points to it.
        reloadLookups();
        entry_.setLineField("kontoid", db::Value::null());
        entry_.setLineField("kontoid", db::Value(*konto));
    });
}

void VoucherPanel::dodajnovogpartnera1Click() {
    if (entry_.mode() != EntryMode::Stavke) return;
    if (!editors_.newPartner) {
        prompt_.message(kUIzradi);
        return;
    }
    perform([this] {
        // The second argument passes on whether the identification number is required.
        const std::optional<long long> partner = editors_.newPartner(window(), identBrojObavezan_);
        if (!partner) return;
        reloadLookups();
        entry_.setLineField("partnerid", db::Value::null());
        entry_.setLineField("partnerid", integerValue(*partner));
    });
}

void VoucherPanel::setGridMenuHandler(const std::string& name, std::function<void()> handler) {
    // A second registration under the same name replaces the first.
    gridHandlers_[name] = std::move(handler);
}

void VoucherPanel::runGridMenuHandler(const std::string& name) {
    auto handler = gridHandlers_.find(name);
    // A name never registered, or registered with an empty function, shows the "U izradi" message.
    if (handler == gridHandlers_.end() || !handler->second) {
        prompt_.message(kUIzradi);
        return;
    }
    perform(handler->second);
}

// ---- Focus ----

bool VoucherPanel::focused(const QWidget* widget) const {
    // A hidden panel never counts as focused, even if its widget still holds the application
    // focus.
    return isVisible() && QApplication::focusWidget() == widget;
}

bool VoucherPanel::focusForNewPartner() const {
    // The partner name box counts only while the line can be confirmed; the two id boxes count
    // always.
    return (focused(partnerName_) && entry_.controls().lineConfirm) || focused(partnerId2_) || focused(partnerid_);
}

bool VoucherPanel::focusForNewAccount() const {
    // The account name box counts only while the line can be confirmed; the account id box always.
    return (focused(kontoName_) && entry_.controls().lineConfirm) || focused(kontoid_);
}

bool VoucherPanel::focusOnAccount() const { return focused(kontoName_) || focused(kontoid_); }

bool VoucherPanel::focusOnPartner() const {
    return focused(partnerName_) || focused(partnerId2_) || focused(partnerid_);
}

bool VoucherPanel::focusOnGrid() const { return focused(grid_); }

bool VoucherPanel::isTypeInput(const QObject* object) const {
    return object == vnalid_ || object == vnalid2_ || object == typeName_;
}

// ---- Keys of the inputs ----

bool VoucherPanel::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a type box runs the exit operation only while the header is being entered; the event
    // still goes on to the widget.
    if (event->type() == QEvent::FocusOut && isTypeInput(watched)) {
        // The list's own drop-down takes the focus for a moment: that is no leaving.
        const EntryMode mode = entry_.mode();
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            (mode == EntryMode::NoviDokument || mode == EntryMode::Dokument))
            DBLookupComboBox1Exit();
        return false;
    }
    if (event->type() == QEvent::FocusIn && (watched == headerDatum_ || watched == lineDatum_)) {
        if (entry_.settings().datumsAutoSel)
            QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);

    if (watched == headerDatum_ || watched == lineDatum_) {
        // Only Delete is handled here; every other key goes to the date box.
        if (key.key() != Qt::Key_Delete) return false;
        auto* date = static_cast<QLineEdit*>(watched);
        date->clear();
        // Delete empties both the box and the stored date, and the key is consumed.
        if (watched == headerDatum_) setHeader("datum", db::Value::null());
        else setLine("datum", db::Value::null());
        return true;
    }
    if (watched == duguje_ || watched == potrazuje_) {
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        // Enter is consumed only when the amount cannot be read, so the box keeps the focus; a
        // readable amount lets Enter through.
        return enter && !amountReadable(static_cast<QLineEdit*>(watched));
    }
    if (watched == typeName_ || watched == kontoName_) {
        auto* list = static_cast<LookupCombo*>(watched);
        // With a record selected, or for a command key, the list handles the key itself.
        if (list->currentIndex() >= 0 || isCommandKey(key)) return false;
        // A typed code without a record stays as typed: Enter moves on instead of offering the list.
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (enter && watched == kontoName_ && !entry_.lineValue("kontoid").asString().empty()) return false;
        // Otherwise the key is consumed and the list drops down, so typing without a match opens
        // the choices instead of entering text.
        list->showPopup();
        return true;
    }
    if (watched == partnerName_ || watched == partnerId2_) {
        if (key.key() == Qt::Key_Delete) {
            // Delete sets the partner to 0 and shows the line again; the key does not reach the
            // box.
            setLine("partnerid", integerValue(0));
            showLine();
            return true;
        }
        // Keys that are not plain printable characters behave as usual in the box.
        if (!isPrintable(key)) return false;
        const QString typed = key.text();
        // The typed character starts a search: the id box with attribute 1 and mode 0, the name
        // box with attribute 2 and mode 1; the key itself is consumed.
        if (watched == partnerId2_) traziPartnera(typed, 1, 0);
        else traziPartnera(typed, 2, 1);
        return true;
    }
    return false;
}

}  // namespace tarvo::journal
