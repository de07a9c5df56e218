#include "ui/amount_input.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarvo::ui {
namespace {

// Digits with a dot after any of them, then one decimal comma, as many of each as the column holds; whether
// the whole reads as one figure is decided later.
QRegularExpression amountCharacters(AmountColumn column) {
    QString pattern = QStringLiteral("[-+]?(?:[0-9]\\.?){0,%1}").arg(column.digits - column.decimals);
    if (column.decimals > 0) pattern += QStringLiteral("(?:,[0-9]{0,%1})?").arg(column.decimals);
    return QRegularExpression(pattern);
}

}  // namespace

void AmountInput::install(QLineEdit* edit, AmountColumn column) {
    edit->setValidator(new QRegularExpressionValidator(amountCharacters(column), edit));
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
