/*
 * Hooks the fixed-asset menu item to a handler that opens the window's tables and, if opening
 * fails, shows the error and stops. Otherwise it shows the window modally and closes the tables
 * once it returns.
 */
#include "assets/gui/assets_wiring.h"

#include "assets/gui/tformazosnovnasredstva.h"
#include "data/db/error.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo::assets {

void wireFixedAssets(shell::TForm1& window, Session& session) {
    window.setHandler("Osnovnastalnasredstva1Click", [&window, &session] {
        // The window's three tables live while it is open.
        FixedAssetTables tables(session.data());
        try {
            tables.otvori();
        } catch (const db::DbError& error) {
            session.prompt().message(error.what());
            return;
        }
        TFormAzOsnovnaSredstva form(tables, {session.catalogue(), session.company(), session.reports(), session.prompt()},
                                    &window);
        window.scaleWindow(&form);
        form.showMaximized();
        form.exec();
        // Reached only after exec returns, so the tables stay open for the whole life of the
        // dialog.
        tables.zatvori();
    });
}

}  // namespace tarvo::assets
