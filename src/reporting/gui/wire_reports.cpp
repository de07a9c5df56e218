#include "reporting/gui/wire_reports.h"

#include "journal/gui/voucher_panel.h"
#include "reporting/core/company_reports.h"
#include "shell/startup/session.h"

namespace tarvo::reporting {

void wireReports(shell::TForm1&, Session& session, journal::VoucherPanel& panel) {
  panel.setVoucherPrinter([&session](long long voucherId) {
    TMyRep& rep = session.reports();
    if (prepareVoucherPrint(rep, session.data(), voucherId)) rep.doMyPdf(false, 0);
  });
}

}  // namespace tarvo::reporting
