#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::reporting {

// "definicije izvještaja" of the main menu: the table window of the report definitions.
void wireReportDefinitions(shell::TForm1& window, Session& session);

}  // namespace tarvo::reporting
