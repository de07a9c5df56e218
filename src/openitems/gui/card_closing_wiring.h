#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}

// "Razno" -> "Zatvaranje kartica" -> "Zatvaranje kartica (za čitav period)" opens the closing window on the
// open company year; the generated voucher is shown in the main window's entry.
void wireCardClosing(shell::TForm1& window, Session& session);

}  // namespace tarvo
