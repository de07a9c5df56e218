#pragma once
#include <QObject>

#include "util/amount_check.h"

class QLineEdit;

namespace tarvo::ui {

// Makes a line edit an amount input: only what an amount can contain is typed, and no more whole digits
// and decimals than its column holds; the numeric keypad's decimal key types the decimal comma, and the text
// is right-aligned. Reading the text is left to readAmountFor, so that a text that cannot be read is refused
// where the value is taken.
class AmountInput : public QObject {
    Q_OBJECT
public:
    static void install(QLineEdit* edit, AmountColumn column = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace tarvo::ui
