#pragma once

// "PREGLED DOKUMENTA PRIJE ŠTAMPANJA": the pages of the loaded report, one at a time, zoomed.

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;

namespace tarvo {
class TMyRep;
}

namespace tarvo::reporting {

class TForm10 : public QDialog {
  Q_OBJECT
 public:
  TForm10(TMyRep& rep, int pageCount, QWidget* parent = nullptr);

  int currentPage() const { return page_; }
  int zoom() const { return zoom_; }
  const QImage& pageImage() const { return image_; }

  void prethodnaStrana();
  void sljedecaStrana();
  void zoomMinus();
  void zoomPlus();

  // The page image of page p at the given width in pixels, as the window draws it.
  static QImage drawPage(TMyRep& rep, int page, int width);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void redraw();

  TMyRep& rep_;
  int pageCount_;
  int page_ = 1;
  int zoom_ = 180;
  QImage image_;
  QScrollArea* scroll_;
  QLabel* picture_;
  QLabel* pageLabel_;
  QLabel* zoomLabel_;
  QPushButton* previous_;
  QPushButton* next_;
};

}  // namespace tarvo::reporting
