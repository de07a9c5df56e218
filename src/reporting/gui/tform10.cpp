/*
 * Previews the report one page at a time. Each redraw renders the current page into a fresh image,
 * at a width set by the viewport and zoom, and shows it in a scrolled label. The page and zoom
 * buttons change page_ or zoom_ and redraw. Štampaj accepts the dialog and Zatvori pregled rejects
 * it, and the caller reads that result to decide on printing.
 */
#include "reporting/gui/tform10.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "reporting/core/my_rep.h"
#include "reporting/gui/painter_surface.h"

namespace tarvo::reporting {

TForm10::TForm10(TMyRep& rep, int pageCount, QWidget* parent)
    : QDialog(parent), rep_(rep), pageCount_(pageCount) {
  setWindowTitle("PREGLED DOKUMENTA PRIJE ŠTAMPANJA");
  resize(900, 700);

  auto* buttons = new QHBoxLayout;
  previous_ = new QPushButton("prethodna strana <---");
  next_ = new QPushButton("---> sljedeća strana");
  auto* zoomOut = new QPushButton("zoom -");
  auto* zoomIn = new QPushButton("zoom +");
  zoomLabel_ = new QLabel;
  pageLabel_ = new QLabel;
  auto* print = new QPushButton("Štampaj");
  auto* close = new QPushButton("Zatvori pregled");
  buttons->addWidget(previous_);
  buttons->addWidget(pageLabel_);
  buttons->addWidget(new QLabel(QString(" / %1").arg(pageCount_)));
  buttons->addWidget(next_);
  buttons->addSpacing(20);
  buttons->addWidget(zoomOut);
  buttons->addWidget(zoomLabel_);
  buttons->addWidget(zoomIn);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(close);

  picture_ = new QLabel;
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroll_ = new QScrollArea;
  scroll_->setWidget(picture_);
  scroll_->setWidgetResizable(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(scroll_, 1);

  connect(previous_, &QPushButton::clicked, this, &TForm10::prethodnaStrana);
  connect(next_, &QPushButton::clicked, this, &TForm10::sljedecaStrana);
  connect(zoomOut, &QPushButton::clicked, this, &TForm10::zoomMinus);
  connect(zoomIn, &QPushButton::clicked, this, &TForm10::zoomPlus);
  connect(print, &QPushButton::clicked, this, &QDialog::accept);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QImage TForm10::drawPage(TMyRep& rep, int page, int width) {
  // The width is at least 17 px, so the page is at least 22 px high and the ppi stays positive;
  // the height keeps the 8.5 by 11 inch ratio.
  width = std::max(width, 17);
  const int height = static_cast<int>(std::lround(width * 11 / 8.5));
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  PainterReportSurface surface(painter, std::round(width / 8.5), std::round(height / 11.0));
  rep.CrtajStranu(surface, page);
  return image;
}

void TForm10::redraw() {
  // Half the viewport width, scaled by zoom: for example, 800 px at 180% gives 720 px, which makes
  // the page 932 px high at about 85 ppi.
  const int width = static_cast<int>(std::lround(scroll_->viewport()->width() * zoom_ / 100.0)) / 2;
  image_ = drawPage(rep_, page_, width);
  picture_->setPixmap(QPixmap::fromImage(image_));
  picture_->resize(image_.size());
  pageLabel_->setText(QString::asprintf("%4d", page_));
  zoomLabel_->setText(QString("%1%").arg(zoom_));
  // The buttons are disabled at either end, and the handlers also check the bounds.
  previous_->setEnabled(page_ > 1);
  next_->setEnabled(page_ < pageCount_);
}

void TForm10::prethodnaStrana() {
  if (page_ <= 1) return;
  --page_;
  redraw();
}

void TForm10::sljedecaStrana() {
  if (page_ >= pageCount_) return;
  ++page_;
  redraw();
}

// Zoom moves in steps of 40 between 60 and 220; from the initial 180, the steps are 220 up, or
// 140, 100 and 60 down.
void TForm10::zoomMinus() {
  zoom_ = std::max(60, zoom_ - 40);
  redraw();
}

void TForm10::zoomPlus() {
  zoom_ = std::min(220, zoom_ + 40);
  redraw();
}

void TForm10::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first image waits until the window is shown, when the viewport has its real width.
  redraw();
}

void TForm10::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes before the window is shown are skipped; showEvent draws the page then.
  if (isVisible()) redraw();
}

}  // namespace tarvo::reporting
