/*
 * Runs the loaded report to the preview and the printer. previewReport counts the pages inside one
 * engine run and shows TForm10. If the preview is accepted, it hands off to Printaj, which asks
 * for a page range and draws it through printPages.
 */
#include "reporting/gui/report_runs.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

#include "reporting/core/my_rep.h"
#include "reporting/gui/painter_surface.h"
#include "reporting/gui/tform10.h"

namespace tarvo::reporting {

void printPages(TMyRep& rep, QPrinter& printer, int from, int to) {
  QPainter painter(&printer);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // Device pixels per inch, truncated: for example, a printable width of 4960 px gives 583.
  PainterReportSurface surface(painter, std::trunc(page.width() / 8.5), std::trunc(page.height() / 11));
  for (int p = from; p <= to; ++p) {
    if (p != from) printer.newPage();
    rep.CrtajStranu(surface, p);
  }
}

bool Printaj(TMyRep& rep, int pageCount, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, pageCount);
  printer.setFromTo(1, pageCount);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A page number of 0 means no range was chosen, so the whole report prints; the end page is kept
  // within pageCount.
  const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pageCount) : pageCount;
  printPages(rep, printer, from, to);
  return true;
}

void previewReport(TMyRep& rep, QWidget* parent) {
  // Once beginRun succeeds, every path below ends the run.
  if (!rep.beginRun()) return;
  const int pages = rep.nadjiBrojStrana();
  if (pages <= 0) {
    rep.endRun();
    rep.prompt().message("Nema podataka za izvještaj!");
    return;
  }
  TForm10 preview(rep, pages, parent);
  if (preview.exec() == QDialog::Accepted) Printaj(rep, pages, parent);
  rep.endRun();
}

}  // namespace tarvo::reporting
