/*
 * Shows modal message boxes for QtPrompt: message is an information box with one button, and ask
 * is a question that returns true only for Yes. Both go through show, which titles the box with
 * the application name, relabels its standard buttons and widens it to fit its title before exec
 * blocks until it closes.
 */
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace tarvo::ui {
namespace {

// The standard buttons in Bosnian, as every box of the program shows them.
void bosnianButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "U redu"},  {QMessageBox::Yes, "Da"},     {QMessageBox::No, "Ne"},
        {QMessageBox::Cancel, "Odustani"}, {QMessageBox::Close, "Zatvori"}, {QMessageBox::Save, "Snimi"},
    };
    // Only buttons the box shows are relabelled; button() returns null for the others and they are
    // skipped.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(caption));
}

// A box is at least as wide as its title, so that the title is never cut.
void wideEnoughForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // A box whose layout is not a grid keeps its own width.
    if (!grid) return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120;
    // The spacer sits in a new bottom row spanning every column, so its width becomes a minimum
    // width for the whole layout.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int show(QWidget* parent, QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
         QMessageBox::StandardButton escape) {
    QMessageBox box(icon, QApplication::applicationName(), QString::fromStdString(text), buttons, parent);
    // Enter picks No when No is also the escape button, so for ask both Enter and Escape answer
    // No; for message both pick Ok.
    box.setDefaultButton(escape == QMessageBox::No ? QMessageBox::No : QMessageBox::Ok);
    box.setEscapeButton(escape);
    bosnianButtons(box);
    wideEnoughForTitle(box);
    return box.exec();
}

}  // namespace

void QtPrompt::message(const std::string& text) {
    show(parent_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompt::ask(const std::string& question) {
    return show(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace tarvo::ui
