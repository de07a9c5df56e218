/*
 * Registers the cash-desk entries on the main window. Each handler builds a modal window on the
 * stack from the session's state at the moment of the click, scales it to the main window and runs
 * it with exec. The helpers derive what the windows need from the session: the cash tables, the
 * cash voucher type and the first line of the voucher on show. The voucher panel is looked up
 * once, at wiring time. Without it, the line-grid entry is not registered and the daily closing
 * skips the refresh.
 */
#include "openitems/gui/cash_wiring.h"

#include "journal/field_values.h"
#include "journal/gui/voucher_panel.h"
#include "openitems/gui/cash_print_window.h"
#include "openitems/gui/tfzkartblag.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::openitems {
namespace {

cash::CashTables cashTablesOf(Session& session) {
    // Recomputed on every click, so a change of the working database is picked up by the next
    // window.
    return cash::cashTablesOf(booksNamesOf(session.data()), session.working().databaseName());
}

long long cashVoucherType(Session& session) {
    // When the configured voucher code does not parse as a whole number, voucher type 2 is used.
    return parseWholeNumber(session.entry().settings().sifraNalogaBlagajne).value_or(2);
}

// The first line of the voucher the entry shows, as the line grid holds it.
std::optional<cash::CashVoucherPrint::FirstLine> firstLineOf(VoucherEntry& entry) {
    // Any missing piece gives no first line: no voucher, lines not open or empty, or row 0 without
    // a date. Only row 0 is read.
    if (!entry.voucherId()) return std::nullopt;
    const db::Dataset& lines = entry.lines();
    if (!lines.isOpen() || lines.isEmpty()) return std::nullopt;
    const std::optional<Date> datum = dateOf(lines.valueAt(0, "datum"));
    if (!datum) return std::nullopt;
    return cash::CashVoucherPrint::FirstLine{lines.valueAt(0, "nalogid").asInt(), *datum};
}

}  // namespace

void wireCashDesk(shell::TForm1& window, Session& session) {
    auto* panel = window.findChild<journal::VoucherPanel*>();
    if (panel) {
        // Window and session are captured by reference, so both must outlive every call of this
        // handler.
        panel->setGridMenuHandler("kreirajDokumenteBlagajne", [&window, &session] {
            TFblagajna blagajna(session.data().MyConnection2(), cashTablesOf(session), session.company().godina,
                                session.company().naziv, firstLineOf(session.entry()), session.prompt(), &window);
            window.scaleWindow(&blagajna);
            blagajna.exec();
        });
    }

    window.setHandler("DnevnikBlagajne1Click", [&window, &session] {
        TFdnevnikBlagajne dnevnik(session.data().MyConnection2(), cashTablesOf(session), session.company().godina,
                                  cashVoucherType(session), session.company().naziv, session.prompt(), &window);
        window.scaleWindow(&dnevnik);
        dnevnik.exec();
    });

    // The panel pointer is captured as it was at wiring time and may be null.
    window.setHandler("DnevnoZatvaranje1Click", [&window, &session, panel] {
        cash::CashCardClosing closing(session.entry(), session.data().MyConnection2(), booksNamesOf(session.data()),
                                      session.working().databaseName(), session.prompt());
        TFzKartBlag form(closing, session.data().parameters(), session.data().MyTable_vrstanal(),
                         session.company().godina, today(), &window);
        window.scaleWindow(&form);
        form.exec();
        // The panel is refreshed after the form closes, however it was closed, so it shows what
        // the closing wrote.
        if (panel) panel->refresh();
    });
}

}  // namespace tarvo::openitems
