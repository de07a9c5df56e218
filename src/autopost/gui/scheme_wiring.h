#pragma once

namespace tarvo {
class Session;
namespace shell {
class TForm1;
}
}  // namespace tarvo

namespace tarvo::autopost {

// The line menu's "automatsko kontiranje": the window over the open voucher, then its totals again.
void wireSchemePosting(shell::TForm1& window, Session& session);

// The main window became active with no voucher open: when the setting `automatskiKontiraj` is "da", the
// invoices of the configured voucher types are posted. Never with archived data, and never while a run is
// still going (its own messages activate the window again).
void automaticPostingOnActivation(shell::TForm1& window, Session& session);

}  // namespace tarvo::autopost
