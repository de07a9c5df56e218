#pragma once
#include <QComboBox>

#include <optional>
#include <string>

#include "data/db/value.h"

namespace tarvo::db {
class Dataset;
}

namespace tarvo::journal {

// A drop-down list over the rows of a table, showing one column and holding another as the key, the way
// the voucher entry picks a voucher type, an account or a partner. Rows without a shown text are left out.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    LookupCombo(const db::Dataset& table, std::string keyColumn, std::string shownColumn, QWidget* parent = nullptr);

    // Reads the rows again (sorted by the shown text) and keeps the key that was shown.
    void reload();
    // Shows the row of the key; nothing is shown when no row has it.
    void showKey(const db::Value& key);
    std::optional<std::string> chosenKey() const;
    // Shows each row's key after its text ("Blagajna  (2050)"), so that rows of the same text differ.
    void setShowsKey(bool on) {
        showsKey_ = on;
        reload();
    }
    // A key without a row is then shown as this marked text, so that the user sees it.
    void setMissingKeyText(const QString& text) { missingKeyText_ = text; }
    bool showsMissingKey() const { return showsMissingKey_; }

    // The list drops down without taking a row for the user: Enter picks a row only after the user moved
    // to it; otherwise it closes the list and moves on.
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markMissing(bool missing);

    const db::Dataset& table_;
    std::string keyColumn_;
    std::string shownColumn_;
    QString missingKeyText_;
    bool showsKey_ = false;
    bool showsMissingKey_ = false;
    bool rowChosenInPopup_ = false;
};

}  // namespace tarvo::journal
