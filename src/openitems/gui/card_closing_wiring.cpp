#include "openitems/gui/card_closing_wiring.h"

#include "journal/gui/voucher_panel.h"
#include "openitems/closing/card_closing.h"
#include "openitems/gui/tfzatvaranje_kartica.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"

namespace tarvo {

void wireCardClosing(shell::TForm1& window, Session& session) {
    window.setHandler("ZatvaranjeKartica1Click", [&window, &session] {
        TDataModule1& data = session.data();
        closing::CardClosing closing(data.MyConnection2(), booksNamesOf(data).fin, session.entry(), session.prompt());
        TFZatvaranjeKartica dialog(closing, data.parameters(), data.MyTable_vrstanal(), session.entry().businessYear(),
                                   session.prompt(), &window);
        dialog.setHeldPatterns(window.settings().prihodKontoRLike, window.settings().rashodKontoRLike);
        // The main window reads the remembered expressions again, as on its next activation.
        dialog.setPatternsRemembered([&window] { window.setOstalePar(); });
        window.scaleWindow(&dialog);
        dialog.exec();
        if (!dialog.generated()) return;
        if (auto* panel = window.findChild<journal::VoucherPanel*>()) panel->refresh();
        // The accountant goes on in the voucher entry with the keyboard.
        window.activateWindow();
    });
}

}  // namespace tarvo
