/*
 * Builds the dialog that changes one column's values through a TFFillAndReplace object. It shows
 * an optional yellow condition group, a find input and a replace input whose widget type follows
 * the column's kind, and a choice between replacing a sought value and filling every value. The
 * dialog keeps no values of its own: it reads captions, labels, visibility and starting texts from
 * the change object, and writes the typed texts back only when the run button is pressed. Toggling
 * the fill button runs applyMode, which sets the mode first and then reads the labels back. The
 * dialog closes with accept only when the change object's izvrsiPromjenu succeeds.
 */
#include "journal/gui/tffillandreplace.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "journal/gui/cell_text.h"
#include "ui/enter_as_tab.h"
#include "util/dates.h"

namespace tarvo::journal {
namespace {

// One format both displays dates in the date edit and converts them to and from text (day, month,
// four-digit year, dot-separated), so text read from the change object and text written back use
// the same layout.
constexpr const char* kDateFormat = "dd.MM.yyyy";

}  // namespace

TFFillAndReplaceWindow::TFFillAndReplaceWindow(TFFillAndReplace& change, QWidget* parent)
    : QDialog(parent), change_(change) {
    setWindowTitle(QString::fromUtf8(TFFillAndReplace::kCaption));
    // Runs before any getter below is read, so whatever it sets up from today's date is in place
    // when the caption, texts and flags are taken.
    change_.FormActivate(today());

    auto* layout = new QVBoxLayout(this);
    // When the group is left out, no condition edit is built and izvrsiPromjenu passes no
    // condition value.
    if (change_.posebniUslovVisible()) layout->addWidget(conditionGroup());

    const std::string_view caption = change_.groupCaption();
    auto* values = new QGroupBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), this);
    auto* form = new QFormLayout(values);
    // The labels are created empty here; applyMode at the end of the constructor gives them their
    // mode-dependent text.
    find_ = makeInput("find");
    replace_ = makeInput("replace");
    findLabel_ = new QLabel(values);
    replaceLabel_ = new QLabel(values);
    form->addRow(findLabel_, find_.widget);
    form->addRow(replaceLabel_, replace_.widget);
    layout->addWidget(values);
    find_.setText(change_.findText());
    replace_.setText(change_.replaceText());
    // Only the find widget is hidden, not its label; izvrsiPromjenu then takes no find text from
    // it.
    find_.widget->setVisible(change_.findVisible());

    auto* modes = new QGroupBox(QString::fromUtf8("IZBOR NAČINA PROMJENE VRIJEDNOSTI"), this);
    auto* modeLayout = new QVBoxLayout(modes);
    auto* replaceMode = new QRadioButton(QString::fromUtf8("zamijeni traženu vrijednost"), modes);
    fill_ = new QRadioButton(QString::fromUtf8("popuni sve vrijednosti unešenom"), modes);
    // The dialog always starts in replace mode, because fill may be shown yet disabled when the
    // change object does not allow it.
    replaceMode->setChecked(true);
    fill_->setEnabled(change_.fillAllowed());
    modeLayout->addWidget(replaceMode);
    modeLayout->addWidget(fill_);
    layout->addWidget(modes);
    // toggled fires both when fill is checked and when it is unchecked, so one connection covers
    // switching in either direction.
    connect(fill_, &QRadioButton::toggled, this, &TFFillAndReplaceWindow::applyMode);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(QString::fromUtf8("IZVRŠI PROMJENU"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("ODUSTANI"), this);
    for (QPushButton* button : {run, cancel}) {
        // Without auto-default, neither button becomes the default button when focused, so Enter
        // in an input does not run or cancel the change.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(run, &QPushButton::clicked, this, &TFFillAndReplaceWindow::izvrsiPromjenu);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Called by hand because toggled has not fired yet; this pushes Replace mode into the change
    // object and fills both labels.
    applyMode();
    ui::EnterAsTab::installOn(this);
    // Focus goes to the replace input, since the find input may be hidden or disabled.
    replace_.widget->setFocus();
}

QGroupBox* TFFillAndReplaceWindow::conditionGroup() {
    auto* group = new QGroupBox(QString::fromUtf8("Posebni uslov za nalaženje stavki"), this);
    group->setAutoFillBackground(true);
    QPalette yellow = group->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    group->setPalette(yellow);
    auto* form = new QFormLayout(group);
    auto* column = new QLineEdit(qs(change_.conditionColumn()), group);
    column->setReadOnly(true);
    column->setFocusPolicy(Qt::NoFocus);
    conditionValue_ = new QLineEdit(qs(change_.conditionValue()), group);
    conditionValue_->setObjectName("conditionValue");
    form->addRow(QString::fromUtf8("naziv kolone"), column);
    form->addRow(QString::fromUtf8("vrijednost"), conditionValue_);
    return group;
}

// Returns a widget with two closures that move its value in and out as text, so the rest of the
// dialog does not depend on the column's kind.
TFFillAndReplaceWindow::Input TFFillAndReplaceWindow::makeInput(const char* name) {
    Input input;
    switch (change_.kind()) {
        case TFFillAndReplace::Kind::Integer: {
            auto* spin = new QSpinBox(this);
            // Widens the spin box from Qt's default 0–99 to the whole int range.
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            input.widget = spin;
            input.text = [spin] { return std::to_string(spin->value()); };
            // Text that toInt cannot parse becomes 0.
            input.setText = [spin](const std::string& text) { spin->setValue(qs(text).toInt()); };
            break;
        }
        case TFFillAndReplace::Kind::Date: {
            auto* date = new QDateEdit(this);
            date->setDisplayFormat(kDateFormat);
            date->setCalendarPopup(true);
            input.widget = date;
            input.text = [date] { return date->date().toString(kDateFormat).toStdString(); };
            // Text that does not match kDateFormat gives an invalid QDate.
            input.setText = [date](const std::string& text) { date->setDate(QDate::fromString(qs(text), kDateFormat)); };
            break;
        }
        case TFFillAndReplace::Kind::Float:
        case TFFillAndReplace::Kind::Text: {
            auto* edit = new QLineEdit(this);
            // A limit of 0 means no limit; a limit of 20 stops typing after 20 characters.
            if (const unsigned long limit = change_.maxCharacters(); limit > 0) edit->setMaxLength(static_cast<int>(limit));
            input.widget = edit;
            input.text = [edit] { return edit->text().toStdString(); };
            input.setText = [edit](const std::string& text) { edit->setText(qs(text)); };
            break;
        }
    }
    input.widget->setObjectName(name);
    return input;
}

// The mode is set before the labels and enabled state are read, because the change object derives
// them from the mode.
void TFFillAndReplaceWindow::applyMode() {
    change_.setMode(fill_->isChecked() ? TFFillAndReplace::Mode::Fill : TFFillAndReplace::Mode::Replace);
    findLabel_->setText(qs(change_.findLabel()));
    replaceLabel_->setText(qs(change_.replaceLabel()));
    find_.widget->setEnabled(change_.findEnabled());
    findLabel_->setEnabled(change_.findEnabled());
}

// All texts are pushed before izvrsiPromjenu runs; if it fails, the dialog stays open with the
// values still typed in.
void TFFillAndReplaceWindow::izvrsiPromjenu() {
    if (conditionValue_) change_.setConditionValue(conditionValue_->text().toStdString());
    if (change_.findVisible()) change_.setFindText(find_.text());
    change_.setReplaceText(replace_.text());
    if (change_.izvrsiPromjenu()) accept();
}

}  // namespace tarvo::journal
