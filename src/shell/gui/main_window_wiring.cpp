/*
 * Connects the main window to a session. wireMainWindow installs the voucher panel with its
 * commands and conditions and hands window and session to the wiring of each area. It also sets
 * the hooks the window calls later: close, activation and applied settings. The status bar gets a
 * permanent company label, the failover display and the panel's last-action texts. Lambdas capture
 * window, session and panel by reference, so these must outlive the window's handlers.
 */
#include "shell/gui/main_window_wiring.h"

#include <QLabel>
#include <QStatusBar>

#include "assets/gui/assets_wiring.h"
#include "autopost/gui/scheme_wiring.h"
#include "autopost/gui/wiring.h"
#include "data/gui/failover_status.h"
#include "journal/gui/voucher_commands.h"
#include "journal/gui/voucher_panel.h"
#include "lifecycle/gui/archive_wiring.h"
#include "lifecycle/gui/company_wiring.h"
#include "lifecycle/gui/tform2.h"
#include "openitems/gui/bank_statements_wiring.h"
#include "openitems/gui/card_closing_wiring.h"
#include "openitems/gui/cash_wiring.h"
#include "openitems/gui/open_items_wiring.h"
#include "reporting/gui/ledger_wiring.h"
#include "reporting/gui/wire_report_definitions.h"
#include "reporting/gui/wire_reports.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "yearend/gui/wiring.h"

namespace tarvo::shell {
namespace {

constexpr const char* kNoArchiveOpen =
    "Nijedna arhiva nije raspakovana: unos naloga je zatvoren dok se arhiva ne raspakuje i otvori.";

// Closes and reopens the data tables, then gives the working module the new konto, partner and
// vrstanal tables and reloads the panel's lookups; the lookup steps come after the reopen because
// they read the reopened tables.
void reopenTables(Session& session, journal::VoucherPanel& panel) {
    session.data().zatvoriTabele();
    session.data().otvoriTabele();
    session.working().setLookupTables(session.data().MyTable_konto(), session.data().MyTable_partner(),
                                      session.data().MyTable_vrstanal());
    panel.reloadLookups();
}

// The company and year the user works in stay in view; the last action is shown beside them.
void showCompanyInStatusBar(TForm1& window, const TFirma& firma) {
    // An archived company shows "ARHIVSKI PODACI" in place of its name; the label is a permanent
    // status-bar widget, so showMessage texts appear beside it rather than over it.
    const QString company = firma.arhivski ? QString::fromUtf8("ARHIVSKI PODACI") : QString::fromStdString(firma.naziv);
    auto* label = new QLabel(QString::fromUtf8("Firma: %1 (%2)   Godina: %3")
                                 .arg(company)
                                 .arg(firma.id)
                                 .arg(firma.godina),
                             &window);
    label->setObjectName("statusFirma");
    window.statusBar()->addPermanentWidget(label);
}

}  // namespace

void wireMainWindow(TForm1& window, Session& session) {
    journal::VoucherPanel* panel = journal::installVoucherPanel(window, session.entry(), session.data(), session.prompt());
    window.setVoucherPanel(panel);
    for (const auto& command : journal::voucherCommands(*panel)) window.setHandler(command.handler, command.run, command.enabled);
    // Archived data opened before any archive was restored point at empty archive databases, and a new
    // voucher would land in the shared working copy: the entry stays closed until an archive is opened.
    if (session.company().arhivski && session.company().id == 0) {
        // These replace the panel's handlers set just above, so they must come after the command
        // loop or the panel's handlers would win.
        for (const char* opening : {"Novi1Click", "Ispravi1Click"})
            window.setHandler(opening, [&session] { session.prompt().message(kNoArchiveOpen); });
    }
    for (const auto& condition : journal::voucherConditions(*panel)) window.setCondition(condition.name, condition.holds);
    panel->setIdentBrojObavezan(window.globalSwitches().identBrojPartneraObavezan);
    reporting::wireReports(window, session, *panel);
    session.entry().setBooksChangedHandler([&session] { session.data().refreshShownVouchers(); });

    showCompanyInStatusBar(window, session.company());
    showFailoverIn(*window.statusBar());
    // The panel's actionDone text becomes the status bar's temporary message.
    QObject::connect(panel, &journal::VoucherPanel::actionDone, &window,
                     [&window](const QString& text) { window.statusBar()->showMessage(text); });

    autopost::wireBankPosting(window, session);
    autopost::wireSchemePosting(window, session);
    openitems::wireBankStatements(window, session);

    // TForm1 calls this hook only after it has already refused to close while the voucher panel is
    // visible.
    window.setCloseHook([&session] { session.FormCloseQuery(false); });
    lifecycle::wireArchives(window, session);
    lifecycle::wireCompanyWindows(window, session);

    // The window passes true only on the first activation after the application became active, so
    // the reset runs once per return to the application.
    window.setActivationHook([&window, &session, panel](bool applicationBecameActive) {
        // An open voucher is never reset: settings reach the entry, and the entry goes idle, only while none is open.
        if (applicationBecameActive && !session.entry().isVoucherOpen()) {
            session.entry().setSettings(session.journalSettings());
            panel->resetIfIdle();
            autopost::automaticPostingOnActivation(window, session);
        }
    });

    window.setSettingsAppliedHook([&session, panel](const AppliedSettings& settings) {
        TDataModule1& data = session.data();
        // Works on a copy so the comparison is made against the prefixes still in effect; if both
        // are unchanged nothing is reopened, and a failed reopen is shown with the new prefixes
        // already stored.
        SharedTablePrefixes prefixes = data.prefixes;
        prefixes.konto = settings.kontoPrefix;
        prefixes.partner = settings.partnerPrefix;
        if (prefixes.konto == data.prefixes.konto && prefixes.partner == data.prefixes.partner) return;
        data.prefixes = prefixes;
        try {
            reopenTables(session, *panel);
        } catch (const std::exception& error) {
            session.prompt().message(error.what());
        }
    });

    window.setHandler("Administracija1Click", [&window, &session] {
        // The modal dialog gets the current identBrojPartneraObavezan switch and is scaled like
        // the other dialogs before it runs.
        lifecycle::TForm2 administration(session, window.globalSwitches().identBrojPartneraObavezan, &window);
        window.scaleWindow(&administration);
        administration.exec();
    });

    wireCardClosing(window, session);
    wireYearEnd(window, session);

    // Replaces the window's built-in handler of the same name; setOstalePar runs even when the
    // reload fails, because it is outside the try.
    window.setHandler("osvjeziPodatke1Click", [&window, &session, panel] {
        try {
            reopenTables(session, *panel);
            session.working().otvoriTabele();
            session.data().parameters().load();
        } catch (const std::exception& error) {
            session.prompt().message(error.what());
        }
        window.setOstalePar();
    });

    openitems::wireCashDesk(window, session);
    reporting::wireReportDefinitions(window, session);
    reporting::wireLedgerReports(window, session);
    assets::wireFixedAssets(window, session);
    wireOpenItems(window, session);
}

}  // namespace tarvo::shell
