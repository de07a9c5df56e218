/*
 * Hooks the company-selection window's archive, restore, MySQL and transfer menu items, and the
 * main window's archive-opening handler, to the dialogs that do the work. Each entry that needs a
 * company first asks the selection to confirm one and returns when none comes back. Each dialog is
 * a local modal window that lives only for its handler's call.
 */
#include "lifecycle/gui/archive_wiring.h"

#include "data/gui/tform_izbor_firme.h"
#include "lifecycle/gui/tarhiva.h"
#include "lifecycle/gui/tfdearh.h"
#include "lifecycle/gui/tfizbor_arhive.h"
#include "lifecycle/gui/tprenos.h"
#include "lifecycle/gui/tprijem.h"
#include "lifecycle/gui/ttransfer_tables.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::lifecycle {

void wireSelectionWindow(TFormIzborFirme& dialog, IzborFirme& selection, TDM_firma& catalogue) {
    // The handlers keep selection and catalogue by reference, so both must outlive the dialog's
    // menu.
    TFormIzborFirme* parent = &dialog;
    dialog.setMenuHandler("Arhiviranje podataka/Arhiviranje podataka trenutno odabrane firme", [&, parent] {
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        TArhiva window(catalogue, *firma, parent);
        window.exec();
    });
    dialog.setMenuHandler("Arhiviranje podataka/Arhiviranje podataka svih firmi", [&, parent] {
        TArhiva window(catalogue, std::nullopt, parent);
        window.exec();
    });
    dialog.setMenuHandler("Arhiviranje podataka/Raspakivanje arhive", [&, parent] {
        // The password dialog comes before the company is confirmed. Declining it returns before
        // the selection is asked.
        TFLozinka lock(parent);
        if (lock.exec() != QDialog::Accepted) return;
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        TFDearh window(catalogue, *firma, parent);
        window.exec();
    });
    dialog.setMenuHandler("Podešenja/MySQL", [&, parent] {
        TSetMySQL window(catalogue, parent);
        window.exec();
    });
    // One handler is made per export item. The kind is copied into each handler as a std::string,
    // for example "stanje" for Početna stanja, so it does not depend on the loop's pairs.
    for (const auto& [item, vrsta] : {std::pair{"Prenosi podataka (IZVOZ)/Početna stanja", "stanje"},
                                      std::pair{"Prenosi podataka (IZVOZ)/Druge vrste prenosa", "ostalo"}}) {
        dialog.setMenuHandler(item, [&, parent, vrsta = std::string(vrsta)] {
            const std::optional<TFirma> firma = selection.confirm();
            if (!firma) return;
            TPrenos window(catalogue, *firma, vrsta, parent);
            window.exec();
        });
    }
    dialog.setMenuHandler("Prijem podataka (UVOZ)/Uvoz podataka za odabranu firmu", [&, parent] {
        const std::optional<TFirma> firma = selection.confirm();
        if (!firma) return;
        TPrijem window(catalogue, *firma, parent);
        window.exec();
    });
    // izvoz is true for the export item and false for the import item. Both open the same
    // table-transfer window for voucher tables.
    for (const auto& [item, izvoz] : {std::pair{"Prenosi podataka (IZVOZ)/Finansijski dokumenti - nalozi", true},
                                      std::pair{"Prijem podataka (UVOZ)/Finansijski dokumenti - nalozi", false}}) {
        dialog.setMenuHandler(item, [&, parent, izvoz = izvoz] {
            const std::optional<TFirma> firma = selection.confirm();
            if (!firma) return;
            TTransferTables window(catalogue, *firma, TransferKind::FinNalozi, izvoz, parent);
            window.exec();
        });
    }
}

void wireArchives(shell::TForm1& window, Session& session) {
    // Works on a copy of the open company, so a cancelled choice leaves the session as it was.
    // Once the choice is accepted, the year's tables are closed and reopened and the caption is
    // rebuilt.
    window.setHandler("OtvoriArhivuClick", [&window, &session] {
        TFirma chosen = session.company();
        TFizborArhive selection(session.catalogue(), chosen, &window);
        if (selection.exec() != QDialog::Accepted) return;
        // Only the id, name and year are written back into the session's company. Its other fields
        // keep their values.
        TFirma& company = session.company();
        company.id = chosen.id;
        company.naziv = chosen.naziv;
        company.godina = chosen.godina;
        session.data().zatvoriTabele();
        session.data().otvoriTabele();
        window.rebuildCaption();
    });
}

}  // namespace tarvo::lifecycle
