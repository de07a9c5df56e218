/*
 * Builds form rows for a table editor's fields. For each row it records a binding: the field name,
 * a reader, a writer, the widget to focus and whether the field is read-only. load writes each
 * field's input text from the editor into its widget. store reads every writable binding back
 * through setInput in the order the rows were added, and stops at the first value the editor
 * refuses, focusing that widget. The bindings hold plain pointers to widgets that belong to the
 * form.
 */
#include "journal/gui/record_inputs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "data/db/dataset.h"
#include "journal/tables/field_text.h"
#include "journal/tables/table_editor.h"

namespace tarvo::journal {

QLineEdit* RecordInputs::addLine(QFormLayout* layout, const tables::TableEditor& editor, const std::string& field,
                                 const QString& label, const QString& note, bool readOnly) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(field));
    if (const db::Column* column = editor.column(field)) {
        // The input's maximum length follows the column's size. A size of 0, or a field the editor
        // has no column for, leaves Qt's default limit.
        if (const unsigned size = tables::fieldSize(*column); size > 0) edit->setMaxLength(static_cast<int>(size));
    }
    if (readOnly) {
        edit->setReadOnly(true);
        // Read-only inputs are also disabled, and store skips them, so their text is only ever
        // shown.
        edit->setEnabled(false);
    }
    if (note.isEmpty()) {
        layout->addRow(label, edit);
    } else {
        // A note sits to the right of the input, inside a row layout of its own.
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(note));
        layout->addRow(label, row);
    }
    bindings_.push_back({field, [edit] { return edit->text().toStdString(); },
                         [edit](const std::string& text) { edit->setText(QString::fromStdString(text)); }, edit,
                         readOnly});
    return edit;
}

QButtonGroup* RecordInputs::addChoice(QFormLayout* layout, const std::string& field, const QString& caption,
                                      const std::vector<Choice>& items) {
    auto* box = new QGroupBox(caption);
    box->setObjectName(QString::fromStdString(field));
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    std::vector<std::pair<QAbstractButton*, std::string>> buttons;
    for (const Choice& item : items) {
        auto* button = new QRadioButton(item.label);
        row->addWidget(button);
        group->addButton(button);
        // Each button keeps the text stored for it, while its label is only shown.
        buttons.emplace_back(button, item.stored);
    }
    layout->addRow(box);
    bindings_.push_back({field,
                         [buttons] {
                             for (const auto& [button, stored] : buttons)
                                 if (button->isChecked()) return stored;
                             // With no button checked, the field reads as empty text.
                             return std::string();
                         },
                         [group, buttons](const std::string& value) {
                             // A value of none of the items leaves every button off.
                             group->setExclusive(false);
                             for (const auto& [button, stored] : buttons) button->setChecked(db::sameText(stored, value));
                             group->setExclusive(true);
                         },
                         buttons.empty() ? static_cast<QWidget*>(box) : buttons.front().first, false});
    return group;
}

QPlainTextEdit* RecordInputs::addText(QFormLayout* layout, const std::string& field, const QString& label) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(QString::fromStdString(field));
    // Tab moves to the next input instead of inserting a tab character.
    edit->setTabChangesFocus(true);
    // The label gets a row of its own, with the text edit on a full-width row below it.
    layout->addRow(new QLabel(label));
    layout->addRow(edit);
    bindings_.push_back({field, [edit] { return edit->toPlainText().toStdString(); },
                         [edit](const std::string& text) { edit->setPlainText(QString::fromStdString(text)); }, edit,
                         false});
    return edit;
}

QCheckBox* RecordInputs::addCheck(QFormLayout* layout, const std::string& field, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromStdString(field));
    layout->addRow(box);
    // The field is stored as "da" or "ne". Any value that is not "da" under sameText loads as
    // unchecked.
    bindings_.push_back({field, [box] { return std::string(box->isChecked() ? "da" : "ne"); },
                         [box](const std::string& value) { box->setChecked(db::sameText(value, "da")); }, box, false});
    return box;
}

void RecordInputs::addCustom(QFormLayout* layout, const std::string& field, const QString& label, QWidget* input,
                             std::function<std::string()> read, std::function<void(const std::string&)> write) {
    input->setObjectName(QString::fromStdString(field));
    layout->addRow(label, input);
    // Custom inputs bring their own reader and writer, and they are never read-only.
    bindings_.push_back({field, std::move(read), std::move(write), input, false});
}

void RecordInputs::load(const tables::TableEditor& editor) {
    // Every binding is written here, read-only ones included.
    for (const Binding& binding : bindings_) binding.write(editor.inputText(binding.field));
}

bool RecordInputs::store(tables::TableEditor& editor) {
    for (const Binding& binding : bindings_) {
        if (binding.readOnly) continue;
        // Fields before a refused one have already been set in the editor when store returns
        // false.
        if (!editor.setInput(binding.field, binding.read())) {
            binding.focusWidget->setFocus();
            return false;
        }
    }
    return true;
}

bool RecordInputs::focus(const std::string& field) {
    QWidget* widget = widgetFor(field);
    if (!widget) return false;
    widget->setFocus();
    return true;
}

QWidget* RecordInputs::widgetFor(const std::string& field) const {
    for (const Binding& binding : bindings_)
        if (binding.field == field) return binding.focusWidget;
    // An unknown field yields null, which focus reports as false.
    return nullptr;
}

}  // namespace tarvo::journal
