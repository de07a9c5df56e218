#pragma once

// Preview and printer output of the loaded report.

class QPrinter;
class QWidget;

namespace tarvo {
class TMyRep;
}

namespace tarvo::reporting {

// Pages `from` to `to` drawn on the printer, a new sheet between pages. The page's resolution is the
// printable width / 8.5 in and height / 11 in, as the original did (A4 is stretched slightly).
void printPages(TMyRep& rep, QPrinter& printer, int from, int to);

// The print dialog with pages 1..pageCount offered, then the chosen range; false when cancelled.
bool Printaj(TMyRep& rep, int pageCount, QWidget* parent);

// The preview of the loaded report and, after "Štampaj", the printer. One run of the engine.
void previewReport(TMyRep& rep, QWidget* parent);

}  // namespace tarvo::reporting
