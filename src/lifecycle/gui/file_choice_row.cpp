/*
 * Builds a captioned row holding a read-only path box and a browse button, adds it to the given
 * layout, and hands both widgets back, so the caller connects the button and reads the box.
 */
#include "lifecycle/gui/file_choice_row.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::lifecycle {

FileChoiceRow addFileChoiceRow(QVBoxLayout* layout, const QString& caption) {
    auto* group = new QGroupBox(caption);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel("odabrano:"));
    FileChoiceRow choice{new QLineEdit, new QPushButton("...traži...")};
    choice.odabrano->setReadOnly(true);
    // The stretch factor 1 gives the box the row's spare width.
    row->addWidget(choice.odabrano, 1);
    row->addWidget(choice.trazi);
    layout->addWidget(group);
    return choice;
}

}  // namespace tarvo::lifecycle
