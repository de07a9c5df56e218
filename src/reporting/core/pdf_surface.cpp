/*
 * Draws report pages through the PDF writer, turning the engine's inches from the top-left corner
 * into points measured from the page bottom. Text is measured without a device: screenWidth sums
 * glyph advances at 96 dpi, and text and pageNumber pass that width to the writer's style before
 * each textOut. setFont must therefore come before any text is measured or drawn.
 */
#include "reporting/core/pdf_surface.h"

#include <algorithm>
#include <cmath>

#include "reporting/pdf/my_pdf.h"
#include "reporting/pdf/pdf_content.h"
#include "util/codepage.h"

namespace tarvo {

namespace {

constexpr double kScreenDpi = 96;
constexpr double kCourierAdvance = 600;
// Line height of the faces as a share of the point size, as a screen font reports it.
constexpr double kCarlitoLineHeight = 1.22;
constexpr double kCourierLineHeight = 1.133;
// The round shape's Bezier control points: a quarter circle.
constexpr double kCircleFactor = 0.5523;

const PdfFontFace& carlito() {
  // Loaded once on first use and shared by every surface; Courier needs no face because each of
  // its glyphs advances 600 units.
  static const std::shared_ptr<const PdfFontFace> face = loadFontFace(PdfFontFiles::installed().regular);
  return *face;
}

bool isCourier(const std::string& name) { return name.find("Courier") != std::string::npos; }

}  // namespace

std::string_view pdfColourName(FillColour fill) {
  switch (fill) {
    // No fill and white share the writer's name "nema".
    case FillColour::None:
    case FillColour::White:
      return "nema";
    case FillColour::Blue:
      return "plava";
    case FillColour::Yellow:
      return "žuta";
    case FillColour::Red:
      return "crvena";
    case FillColour::Black:
      return "crna";
    case FillColour::Gray:
      return "siva";
    case FillColour::Silver:
      return "ssiva";
  }
  return "ssiva";
}

PdfReportSurface::PdfReportSurface(TMyPDF& pdf, bool landscape, int rotation)
    : pdf_(pdf), landscape_(landscape), rotation_(rotation) {}

double PdfReportSurface::screenWidth(std::string_view text) const {
  const std::string bytes = utf8ToCp1250(text);
  double units = 0;
  if (isCourier(font_.name)) {
    units = kCourierAdvance * static_cast<double>(bytes.size());
  } else {
    const PdfFontFace& face = carlito();
    // Widths are looked up per CP1250 byte from code 32 up, and lower bytes get the face's missing
    // width. For example, 5 Courier characters at size 8 give 3000/1000 × 8 × 96/72 = 32 pixels.
    for (unsigned char c : bytes) units += c >= 32 ? face.widths[c - 32] : face.missingWidth;
  }
  return units / 1000.0 * font_.size * kScreenDpi / 72.0;
}

double PdfReportSurface::textWidth(std::string_view text) { return screenWidth(text) * 0.768 / 72.0; }

double PdfReportSurface::textHeight(std::string_view) {
  const double lineHeight = isCourier(font_.name) ? kCourierLineHeight : kCarlitoLineHeight;
  // The height is rounded to whole 96 dpi pixels before dividing by 72: Courier at size 8 gives
  // 10.67 × 1.133 ≈ 12.08, so 12/72 inch.
  return std::round(font_.size * kScreenDpi / 72.0 * lineHeight) / 72.0;
}

void PdfReportSurface::text(double x, double y, std::string_view text, int angle) {
  pdf_.fontStyle().setStyle(font_.styleText, font_.name, screenWidth(text));
  // The writer takes y before x.
  pdf_.textOut(text, font_.size, true, angle, rotation_, y, x);
}

void PdfReportSurface::line(double x1, double y1, double x2, double y2) {
  pdf_.drawLineInch("crna", x1, y1, x2, y2, rotation_, 1, false, true);
}

void PdfReportSurface::rectangle(double x1, double y1, double x2, double y2, FillColour fill) {
  // y is flipped against the page height, which is 11 inches in portrait and 8.5 in landscape, and
  // every value becomes whole points.
  pdf_.drawRect("crna", pdfColourName(fill), 1, false, rotation_, roundPoints(72 * x1),
                roundPoints(72 * (pageHeight() - y1)), roundPoints(72 * std::abs(x2 - x1)),
                roundPoints(72 * std::abs(y2 - y1)));
}

void PdfReportSurface::roundShape(double x1, double y1, double x2, double y2, FillColour fill) {
  // A box that is not square gets a circle sized to its smaller side, centred in the box; the
  // writer takes the radius, then y, then x.
  const double radius = std::min(std::abs(x2 - x1), std::abs(y2 - y1)) / 2;
  pdf_.drawCircle("crna", pdfColourName(fill), kCircleFactor, 1, false, roundPoints(72 * radius),
                  roundPoints(72 * (pageHeight() - (y1 + y2) / 2)), roundPoints(72 * (x1 + x2) / 2));
}

void PdfReportSurface::pageNumber(const std::string& text) {
  // Page numbers always use the default face at size 7, so the current font is saved here and
  // restored after drawing.
  const ReportFont saved = font_;
  font_ = ReportFont{};
  font_.size = 7;
  pdf_.fontStyle().setStyle("", font_.name, screenWidth(text));
  if (landscape_) pdf_.textOut(text, 7, true, 0, rotation_, 8.1, 5.43);
  else pdf_.textOut(text, 7, true, 0, rotation_, 10.6, 4.2);
  font_ = saved;
}

FillColour fillColourOf(std::string_view brushcolor) {
  if (brushcolor.empty()) return FillColour::Silver;
  static constexpr std::pair<std::string_view, FillColour> kNames[] = {
      {"clWhite", FillColour::White}, {"clBlue", FillColour::Blue}, {"clYellow", FillColour::Yellow},
      {"clRed", FillColour::Red},     {"clBlack", FillColour::Black}, {"clGray", FillColour::Gray}};
  // Names are tried in table order and matched as substrings, so the first listed name found wins;
  // no match gives silver.
  for (const auto& [name, colour] : kNames)
    if (brushcolor.find(name) != std::string_view::npos) return colour;
  return FillColour::Silver;
}

}  // namespace tarvo
