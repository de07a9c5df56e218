/*
 * Gives the voucher panel a printer that prepares the chosen voucher in the session's report
 * engine and prints it as text or as PDF according to the main window's global switches.
 */
#include "reporting/gui/wire_reports.h"

#include "journal/gui/voucher_panel.h"
#include "reporting/core/company_reports.h"
#include "reporting/gui/tftxtprint.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::reporting {

void wireReports(shell::TForm1& window, Session& session, journal::VoucherPanel& panel) {
  panel.setVoucherPrinter([&window, &session](long long voucherId) {
    TMyRep& rep = session.reports();
    // A voucher that cannot be prepared ends the print without output; the switches are read at
    // each print, not when wiring.
    if (!prepareVoucherPrint(rep, session.data(), voucherId)) return;
    const auto& switches = window.globalSwitches();
    if (switches.printToTxt)
      tekstualniIspis(rep, session.data(), session.company(), switches.konvZnakovaZaDos, &window);
    else
      rep.doMyPdf(false, 0);
  });
}

}  // namespace tarvo::reporting
