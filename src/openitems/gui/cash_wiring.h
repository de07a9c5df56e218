#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::openitems {

// The cash desk's entries of the main window: "kreiraj dokumente blagajne" of the voucher's line grid,
// "Pregled" → "Dnevnik blagajne za period" and "Razno" → "Zatvaranje kartica" → "Dnevno zatvaranje za
// blagajnu". Needs the voucher panel installed first.
void wireCashDesk(shell::TForm1& window, Session& session);

}  // namespace tarvo::openitems
