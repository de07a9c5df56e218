/*
 * Registers two main-window handlers. Each builds a modal open-items dialog from the session's
 * current state, scales it to the window and runs it.
 */
#include "openitems/gui/open_items_wiring.h"

#include "data/db/error.h"
#include "openitems/gui/tfios.h"
#include "openitems/gui/tfkompenzacija.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo {

void wireOpenItems(shell::TForm1& window, Session& session) {
    window.setHandler("IzvodOtvorenihStavki1Click", [&window, &session] {
        openitems::TFIOS dialog({session.data(), session.reports(), session.prompt(),
                                 window.globalSwitches().partnerKoristiID2, window.globalSwitches().printToTxt,
                                 session.entry().businessYear()},
                                &window);
        window.scaleWindow(&dialog);
        dialog.exec();
    });
    window.setHandler("Kompenzacije1Click", [&window, &session] {
        // Only the compensation dialog is guarded. A database error thrown while building or
        // running it becomes a message instead of leaving the handler. The statement dialog has no
        // such guard.
        try {
            openitems::TFKompenzacija dialog(session.data(), session.reports(), session.prompt(), &window);
            window.scaleWindow(&dialog);
            dialog.exec();
        } catch (const db::DbError& error) {
            session.prompt().message(error.what());
        }
    });
}

}  // namespace tarvo
