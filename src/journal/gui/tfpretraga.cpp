/*
 * Shows a maximized search dialog over a TFPretraga object, and runSearch returns the chosen id.
 * Two radio groups pick the searched attribute and the match mode, a line edit holds the search
 * text, and a list shows the results. Each change is pushed into the search object, and
 * showResults redraws the list, its visibility and the error text from it. The starting state is
 * copied from the search object on first show, before FormActivate. Enter in the box moves into
 * the list, Enter or a double click there chooses a line, and the dialog accepts only if the
 * search object accepts the choice.
 */
#include "journal/gui/tfpretraga.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "journal/gui/cell_text.h"

namespace tarvo::journal {
namespace {

// Both the main Return key and the keypad Enter count.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Button ids are caption indices, e.g. id 0 is the first caption; these are the numbers passed to
// setAttribute and setMode and looked up from attribute() and mode().
QButtonGroup* radioGroup(QWidget* parent, QBoxLayout* into, const std::vector<std::string>& captions) {
    auto* box = new QGroupBox(parent);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(qs(captions[i]), box);
        group->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
    }
    layout->addStretch();
    into->addWidget(box);
    return group;
}

}  // namespace

TFPretragaWindow::TFPretragaWindow(TFPretraga& search, QWidget* parent) : QDialog(parent), search_(search) {
    setWindowTitle(QString::fromUtf8("Pretraživanje"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    attributes_ = radioGroup(this, layout, search_.captions());
    modes_ = radioGroup(this, layout, {"da počinje sa traženim", "da se traženo nalazi bilo gdje"});
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName("Edit1");
    layout->addWidget(searchBox_);
    error_ = new QLabel(this);
    error_->setObjectName("greska");
    error_->setWordWrap(true);
    error_->setStyleSheet("color: #b00000");
    layout->addWidget(error_);
    results_ = new QListWidget(this);
    results_->setObjectName("ListBox1");
    layout->addWidget(results_, 1);
    // Takes the list's room while it is hidden, so the box stays where the user is typing.
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QString::fromUtf8("odaberi"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("otkaži"), this);
    for (QPushButton* button : {choose, cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &TFPretragaWindow::odaberi);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(results_, &QListWidget::itemDoubleClicked, this, &TFPretragaWindow::odaberi);
    // textEdited fires only for user typing, so the setText in showEvent does not start a search.
    connect(searchBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        search_.setSearchText(text.toStdString());
        showResults();
    });
    connect(attributes_, &QButtonGroup::idClicked, this, [this](int attribute) {
        search_.setAttribute(attribute);
        showResults();
    });
    // Changing the mode does not redraw the results; the list stays until the next edit or
    // attribute click.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int mode) { search_.setMode(mode); });
    searchBox_->installEventFilter(this);
    results_->installEventFilter(this);
}

void TFPretragaWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // An id with no button leaves the group with nothing checked.
    if (QAbstractButton* attribute = attributes_->button(search_.attribute())) attribute->setChecked(true);
    if (QAbstractButton* mode = modes_->button(search_.mode())) mode->setChecked(true);
    searchBox_->setText(qs(search_.searchText()));
    searchBox_->setCursorPosition(static_cast<int>(searchBox_->text().size()));
    // Called after the widgets show the object's state, just before the first results are drawn.
    search_.FormActivate();
    showResults();
}

void TFPretragaWindow::showResults() {
    // The list is rebuilt from scratch each time, and the focus returns to the box so typing can
    // continue.
    results_->clear();
    for (const std::string& line : search_.resultLines()) results_->addItem(qs(line));
    results_->setVisible(search_.resultsVisible());
    error_->setText(qs(search_.error()));
    error_->setVisible(!search_.error().empty());
    searchBox_->setFocus();
}

void TFPretragaWindow::odaberi() {
    const int row = results_->currentRow();
    // Nothing happens when no row is current, or when the search object rejects the row.
    if (row >= 0 && search_.choose(static_cast<size_t>(row))) accept();
}

bool TFPretragaWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::MouseButtonPress) {
        // Deferred so it runs after the line edit handles the press, which would otherwise place
        // the cursor and clear the selection.
        QTimer::singleShot(0, searchBox_, &QLineEdit::selectAll);
    } else if (watched == searchBox_ && event->type() == QEvent::FocusIn &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // The box gets the focus with the text the user began in the list: typing goes on after it
        // instead of replacing it.
        QTimer::singleShot(0, searchBox_, [box = searchBox_] {
            box->deselect();
            box->end(false);
        });
    } else if (watched == searchBox_ && isEnter(event)) {
        // The list takes the focus on its first row only when it is shown and not empty.
        if (!results_->isHidden() && results_->count() > 0) {
            results_->setFocus();
            results_->setCurrentRow(0);
        }
        // Enter is always consumed here, so it never reaches the dialog.
        return true;
    } else if (watched == results_ && isEnter(event)) {
        odaberi();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns nullopt when the dialog is cancelled; otherwise returns the search object's id after the
// accepted choice.
std::optional<std::string> runSearch(TFPretraga& search, QWidget* parent) {
    TFPretragaWindow window(search, parent);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return search.id();
}

}  // namespace tarvo::journal
