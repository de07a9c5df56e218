// The statement of open items and the compensations open from the main window's menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "data/catalogue/server_setup.h"
#include "openitems/gui/tfios.h"
#include "openitems/gui/tfkompenzacija.h"
#include "qt_application.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"

using namespace tarvo;

namespace {

class OpenItemsMenu : public ::testing::Test {
protected:
    OpenItemsMenu() {
        if (!registerCompanyYear(catalogue.dm, fid, "Stavke d.o.o.", 2024).ok() || !session.connectCatalogue())
            throw std::runtime_error("no catalogue");
        IzborFirme selection(session.catalogue());
        const std::optional<TFirma> firma = session.autoSelect(selection);
        if (!firma || !session.openCompany(*firma)) throw std::runtime_error("no company year");
        TDataModule1& data = session.data();
        data.MyConnection1().execute("insert into partner (id, naziv) values (7, 'Kupac Sedam')");
        data.MyConnection2().execute(
            "insert into konnal (nalogid, rbr, dokument, kontoid, partnerid, duguje, potrazuje, datum, v1) values "
            "(1,1,'F-1','2100',7,100,0,'2024-05-01',''),(1,2,'F-1','2100',7,0,100,'2024-05-20','')");
        window = std::make_unique<shell::TForm1>(shell::TForm1Context{data.parameters(), session.catalogue(), prompt,
                                                                      session.company(), &data.MyConnection1(),
                                                                      &data.MyConnection2()});
        shell::wireMainWindow(*window, session);
        window->show();
    }

    // Opens the window of `handler` from the menu and works in it while it is shown.
    template <typename Window>
    void inWindow(const char* handler, const std::function<void(Window&)>& work) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            work(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        window->menuAction(handler)->trigger();
        EXPECT_TRUE(seen) << handler;
    }

    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    ScriptedPrompt prompt;
    Session session{prompt, registrujParametre({std::to_string(fid), "2024"}), test::serverParams(), catalogue.names};
    std::unique_ptr<shell::TForm1> window;
};

TEST_F(OpenItemsMenu, IzvodOtvorenihStavkiShowsThePartnersOfDomesticCustomers) {
    inWindow<openitems::TFIOS>("IzvodOtvorenihStavki1Click", [&](openitems::TFIOS& dialog) {
        EXPECT_EQ(dialog.konto(), "2100");
        ASSERT_EQ(dialog.DBGpartneri->rowCount(), 1);
        EXPECT_EQ(dialog.DBGpartneri->item(0, 1)->text(), "Kupac Sedam");
        EXPECT_EQ(dialog.DBGstavke->rowCount(), 2);
        prompt.answers = {true};
        dialog.asistent();
        EXPECT_EQ(dialog.NEodug->text(), "0,00");
        EXPECT_EQ(dialog.NEzdug->text(), "100,00");
    });
}

TEST_F(OpenItemsMenu, KompenzacijeOpensOnAnEmptyCompensation) {
    inWindow<openitems::TFKompenzacija>("Kompenzacije1Click", [&](openitems::TFKompenzacija& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "KOMPENZACIJE");
        EXPECT_GT(dialog.current().id, 0);
        EXPECT_EQ(dialog.DBGridDuznik->rowCount(), 1);  // the row for the first document
    });
    EXPECT_EQ(session.data().MyConnection2().scalar("select count(*) from kompenzacija").asInt(), 1);
}

}  // namespace
