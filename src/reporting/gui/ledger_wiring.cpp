/*
 * Registers one main-window menu handler per ledger report. Each handler runs the same sequence:
 * build the query dialog from the session's data, adapt it, run it modally, remember the card
 * ordering, and read the criteria and settings. It then sets the engine's context, prepares the
 * report and sends it to the chosen output, with the text print supplied as a callback.
 */
#include "reporting/gui/ledger_wiring.h"

#include <QButtonGroup>

#include <utility>

#include "reporting/core/company_reports.h"
#include "reporting/gui/ledger_dialog.h"
#include "reporting/gui/tftxtprint.h"
#include "reporting/gui/tform11.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::reporting {

namespace {

// Handler names map to report kinds as they stand: BilansStanja1Click opens the ZakljucniList
// report and BilansStanja2Click the BilansStanja report.
constexpr std::pair<const char*, LedgerReport> kHandlers[] = {
    {"NaloziZaPeriod1Click", LedgerReport::NaloziZaPeriod},
    {"Kartica1Click", LedgerReport::Kartica},
    {"Specifikacija1Click", LedgerReport::Specifikacija},
    {"AnalitickiBrutoBilans1Click", LedgerReport::BrutoBilans},
    {"SintetickiBrutoBilans1Click", LedgerReport::SintetickiBrutoBilans},
    {"BilansStanja1Click", LedgerReport::ZakljucniList},
    {"BilansUspjeha1Click", LedgerReport::BilansUspjeha},
    {"BilansStanja2Click", LedgerReport::BilansStanja},
};

LedgerSettings settingsOf(const shell::TForm1& window, Session& session) {
  LedgerSettings settings;
  settings.firma = session.company().naziv;
  settings.partnerKoristiID2 = window.globalSwitches().partnerKoristiID2;
  settings.nalogKoristiID2 = window.globalSwitches().nalogKoristiID2;
  settings.aktiva = window.settings().aktivaKontoRLike;
  settings.pasiva = window.settings().pasivaKontoRLike;
  settings.rashod = window.settings().rashodKontoRLike;
  settings.prihod = window.settings().prihodKontoRLike;
  return settings;
}

void runLedgerReport(shell::TForm1& window, Session& session, const LedgerReportInfo& info) {
  TDataModule1& data = session.data();
  TForm11 dialog(data, window.globalSwitches().printToTxt, session.entry().businessYear(), &window);
  adaptDialog(dialog, info, data.getParam("finKartica_vPoretka"));
  window.scaleWindow(&dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only the card report stores its ordering, as the checked id plus one, which is the form
  // adaptDialog parses back into 1 to 4.
  if (info.report == LedgerReport::Kartica)
    data.setParam("finKartica_vPoretka", std::to_string(dialog.RadioGroup2->checkedId() + 1));
  const LedgerCriteria criteria = criteriaOf(dialog);
  const LedgerSettings settings = settingsOf(window, session);
  TMyRep& rep = session.reports();
  rep.setContext(reportContextOf(data));
  if (!prepareLedgerReport(rep, data, settings, info, criteria)) return;
  runLedgerOutput(rep, info, criteria, settings, outputOf(dialog), &window, [&] {
    tekstualniIspis(rep, data, session.company(), window.globalSwitches().konvZnakovaZaDos, &window);
  });
}

}  // namespace

void wireLedgerReports(shell::TForm1& window, Session& session) {
  for (const auto& [handler, report] : kHandlers) {
    const LedgerReportInfo& info = ledgerReport(report);
    // The handler keeps references to the window, the session and the report info, so all three
    // must outlive it.
    window.setHandler(handler, [&window, &session, &info] { runLedgerReport(window, session, info); });
  }
}

}  // namespace tarvo::reporting
