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

// The selection window's archive, restore, batch-file and transfer entries.
void wireSelectionWindow(TFormIzborFirme& dialog, IzborFirme& selection, TDM_firma& catalogue);
// The main window's "OTVORI ARHIVU".
void wireArchives(shell::TForm1& window, Session& session);

}  // namespace tarvo::lifecycle
