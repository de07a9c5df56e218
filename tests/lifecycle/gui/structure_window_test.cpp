/*
 * Runs a structure-change script with CRLF line ends through TFModStrukt for a freshly registered
 * 1991 company year, two scratch shared databases and the work database. Every one of those
 * databases must receive both statements. Databases of the sibling programs and archives that do
 * not exist must be listed as skipped, not as failures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/catalogue/identifiers.h"
#include "lifecycle/gui/tfmodstrukt.h"
#include "qt_application.h"
#include "test_catalogue.h"

using namespace tarvo;

namespace {

TEST(StructureWindow, CrlfScriptChangesTheCompanyDatabasesAndSkipsTheMissingOnes) {
    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    // A year no other test opens: the run must not reach another test's "virman_" database.
    const int godina = 1991;
    // If this database already existed, the run would change it and the skipped check below would
    // fail.
    ASSERT_FALSE(databaseExists(catalogue.connection(), "virman_1991"));
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, fid, "Struktura d.o.o.", godina).ok());
    TFirma firma(fid, "Struktura d.o.o.", godina);
    catalogue.dm.GetBazeFirme(firma);
    test::ScratchDatabase materijal("pm"), prodaja("pp");
    const lifecycle::SharedDatabases shared{materijal.name(), catalogue.names.work, prodaja.name()};
    // The archive names are unique and never created, so the archive pr and op databases must be
    // reported as skipped.
    const ArchiveDatabases archive{test::uniqueName("xp"), test::uniqueName("xf"), test::uniqueName("xm"),
                                   test::uniqueName("xo")};
    const std::filesystem::path script = std::filesystem::temp_directory_path() / (test::uniqueName("ms") + ".sql");
    // Both statements end in CRLF and the first spans two lines. ByStatement runs them one by one,
    // so each database logs two successes.
    std::ofstream(script, std::ios::binary) << "create table ms_probe(id int,\r\n  naziv char(5));\r\n"
                                               "insert into ms_probe values (1, 'a');\r\n";

    lifecycle::TFModStrukt window(catalogue.dm, firma, shared, archive);
    EXPECT_EQ(window.windowTitle(), "Modifikacije struktura odabrane firme");
    EXPECT_FALSE(window.izvrsi()->isEnabled());
    window.odaberiFajl(script);
    EXPECT_TRUE(window.izvrsi()->isEnabled());
    EXPECT_TRUE(window.promijeniV2()->isEnabled());
    window.izvrsiPromjene(lifecycle::StructureMode::ByStatement);
    std::filesystem::remove(script);

    const QString ok = window.uspjesni()->toPlainText();
    const QString failed = window.neuspjesni()->toPlainText();
    for (const std::string& database : {firma.db_pr, firma.db_fin, firma.db_mat, firma.db_op, materijal.name(),
                                        catalogue.names.work, prodaja.name()}) {
        // Two success entries per database, one for each statement.
        EXPECT_EQ(ok.count(QString::fromStdString("baza=\"" + database + "\"")), 2) << database;
        db::Connection c = test::connect(database);
        EXPECT_EQ(c.scalar("select count(*) from ms_probe").asString(), "1") << database;
    }
    // The sibling programs' databases this installation lacks are skipped, not failures.
    for (const std::string& database : {std::string("virman_1991"), archive.pr, archive.op})
        EXPECT_TRUE(ok.contains(QString::fromStdString("Preskočeno: baza \"" + database + "\" ne postoji"))) << database;
    EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
}

}  // namespace
