#pragma once

// The report surface over the PDF writer. Text is measured at a fixed 96 dpi from the embedded
// faces' widths, so the output does not depend on the machine.

#include "reporting/core/report_surface.h"

namespace tarvo {

class TMyPDF;

class PdfReportSurface : public ReportSurface {
 public:
  PdfReportSurface(TMyPDF& pdf, bool landscape, int rotation);

  bool isPdf() const override { return true; }
  void beginPage() override {}
  void setFont(const ReportFont& font) override { font_ = font; }
  double textWidth(std::string_view text) override;
  double textHeight(std::string_view text) override;
  void text(double x, double y, std::string_view text, int angle) override;
  void line(double x1, double y1, double x2, double y2) override;
  void rectangle(double x1, double y1, double x2, double y2, FillColour fill) override;
  void roundShape(double x1, double y1, double x2, double y2, FillColour fill) override;
  void picture(const std::filesystem::path&, double) override {}

  // "str.n" or "str.n/N" in Courier New 7 below the page.
  void pageNumber(const std::string& text);

  // Width in pixels of a 96 dpi screen, as the writer's underline and label placement expect.
  double screenWidth(std::string_view text) const;

 private:
  double pageHeight() const { return landscape_ ? 8.5 : 11.0; }

  TMyPDF& pdf_;
  bool landscape_;
  int rotation_;
  ReportFont font_;
};

// Name of a fill colour for the PDF writer.
std::string_view pdfColourName(FillColour fill);

}  // namespace tarvo
