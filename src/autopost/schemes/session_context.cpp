/*
 * Fills the automatic-posting context from an open session and the settings the main window
 * applied, and lists the voucher types that are posted automatically.
 */
#include "autopost/schemes/session_context.h"

#include "shell/settings/applied_settings.h"
#include "shell/startup/session.h"

namespace tarvo::autopost {

SchemePostingContext postingContext(Session& session, const shell::AppliedSettings& settings) {
    TDistributerParametara& globals = session.catalogue().distributer();
    // The values follow SchemePostingContext's field order. Global reads and writes go through the
    // catalogue's distributer, which the lambdas capture by reference, so the context must not
    // outlive the session. The catalogue name and its connection parameters are what let a run
    // take the company's lease.
    return {session.data().MyConnection2(),
            session.company(),
            session.working().databaseName(),
            session.company().godina,
            &session.data().parameters(),
            settings.virmZaokNavise,
            settings.virmZaokDec,
            [&globals](const std::string& key) { return globals.readGlobal(key); },
            [&globals](const std::string& key, const std::string& value) { globals.writeGlobal(key, value); },
            session.catalogue().names().ex,
            session.catalogue().connectionParams()};
}

std::vector<long long> automaticTypes(const shell::AppliedSettings& settings) {
    return {settings.sifraNalogaZaIzvode, settings.sifraNalogaZaIzlazneFakture, settings.sifraNalogaZaUlazneFakture};
}

}  // namespace tarvo::autopost
