#include "ui/amount_input.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo::ui {
namespace {

// Digits, dots between them and one decimal comma; whether the whole reads as one figure is decided later.
const QRegularExpression kAmountCharacters("[-+]?[0-9.]*(,[0-9]*)?");

}  // namespace

void AmountInput::install(QLineEdit* edit) {
    edit->setValidator(new QRegularExpressionValidator(kAmountCharacters, edit));
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(new AmountInput(edit));
}

bool AmountInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool keypadDecimal = (key->modifiers() & Qt::KeypadModifier) &&
                               (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma);
    if (!keypadDecimal || key->text().isEmpty()) return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","));
    edit->event(&comma);
    return true;
}

}  // namespace tarvo::ui
