/*
 * Opens the ADMINISTRACIJA window through a full Session on a freshly registered company year. The
 * first test clicks each code table button and the FMK->KELMA action, and catches the modal window
 * each one opens with a single-shot timer. The second test rebuilds the company year tables and
 * checks that existing rows survive.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "data/catalogue/server_setup.h"
#include "lifecycle/gui/tffmk_to_kelma.h"
#include "lifecycle/gui/tform2.h"
#include "lifecycle/structure/company_year_tables.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"
#include "qt_application.h"

using namespace tarvo;

namespace {

TEST(Administration, EveryCodeTableButtonOpensItsEditor) {

    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, fid, "Admin d.o.o.", 2025).ok());
    ScriptedPrompt prompt;
    // Starts the session the way startup does, with fid and year as arguments and automatic
    // selection, which must find the company just registered.
    Session session(prompt, registrujParametre({std::to_string(fid), "2025"}), test::serverParams(), catalogue.names);
    ASSERT_TRUE(session.connectCatalogue());
    IzborFirme selection(session.catalogue());
    auto firma = session.autoSelect(selection);
    ASSERT_TRUE(firma && session.openCompany(*firma));

    lifecycle::TForm2 window(session, false);
    EXPECT_EQ(window.windowTitle(), "ADMINISTRACIJA");
    window.show();
    const std::pair<const char*, const char*> buttons[] = {
        {"KONTO", "AŽURIRANJE KONTA"},
        {"PARTNER", "AŽURIRANJE PARTNERA"},
        {"VRSTA NALOGA", "AŽURIRANJE VRSTA NALOGA"},
        {"PARAMETAR", "AŽURIRANJE  PARAMETARA"},
    };
    for (const auto& [caption, title] : buttons) {
        QPushButton* button = nullptr;
        for (auto* b : window.findChildren<QPushButton*>())
            if (b->text() == caption) button = b;
        ASSERT_NE(button, nullptr) << caption;
        QString seen;
        // A modal editor keeps click() from returning until it closes. The timer therefore fires
        // inside that modal loop, records the title and closes the editor. If no modal window is
        // active after 200 ms, seen stays empty and the check fails.
        QTimer::singleShot(200, [&seen] {
            if (QWidget* editor = QApplication::activeModalWidget()) {
                seen = editor->windowTitle();
                editor->close();
            }
        });
        button->click();
        EXPECT_EQ(seen.toStdString(), title) << caption;
    }

    QAction* fmk = nullptr;
    for (QAction* action : window.actions())
        if (action->text() == "FMK->KELMA") fmk = action;
    ASSERT_NE(fmk, nullptr);
    QString seen;
    int target = 0;
    QTimer::singleShot(200, [&] {
        if (auto* import = qobject_cast<lifecycle::TFFMKtoKELMA*>(QApplication::activeModalWidget())) {
            seen = import->windowTitle();
            // The import window is preset with the open company's id as its KELMA target.
            target = import->idFirmeKelma()->value();
            import->close();
        }
    });
    fmk->trigger();
    EXPECT_EQ(seen.toStdString(), "Prenos podataka iz FMK u KELMA");
    EXPECT_EQ(target, fid);
}

TEST(Administration, CreatesTheCompanyYearTablesAndKeepsTheirRows) {
    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, fid, "Admin d.o.o.", 2025).ok());
    ScriptedPrompt prompt;
    Session session(prompt, registrujParametre({std::to_string(fid), "2025"}), test::serverParams(), catalogue.names);
    ASSERT_TRUE(session.connectCatalogue());
    IzborFirme selection(session.catalogue());
    auto firma = session.autoSelect(selection);
    ASSERT_TRUE(firma && session.openCompany(*firma));
    db::Connection& pr = session.data().MyConnection1();
    // Two known rows must survive kreirajBazuPodataka for a year whose tables already exist.
    pr.execute("delete from izvjestaj");
    pr.execute("insert into izvjestaj(id, naziv) values (5, 'Bruto bilans'), (9, 'Kartica')");

    lifecycle::TForm2 window(session, false);
    window.show();
    window.kreirajBazuPodataka();
    const QStringList lines = window.log()->toPlainText().split('\n');
    // The log starts with the create database statement for db_fin and ends with
    // kKreiranjeUspjesno, and no message is shown.
    EXPECT_EQ(lines.back().toStdString(), lifecycle::kKreiranjeUspjesno);
    EXPECT_TRUE(lines.front().startsWith("create database if not exists " +
                                         QString::fromStdString(session.data().db_fin)));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(pr.scalar("select count(*) from izvjestaj").asString(), "2") << "an existing year keeps its rows";

}

}  // namespace
