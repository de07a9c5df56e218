/*
 * Draws the engine's pages on a QPainter, for the preview image and the printer alike. The engine
 * works in inches: each drawing call multiplies positions by the ppi pair given at construction,
 * and the measuring calls divide pixels back into inches. setFont stores the face in font_, which
 * text and both measures use, so it has to come before them. Shapes draw with a 3-pixel pen and
 * their fill, then clear the brush again.
 */
#include "reporting/gui/painter_surface.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tarvo::reporting {

namespace {

constexpr double kScreenDpi = 96;

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// None and Silver both give the silver fill (192, 192, 192).
QColor colourOf(FillColour fill) {
  switch (fill) {
    case FillColour::White:
      return Qt::white;
    case FillColour::Blue:
      return Qt::blue;
    case FillColour::Yellow:
      return Qt::yellow;
    case FillColour::Red:
      return Qt::red;
    case FillColour::Black:
      return Qt::black;
    case FillColour::Gray:
      return QColor(128, 128, 128);
    case FillColour::None:
    case FillColour::Silver:
      break;
  }
  return QColor(192, 192, 192);
}

}  // namespace

PainterReportSurface::PainterReportSurface(QPainter& painter, double ppiX, double ppiY)
    : painter_(painter), ppiX_(ppiX), ppiY_(ppiY) {}

// Whites the whole device and resets pen and brush, so nothing carries over from the last page.
void PainterReportSurface::beginPage() {
  const QPaintDevice* device = painter_.device();
  painter_.fillRect(QRect(0, 0, device->width(), device->height()), Qt::white);
  painter_.setPen(QPen(Qt::black));
  painter_.setBrush(Qt::NoBrush);
}

// The pixel size is points × ppiY / 72, at least 1: for example, 10 pt at ppiY 100 gives 13.9,
// which rounds to 14 px.
void PainterReportSurface::setFont(const ReportFont& font) {
  // Only Carlito ships with the program: Courier and Times take the system's own faces of their kind.
  QFont face;
  if (font.name.find("Courier") != std::string::npos) {
    face.setFamily("Courier New");
    face.setStyleHint(QFont::TypeWriter);
    face.setFixedPitch(true);
  } else if (font.name.find("Times") != std::string::npos) {
    face.setFamily("Times New Roman");
    face.setStyleHint(QFont::Serif);
  } else {
    face.setFamily("Carlito");
    face.setStyleHint(QFont::SansSerif);
  }
  // Points at the page's own resolution: the same size on a zoomed preview as on paper.
  face.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * ppiY_ / 72.0))));
  face.setBold(font.bold);
  face.setItalic(font.italic);
  face.setUnderline(font.underline);
  font_ = face;
  painter_.setFont(font_);
}

double PainterReportSurface::textWidth(std::string_view text) {
  return QFontMetricsF(font_, painter_.device()).horizontalAdvance(qt(text)) / ppiX_;
}

// The font's line height in inches; the text itself is not looked at.
double PainterReportSurface::textHeight(std::string_view) {
  return QFontMetricsF(font_, painter_.device()).height() / ppiY_;
}

// (x, y) is the top left of the text, because the baseline is placed one ascent lower. The angle
// turns the text counter-clockwise about that point, and save and restore keep the turn off later
// drawing.
void PainterReportSurface::text(double x, double y, std::string_view text, int angle) {
  const double ascent = QFontMetricsF(font_, painter_.device()).ascent();
  painter_.setPen(QPen(Qt::black));
  painter_.save();
  painter_.translate(x * ppiX_, y * ppiY_);
  if (angle != 0) painter_.rotate(-angle);
  painter_.drawText(QPointF(0, ascent), qt(text));
  painter_.restore();
}

void PainterReportSurface::line(double x1, double y1, double x2, double y2) {
  painter_.setPen(QPen(Qt::black, 1));
  painter_.drawLine(QPointF(x1 * ppiX_, y1 * ppiY_), QPointF(x2 * ppiX_, y2 * ppiY_));
}

void PainterReportSurface::shapePen() { painter_.setPen(QPen(Qt::black, 3)); }

void PainterReportSurface::rectangle(double x1, double y1, double x2, double y2, FillColour fill) {
  shapePen();
  painter_.setBrush(colourOf(fill));
  // normalized() lets the two corners come in any order.
  painter_.drawRect(QRectF(QPointF(x1 * ppiX_, y1 * ppiY_), QPointF(x2 * ppiX_, y2 * ppiY_)).normalized());
  painter_.setBrush(Qt::NoBrush);
}

void PainterReportSurface::roundShape(double x1, double y1, double x2, double y2, FillColour fill) {
  shapePen();
  painter_.setBrush(colourOf(fill));
  const QRectF box = QRectF(QPointF(x1 * ppiX_, y1 * ppiY_), QPointF(x2 * ppiX_, y2 * ppiY_)).normalized();
  // The corner radii are a quarter of the box's width and height.
  painter_.drawRoundedRect(box, box.width() / 4, box.height() / 4);
  painter_.setBrush(Qt::NoBrush);
}

// The image is offset k device pixels from the top left, where k is the logical dpi over 96 and at
// least 1. Each image pixel becomes ppi / 96 / shrink device pixels: for example, 192 px at ppiX
// 300 and shrink 2 is 300 px wide. A file that fails to load, or a shrink of zero or less, draws
// nothing.
void PainterReportSurface::picture(const std::filesystem::path& file, double shrink) {
  const QImage image(QString::fromStdString(file.string()));
  if (image.isNull() || shrink <= 0) return;
  const int k = std::max(1, static_cast<int>(painter_.device()->logicalDpiX() / kScreenDpi));
  const double width = image.width() * ppiX_ / kScreenDpi / shrink;
  const double height = image.height() * ppiY_ / kScreenDpi / shrink;
  painter_.drawImage(QRectF(k, k, width, height), image);
}

}  // namespace tarvo::reporting
