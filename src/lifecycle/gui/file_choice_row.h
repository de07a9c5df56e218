#pragma once
#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tarvo::lifecycle {

struct FileChoiceRow {
    QLineEdit* odabrano;
    QPushButton* trazi;
};

// A group captioned "Lociraj datoteku …" holding the read-only "odabrano:" box and the "...traži..." button.
FileChoiceRow addFileChoiceRow(QVBoxLayout* layout, const QString& caption);

}  // namespace tarvo::lifecycle
