#include "autopost/gui/scheme_wiring.h"

#include "autopost/gui/tform6.h"
#include "autopost/schemes/automatic_mode.h"
#include "autopost/gui/scheme_editors.h"
#include "journal/gui/voucher_panel.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::autopost {
namespace {

// Read at every use: settings and the open company change while the window lives.
SchemePostingContext postingContext(shell::TForm1& window, Session& session) {
    const shell::AppliedSettings& settings = window.settings();
    TDistributerParametara& globals = session.catalogue().distributer();
    return {session.data().MyConnection2(),
            session.company(),
            session.working().databaseName(),
            session.company().godina,
            &session.data().parameters(),
            settings.virmZaokNavise,
            settings.virmZaokDec,
            [&globals](const std::string& key) { return globals.readGlobal(key); },
            [&globals](const std::string& key, const std::string& value) { globals.writeGlobal(key, value); }};
}

}  // namespace

void wireSchemePosting(shell::TForm1& window, Session& session) {
    auto* panel = window.findChild<journal::VoucherPanel*>();
    if (!panel) return;
    panel->setGridMenuHandler("automatskoKontiranje", [&window, &session, panel] {
        VoucherEntry& entry = session.entry();
        if (!entry.voucherId()) return;
        TForm6 form(entry, postingContext(window, session), session.prompt(), &window);
        form.setSchemeViewer([&session](long long viewId, QWidget* parent) {
            openSchemeEditor(session.data(), session.prompt(), session.company(), session.catalogue().names(),
                                      parent, viewId);
        });
        window.scaleWindow(&form);
        if (form.exec() == QDialog::Accepted) {
            entry.RekalkUkupno();
            entry.setSaldoNaloga();
            entry.setujKontroleZaEdit("laviranje");
        }
        panel->refresh();
    });
}

void automaticPostingOnActivation(shell::TForm1& window, Session& session) {
    static bool running = false;
    if (running || !window.settings().automatskiKontiraj || session.company().arhivski ||
        session.entry().isVoucherOpen())
        return;
    running = true;
    const shell::AppliedSettings& settings = window.settings();
    const std::vector<long long> types{settings.sifraNalogaZaIzvode, settings.sifraNalogaZaIzlazneFakture,
                                       settings.sifraNalogaZaUlazneFakture};
    automatskiKontiraj(session.entry(), postingContext(window, session), types,
                       tarvo::today(), session.prompt());
    if (auto* panel = window.findChild<journal::VoucherPanel*>()) panel->refresh();
    running = false;
}

}  // namespace tarvo::autopost
