/*
 * Fills a combo box from a dataset's rows, sorted by the shown text, with each row's key stored as
 * the item's data. It also tracks whether a row in the open list was really chosen. reload
 * rebuilds the items and calls showKey to restore the key that was shown. showKey selects the
 * matching item, or none, and marks a key that has no row. An event filter on the list and its
 * viewport decides whether Enter takes the highlighted row or only closes the list and moves focus
 * on.
 */
#include "journal/gui/lookup_combo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

#include "data/db/dataset.h"
#include "util/collation.h"

namespace tarvo::journal {

LookupCombo::LookupCombo(const db::Dataset& table, std::string keyColumn, std::string shownColumn, QWidget* parent)
    : QComboBox(parent), table_(table), keyColumn_(std::move(keyColumn)), shownColumn_(std::move(shownColumn)) {
    setEditable(false);
    setMaxVisibleItems(20);
    // The view receives key events and its viewport receives mouse presses, so both need the
    // filter.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    reload();
}

void LookupCombo::reload() {
    // The key is read before clear() below, which discards the current index.
    const std::optional<std::string> kept = chosenKey();
    std::vector<std::pair<QString, QString>> items;
    if (table_.isOpen()) {
        for (size_t row = 0; row < table_.recordCount(); ++row) {
            const QString shown = QString::fromStdString(table_.valueAt(row, shownColumn_).asString()).trimmed();
            // Shown texts are trimmed before this test and before sorting, so a text made only of
            // blanks is left out too.
            if (shown.isEmpty()) continue;
            items.emplace_back(shown, QString::fromStdString(table_.valueAt(row, keyColumn_).asString()));
        }
    }
    // stable_sort keeps the table's order among rows whose texts compare as equal.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return compareBosnian(a.first.toStdString(), b.first.toStdString()) < 0;
    });
    const QSignalBlocker blocker(this);
    clear();
    // The key becomes the item data that chosenKey and showKey read. showsKey_ changes only the
    // visible text.
    for (const auto& [shown, key] : items) addItem(showsKey_ ? shown + "  (" + key + ")" : shown, key);
    showKey(kept ? db::Value(*kept) : db::Value::null());
}

void LookupCombo::showKey(const db::Value& key) {
    int found = -1;
    if (!key.isNull()) {
        const std::string wanted = key.asString();
        // The first matching item wins, and keys are compared with db::sameText.
        for (int i = 0; i < count() && found < 0; ++i)
            if (db::sameText(itemData(i).toString().toStdString(), wanted)) found = i;
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(found);
    // NULL and empty keys show no row without being marked. Only a non-empty key that is absent
    // from the list gets marked.
    markMissing(found < 0 && !key.isNull() && !key.asString().empty());
}

void LookupCombo::markMissing(bool missing) {
    // With no missing-key text set, marking does nothing, and showsMissingKey stays false.
    if (missingKeyText_.isEmpty()) return;
    showsMissingKey_ = missing;
    setPlaceholderText(missing ? missingKeyText_ : QString());
    QPalette shown = palette();
    shown.setColor(QPalette::PlaceholderText, missing ? QColor(176, 0, 0) : QColor(Qt::darkGray));
    setPalette(shown);
}

void LookupCombo::showPopup() {
    // A list that opens on a current item counts as already chosen, so Enter keeps that item.
    rowChosenInPopup_ = currentIndex() >= 0;
    QComboBox::showPopup();
}

bool LookupCombo::eventFilter(QObject* watched, QEvent* event) {
    // A row under a pointer that merely passed over the list is no choice; a click is.
    if (event->type() == QEvent::MouseButtonPress) {
        rowChosenInPopup_ = true;
        return false;
    }
    // Enter can arrive first as a ShortcutOverride and then as a KeyPress, so both forms are
    // checked.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (watched != view() || (event->type() != QEvent::KeyPress && !override)) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (rowChosenInPopup_) return false;
            // The list itself takes Enter already as a shortcut override: keep it from choosing.
            if (override) return true;
            // On a KeyPress with no choice made, the list closes and focus moves to the next
            // input, and the current item stays unchanged.
            hidePopup();
            focusNextPrevChild(true);
            return true;
        case Qt::Key_Escape:
            // Escape keeps the combo box's default handling.
            return false;
        default:
            // Arrows, page keys and typed letters move the highlight: that is a choice.
            if (!override) rowChosenInPopup_ = true;
            return false;
    }
}

std::optional<std::string> LookupCombo::chosenKey() const {
    if (currentIndex() < 0) return std::nullopt;
    return currentData().toString().toStdString();
}

}  // namespace tarvo::journal
