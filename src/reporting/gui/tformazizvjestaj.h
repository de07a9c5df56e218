#pragma once

// "definicije izvještaja": the rows of `izvjestaj` in the generic table window, with the items saved and
// loaded along with them, a report copied into every other company, and a test print of the current report.

#include "journal/gui/tformaztab.h"
#include "reporting/definitions/report_copy.h"

namespace tarvo {
class TDataModule1;
class TMyRep;
class UserPrompt;
}  // namespace tarvo

namespace tarvo::reporting {

class TFormAzIzvjestaj : public journal::TFormAzTab {
  Q_OBJECT
 public:
  // `copyBase` names the catalogue, the pr database and its host; its report number is the current row's.
  TFormAzIzvjestaj(TDataModule1& data, UserPrompt& prompt, TMyRep& rep, reports::ReportCopySource copyBase,
                   QWidget* parent = nullptr);

  void kopirajUSveFirme();
  // The current report into the engine and out as a PDF in the viewer.
  void probniIspis();

 protected:
  std::string fieldForNew() const override { return "naziv"; }

 private:
  TMyRep& rep_;
  reports::ReportCopySource copyBase_;
};

}  // namespace tarvo::reporting
