/*
 * Shows the model's lines as a checkable list and writes each check change straight back to the
 * model, so the model holds the user's choice by the time the dialog closes. The select-all and
 * clear-all buttons change the model first, then rebuild the list from it. The choice is accepted
 * by the confirm button or by Return or Enter in the list.
 */
#include "reporting/gui/tfmultiizbor.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "reporting/core/multi_izbor.h"

namespace tarvo::reporting {

TFMultiIzbor::TFMultiIzbor(TFMultiIzborModel& model, const QString& caption, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(caption);
  resize(800, 500);
  list_ = new QListWidget;
  list_->setObjectName("CheckListBox1");
  // The lines are padded columns: only a fixed pitch keeps them aligned.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->installEventFilter(this);

  auto* all = new QPushButton("izaberi sve");
  auto* none = new QPushButton("isključi sve");
  auto* confirm = new QPushButton("Potvrđujem izbor");
  auto* cancel = new QPushButton("Odustajem");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(confirm);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  connect(all, &QPushButton::clicked, this, [this] {
    model_.izaberiSve();
    fill();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    model_.iskljuciSve();
    fill();
  });
  connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemChanged, this, [this] { takeChecks(); });
  fill();
}

void TFMultiIzbor::fill() {
  // Signals are blocked while rebuilding, so setting each check state does not call takeChecks on
  // a half-filled list.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const TFMultiIzborModel::Line& line : model_.lines()) {
    auto* item = new QListWidgetItem(QString::fromStdString(line.text), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
  }
}

void TFMultiIzbor::takeChecks() {
  // Rows are matched to model lines by index, in the order fill added them.
  for (int i = 0; i < list_->count(); ++i)
    model_.setChecked(static_cast<std::size_t>(i), list_->item(i)->checkState() == Qt::Checked);
}

int TFMultiIzbor::exec() {
  // Automatic mode selects every line and reports Accepted without showing the window; setResult
  // makes result() agree.
  if (model_.automatski()) {
    model_.izaberiSve();
    setResult(QDialog::Accepted);
    return QDialog::Accepted;
  }
  return QDialog::exec();
}

bool TFMultiIzbor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return or Enter in the list confirms, like the confirm button, instead of reaching the list
    // itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tarvo::reporting
