#pragma once

namespace tarvo {
class IzborFirme;
class Session;
class TDM_firma;
class TFormIzborFirme;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::lifecycle {

// The selection window's company list, new-year and populate entries; the list is read again after each.
void wireCompanyLifecycle(TFormIzborFirme& dialog, IzborFirme& selection, TDM_firma& catalogue);
// The main window's "Napravi nalog početnog stanja" and the company details of the open company.
void wireCompanyWindows(shell::TForm1& window, Session& session);

}  // namespace tarvo::lifecycle
