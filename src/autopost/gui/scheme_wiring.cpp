/*
 * Connects scheme posting to the main window. The voucher panel's grid menu gets an "automatsko
 * kontiranje" handler that opens TForm6 over the open voucher. Window activation can run automatic
 * posting of the configured voucher types when no voucher is open.
 */
#include "autopost/gui/scheme_wiring.h"

#include <QStatusBar>

#include "autopost/gui/scheme_editors.h"
#include "autopost/gui/tform6.h"
#include "autopost/schemes/automatic_mode.h"
#include "autopost/schemes/session_context.h"
#include "journal/gui/voucher_panel.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::autopost {

void wireSchemePosting(shell::TForm1& window, Session& session) {
    auto* panel = window.findChild<journal::VoucherPanel*>();
    // Without a voucher panel nothing is wired.
    if (!panel) return;
    // The handler captures the window and session by reference, so both must outlive the panel.
    panel->setGridMenuHandler("automatskoKontiranje", [&window, &session, panel] {
        VoucherEntry& entry = session.entry();
        // Does nothing when no voucher is open.
        if (!entry.voucherId()) return;
        TForm6 form(entry, postingContext(session, window.settings()), session.prompt(), &window);
        // "VIDI ŠEME" in the form opens the scheme editor limited to the chosen view.
        form.setSchemeViewer([&session](long long viewId, QWidget* parent) {
            openSchemeEditor(session.data(), session.prompt(), session.company(), session.catalogue().names(), parent,
                             viewId);
        });
        window.scaleWindow(&form);
        // TForm6 is accepted only when posting was not refused. Only then are totals, balance and
        // edit controls recalculated.
        if (form.exec() == QDialog::Accepted) {
            entry.RekalkUkupno();
            entry.setSaldoNaloga();
            entry.setujKontroleZaEdit("laviranje");
        }
        // The panel is refreshed on cancel too, since a test or other action in the form may have
        // run.
        panel->refresh();
    });
}

void automaticPostingOnActivation(shell::TForm1& window, Session& session) {
    // A function-wide flag. An activation caused by the run's own messages returns at once instead
    // of starting a second run.
    static bool running = false;
    if (running || !window.settings().automatskiKontiraj || session.company().arhivski ||
        session.entry().isVoucherOpen())
        return;
    running = true;
    AutomaticOutcome outcome;
    automatskiKontiraj(session.entry(), postingContext(session, window.settings()), automaticTypes(window.settings()),
                       tarvo::today(), session.prompt(), &outcome);
    if (!outcome.postedVouchers.empty()) {
        QString posted;
        // Builds a comma-separated id list, e.g. "12, 15".
        for (const long long id : outcome.postedVouchers) posted += (posted.isEmpty() ? "" : ", ") + QString::number(id);
        window.statusBar()->showMessage(QString::fromUtf8("Automatsko kontiranje: ažurirani nalozi %1").arg(posted));
    }
    if (auto* panel = window.findChild<journal::VoucherPanel*>()) panel->refresh();
    running = false;
}

}  // namespace tarvo::autopost
