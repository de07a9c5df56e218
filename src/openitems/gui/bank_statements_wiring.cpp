/*
 * Registers the main window's IzvodiBanke1Click handler, which opens a modal TBankIzvodi on the
 * session's catalogue connection and ex for the session's company, scaled to the window.
 */
#include "openitems/gui/bank_statements_wiring.h"

#include "openitems/gui/tbank_izvodi.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::openitems {

void wireBankStatements(shell::TForm1& window, Session& session) {
    window.setHandler("IzvodiBanke1Click", [&window, &session] {
        TBankIzvodi statements(session.catalogue().MyConnection1(), session.catalogue().names().ex, session.prompt(),
                               &window);
        statements.setFirma(session.company());
        window.scaleWindow(&statements);
        statements.exec();
    });
}

}  // namespace tarvo::openitems
