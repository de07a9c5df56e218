/*
 * Changes only the Disabled group of the application palette: its text, window text and button
 * text take the locked text colour and its Base the locked background.
 */
#include "ui/locked_colours.h"

#include <QApplication>
#include <QPalette>

namespace tarvo::ui {

void applyLockedColours(QApplication& application) {
    QPalette palette = QApplication::palette();
    const QColor lockedBackground(QRgb{kLockedBackground});
    const QColor lockedText(QRgb{kLockedText});
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, lockedText);
    palette.setColor(QPalette::Disabled, QPalette::Base, lockedBackground);
    application.setPalette(palette);
}

}  // namespace tarvo::ui
