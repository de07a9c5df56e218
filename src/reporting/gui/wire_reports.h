#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
namespace journal {
class VoucherPanel;
}
}  // namespace tarvo

namespace tarvo::reporting {

// The reports the main window runs: for now the voucher print of "Pregledaj".
void wireReports(shell::TForm1& window, Session& session, journal::VoucherPanel& panel);

}  // namespace tarvo::reporting
