#pragma once

// The multiple-choice list window over a TFMultiIzborModel. In automatic mode it confirms at once,
// without being shown.

#include <QDialog>

class QListWidget;

namespace tarvo {
class TFMultiIzborModel;
}

namespace tarvo::reporting {

class TFMultiIzbor : public QDialog {
  Q_OBJECT
 public:
  TFMultiIzbor(TFMultiIzborModel& model, const QString& caption, QWidget* parent = nullptr);

  int exec() override;
  QListWidget* list() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fill();
  void takeChecks();

  TFMultiIzborModel& model_;
  QListWidget* list_;
};

}  // namespace tarvo::reporting
