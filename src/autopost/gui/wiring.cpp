/*
 * Hooks the bank-statement posting actions into the line menu of the main window's voucher panel.
 * Each handler builds its posting context from the session at the moment it is invoked, so it
 * follows the company and year open at that moment.
 */
#include "autopost/gui/wiring.h"

#include "autopost/bank/statement_posting.h"
#include "journal/gui/voucher_panel.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::autopost {
namespace {

// Read at every use: the open company and its year change while the window lives.
bank::BankPostingContext postingContext(Session& session) {
    const TFirma& firma = session.company();
    return {session.working().MyConnection1(), session.catalogue().names().ex, firma.id, firma.godina,
            firma.db_fin, session.working().databaseName(), firma.arhivski};
}

}  // namespace

void wireBankPosting(shell::TForm1& window, Session& session) {
    auto* panel = window.findChild<journal::VoucherPanel*>();
    // Without a voucher panel in the window nothing is wired.
    if (!panel) return;
    panel->setGridMenuHandler("kontirajIzvodeBanke", [&session] {
        bank::kontirajizvodebanke1Click(session.entry(), postingContext(session), session.prompt());
    });
    panel->setGridMenuHandler("preispitajStatuseIzvoda", [&session] {
        bank::preispitajstatuseizvodabanke1Click(postingContext(session), session.prompt());
    });
}

}  // namespace tarvo::autopost
