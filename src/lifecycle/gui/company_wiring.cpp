/*
 * Wires the selection window's company-list, structure, new-year and new-company entries, and the
 * main window's opening-balance voucher and company-details handlers, to their dialogs. The
 * list-changing entries call ucitajListu after their dialog closes, whatever its result, while the
 * structure entry does not. Entries for one company confirm the selection first and stop when
 * there is none.
 */
#include "lifecycle/gui/company_wiring.h"

#include "data/catalogue/dm_firma.h"
#include "data/gui/tform_izbor_firme.h"
#include "journal/gui/voucher_panel.h"
#include "lifecycle/gui/tdetfirme.h"
#include "lifecycle/gui/tformaztabfirma.h"
#include "lifecycle/gui/tfmodstrukt.h"
#include "lifecycle/gui/tngodina.h"
#include "lifecycle/gui/tnovafirma.h"
#include "lifecycle/newyear/nalog_pocetnog_stanja.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "yearend/year_end_files.h"

namespace tarvo::lifecycle {

void wireCompanyLifecycle(TFormIzborFirme& dialog, IzborFirme& selection, TDM_firma& catalogue) {
    TFormIzborFirme* parent = &dialog;
    dialog.setMenuHandler("Firme - korisnici/Ažuriranje firmi-korisnika", [&catalogue, parent] {
        TFormAzTabFirma window(catalogue, parent);
        window.exec();
        parent->ucitajListu();
    });
    dialog.setMenuHandler("Podešenja/Modifikacije strukture odabrane firme", [&selection, &catalogue, parent] {
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        // Only the finance shared database is set, to the catalogue's work database. The archive
        // databases are left at their defaults.
        TFModStrukt window(catalogue, *firma, SharedDatabases{.finansije = catalogue.names().work},
                           ArchiveDatabases{}, parent);
        window.exec();
    });
    dialog.setMenuHandler("Otvaranje nove godine/Za trenutno odabranu firmu", [&selection, &catalogue, parent] {
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        TnGodina window(catalogue, *firma, parent);
        window.exec();
        parent->ucitajListu();
    });
    dialog.setMenuHandler("Otvaranje nove godine/Za sve firme", [&catalogue, parent] {
        TnGodina window(catalogue, std::nullopt, parent);
        window.exec();
        parent->ucitajListu();
    });
    dialog.setMenuHandler("Prenosi podataka (IZVOZ)/Otvaranje nove firme", [&selection, &catalogue, parent] {
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        TNovaFirma window(catalogue, *firma, parent);
        window.exec();
        parent->ucitajListu();
    });
}

void wireCompanyWindows(shell::TForm1& window, Session& session) {
    window.setHandler("NalogPocetnogStanja1Click", [&window, &session] {
        TDataModule1& data = session.data();
        const TFirma& firma = session.company();
        try {
            // The place of the voucher is the books' finance database, the working database, the
            // finance database the catalogue holds for this company in year godina - 1, and the
            // open year.
            const PocetnoStanjeMjesto mjesto{
                booksNamesOf(data).fin, session.working().databaseName(),
                financeDatabaseOfYear(session.catalogue().MyConnection1(), session.catalogue().names().ex, firma.id,
                                      firma.godina - 1),
                firma.godina};
            napraviNalogPocetnogStanja(session.entry(), data.MyConnection2(), mjesto, session.prompt());
        } catch (const std::exception& error) {
            session.prompt().message(error.what());
        }
        // findChild gives null when the main window holds no voucher panel, and then nothing is
        // refreshed.
        if (auto* panel = window.findChild<journal::VoucherPanel*>()) panel->refresh();
    });
    window.setHandler("detaljiOFirmiClick", [&window, &session] {
        TDetFirme details(session.catalogue(), session.company(), &window);
        // A details window that did not load returns before it is scaled or shown.
        if (!details.ucitan()) return;
        window.scaleWindow(&details);
        if (details.exec() != QDialog::Accepted) return;
        // The open year reads the stored details again (report headers, the year-end forms).
        try {
            // A failing reload is only reported as a message, and the handler then ends.
            session.data().parameters().load();
        } catch (const std::exception& error) {
            session.prompt().message(error.what());
        }
    });
}

}  // namespace tarvo::lifecycle
