/*
 * Binds the main menu handler "definicijeIzvjestaja1Click" to opening the report definition
 * windows for the session.
 */
#include "reporting/gui/wire_report_definitions.h"

#include "reporting/gui/report_definition_windows.h"
#include "shell/gui/tform1.h"

namespace tarvo::reporting {

void wireReportDefinitions(shell::TForm1& window, Session& session) {
  window.setHandler("definicijeIzvjestaja1Click", [&window, &session] { openReportDefinitions(session, &window); });
}

}  // namespace tarvo::reporting
