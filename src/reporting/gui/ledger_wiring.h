#pragma once

// The ledger reports of the menu "Pregled": each item opens the report query dialog adapted to its
// report and runs the report to the chosen output.

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::reporting {

void wireLedgerReports(shell::TForm1& window, Session& session);

}  // namespace tarvo::reporting
