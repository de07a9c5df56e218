#pragma once

// The report surface on a Qt canvas: the preview's page image and the printer.

#include <QFont>

#include "reporting/core/report_surface.h"

class QPainter;

namespace tarvo::reporting {

class PainterReportSurface : public ReportSurface {
 public:
  // `ppiX`, `ppiY`: device pixels per inch of the page as the engine lays it out.
  PainterReportSurface(QPainter& painter, double ppiX, double ppiY);

  bool isPdf() const override { return false; }
  void beginPage() override;
  void setFont(const ReportFont& font) override;
  double textWidth(std::string_view text) override;
  double textHeight(std::string_view text) override;
  void text(double x, double y, std::string_view text, int angle) override;
  void line(double x1, double y1, double x2, double y2) override;
  void rectangle(double x1, double y1, double x2, double y2, FillColour fill) override;
  void roundShape(double x1, double y1, double x2, double y2, FillColour fill) override;
  void picture(const std::filesystem::path& file, double shrink) override;

 private:
  void shapePen();

  QPainter& painter_;
  double ppiX_;
  double ppiY_;
  QFont font_;
};

}  // namespace tarvo::reporting
