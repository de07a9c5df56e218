/*
 * Shows the report definitions of the `izvjestaj` table in the generic table window through a
 * ReportListEditor over the first connection, and lays out their columns in four input groups:
 * report, header, detail and footer. Two actions in the grid's menu act on the current report:
 * copying it into every other company and a test print through the report engine.
 */
#include "reporting/gui/tformazizvjestaj.h"

#include <QFormLayout>
#include <QMenu>

#include "data/company_year/tdatamodule1.h"
#include "reporting/core/my_rep.h"
#include "reporting/definitions/report_list_editor.h"
#include "ui/copy_progress_panel.h"

namespace tarvo::reporting {

namespace {

// Yes/no choices whose stored value and label are the same word.
const std::vector<journal::RecordInputs::Choice> kDaNe{{"da", "da"}, {"ne", "ne"}};

}  // namespace

TFormAzIzvjestaj::TFormAzIzvjestaj(TDataModule1& data, UserPrompt& prompt, TMyRep& rep,
                                   reports::ReportCopySource copyBase, QWidget* parent)
    : TFormAzTab(std::make_unique<reports::ReportListEditor>(data.MyTable_izvjestaj(), data.MyConnection1(), prompt),
                 parent),
      rep_(rep),
      copyBase_(std::move(copyBase)) {
  setObjectName("FormAzIzvjestaj");
  QFormLayout* main = addInputGroup("Izvještaj");
  // Each input is bound to the column named by its third argument and labelled by its fourth;
  // choice inputs store "da" or "ne".
  inputs().addLine(main, editor(), "id", "id");
  inputs().addLine(main, editor(), "naziv", "naziv");
  inputs().addChoice(main, "polozi_stranu", "Položena strana", kDaNe);
  inputs().addChoice(main, "brstrane", "ispisivati broj strane", kDaNe);
  QFormLayout* header = addInputGroup("Zaglavlje");
  inputs().addLine(header, editor(), "upith", "upith");
  inputs().addLine(header, editor(), "diostrh", "diostrh");
  inputs().addChoice(header, "svakastrh", "ispisivati zaglavlje na svakoj strani", kDaNe);
  inputs().addLine(header, editor(), "putdoslike", "putdoslike");
  inputs().addChoice(header, "logotip", "ispis logotipa", kDaNe);
  inputs().addLine(header, editor(), "logox", "logox");
  inputs().addLine(header, editor(), "logoy", "logoy");
  QFormLayout* detail = addInputGroup("Detalji");
  detail->setRowWrapPolicy(QFormLayout::WrapLongRows);
  inputs().addLine(detail, editor(), "upitd", "upitd");
  inputs().addLine(detail, editor(), "diostrd", "diostrd");
  inputs().addLine(detail, editor(), "razmakd", "Razmak između redova");
  inputs().addLine(detail, editor(), "det_rps", "Slogova po strani:");
  inputs().addLine(detail, editor(), "det_rps_max", "Maksimalno slogova po strani");
  QFormLayout* footer = addInputGroup("Podnožje");
  inputs().addLine(footer, editor(), "upitf", "upitf");
  inputs().addLine(footer, editor(), "diostrf", "diostrf");
  inputs().addChoice(footer, "svakastrf", "ispisivati podnožje na svakoj strani", kDaNe);
  gridMenu()->addAction("kopiraj izvještaj u sve ostale firme", this, &TFormAzIzvjestaj::kopirajUSveFirme);
  gridMenu()->addAction("probni ispis izvještaja", this, &TFormAzIzvjestaj::probniIspis);
}

void TFormAzIzvjestaj::kopirajUSveFirme() {
  // The cast holds because the constructor gave the base a ReportListEditor. Nothing happens while
  // a row is being edited or when no report is current (number 0).
  auto& list = static_cast<reports::ReportListEditor&>(editor());
  if (list.editing() || list.currentReport() == 0) return;
  // The copy starts from copyBase_ with only the report number replaced; the progress panel lives
  // for this call only.
  reports::ReportCopySource source = copyBase_;
  source.reportId = list.currentReport();
  ui::CopyProgressPanel panel(this);
  reports::kopirajIzvjestajUSveFirme(editor().connection(), source, editor().prompt(), panel.progress());
}

void TFormAzIzvjestaj::probniIspis() {
  auto& list = static_cast<reports::ReportListEditor&>(editor());
  // Same guards as the copy; the PDF is produced only when Reload of the current report number,
  // passed as text, succeeds.
  if (list.editing() || list.currentReport() == 0) return;
  if (rep_.Reload(std::to_string(list.currentReport()))) rep_.doMyPdf(false, 0);
}

}  // namespace tarvo::reporting
