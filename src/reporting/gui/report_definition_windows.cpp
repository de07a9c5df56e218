/*
 * Opens the two report windows for the session's open company. Before either window opens, the
 * session's reports object gets the context taken from the current data module, so the window
 * works on that company's pr database.
 */
#include "reporting/gui/report_definition_windows.h"

#include "reporting/core/company_reports.h"
#include "reporting/gui/my_report_window.h"
#include "reporting/gui/tformazizvjestaj.h"
#include "shell/startup/session.h"

namespace tarvo::reporting {

void openReportDefinitions(Session& session, QWidget* parent) {
  TDataModule1& data = session.data();
  session.reports().setContext(reportContextOf(data));
  reports::ReportCopySource copyBase{session.catalogue().names().ex, data.db_pr, data.hostPr, 0};
  TFormAzIzvjestaj window(data, session.prompt(), session.reports(), std::move(copyBase), parent);
  window.exec();
}

void openReportDesigner(Session& session, QWidget* parent) {
  session.reports().setContext(reportContextOf(session.data()));
  odaberiDefinicijuIzvjestaja(session.reports(), session.data().MyConnection1(), session.data().db_pr,
                              session.prompt(), parent);
}

}  // namespace tarvo::reporting
