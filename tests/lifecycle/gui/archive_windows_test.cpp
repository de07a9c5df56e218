/*
 * Drives the archive windows as a user would, against an ArchiveFixture holding a demo company.
 * The first test archives through TArhiva and then opens the result through TFizborArhive. The
 * second makes a batch archive, empties the fin table konnal and restores the fin dump through
 * TFDearh. The third types into the password lock. Messages shown to the user are read back from
 * the catalogue's ScriptedPrompt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "../archive_fixture.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/gui/tarhiva.h"
#include "lifecycle/gui/tfdearh.h"
#include "lifecycle/gui/tfizbor_arhive.h"
#include "qt_application.h"

using namespace tarvo;

namespace {

// Requires an exact match with one of the recorded messages; a partial match does not count.
bool said(const ScriptedPrompt& prompt, const std::string& text) {
    return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
}

TEST(ArchiveWindows, ArchiveThenOpenItForViewing) {
    test::ArchiveFixture f(10);
    ASSERT_TRUE(f.demo.ok());
    ScriptedPrompt& prompt = f.catalogue.prompt;

    // Nothing has been archived yet, so the selection window reports that no archive exists and
    // keeps otvori disabled.
    TFirma empty;
    {
        lifecycle::TFizborArhive selection(f.catalogue.dm, empty, nullptr, f.archiveDbs);
        selection.show();
        EXPECT_TRUE(said(prompt, "U katalogu ne postoji nijedna arhiva!"));
        EXPECT_FALSE(selection.otvori()->isEnabled());
    }

    lifecycle::TArhiva window(f.catalogue.dm, f.firma, nullptr, f.archiveDbs);
    EXPECT_EQ(window.windowTitle().toStdString(), "Arhiva - samo firma ID:" + std::to_string(f.firma.id) + " - " +
                                                      f.firma.naziv + " - 2024");
    window.show();
    // The group holding zamijeniDa stays disabled until trajna is checked. Checking sigurnosna
    // afterwards unchecks zamijeniDa again.
    EXPECT_FALSE(window.zamijeniDa()->parentWidget()->isEnabled()) << "replacing only for permanent archives";
    window.trajna()->setChecked(true);
    EXPECT_TRUE(window.zamijeniDa()->parentWidget()->isEnabled());
    window.zamijeniDa()->setChecked(true);
    window.sigurnosna()->setChecked(true);
    EXPECT_FALSE(window.zamijeniDa()->isChecked()) << "forced back to \"NE\"";
    window.folderBox()->setText(QString::fromStdString(f.folder.string()));
    window.pokreniArhiviranje();
    EXPECT_TRUE(window.log()->toPlainText().contains("Potrebna je prva arhiva za:"));
    EXPECT_TRUE(window.log()->toPlainText().endsWith("******* KRAJ *******"));
    // The chosen folder is stored as the global parameter dirArhive, and exactly one sigurnosna
    // archive is catalogued.
    EXPECT_EQ(f.catalogue.dm.izGlobPar("dirArhive"), f.folder.string());
    ASSERT_EQ(f.catalogued("sigurnosna").size(), 1u);

    TFirma viewed;
    lifecycle::TFizborArhive selection(f.catalogue.dm, viewed, nullptr, f.archiveDbs);
    selection.show();
    ASSERT_EQ(selection.grid()->rowCount(), 1);
    // The grid is filtered as the search text changes: a name that matches nothing leaves 0 rows,
    // and "Demo" brings the single archive back.
    selection.trazi()->setText("nema takve firme");
    EXPECT_EQ(selection.grid()->rowCount(), 0);
    selection.trazi()->setText("Demo");
    ASSERT_EQ(selection.grid()->rowCount(), 1);
    selection.otvoriOdabranu();
    EXPECT_EQ(selection.result(), QDialog::Accepted);
    EXPECT_TRUE(said(prompt, "Odabrana arhiva je raspakovana i spremna za pregled!"));
    // Accepting fills the passed TFirma with the archived company's id, year 2024 and arhivski
    // set.
    EXPECT_EQ(viewed.id, f.firma.id);
    EXPECT_EQ(viewed.godina, 2024);
    EXPECT_TRUE(viewed.arhivski);
}

TEST(ArchiveWindows, RestoreWindowTargetsTheModuleOfTheFile) {
    test::ArchiveFixture f(10);
    ASSERT_TRUE(f.demo.ok());
    ASSERT_TRUE(runBatchArchive(f.catalogue.dm, f.firma, f.folder, [](const std::string&) {}).ok());
    std::filesystem::path finDump;
    // If several file names contain "fin_", the last one in directory iteration order wins.
    for (const auto& entry : std::filesystem::directory_iterator(f.folder))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();

    lifecycle::TFDearh window(f.catalogue.dm, f.firma);
    EXPECT_FALSE(window.pokreni()->isEnabled());
    // A file whose module is not recognised is reported and leaves pokreni disabled.
    window.odaberiFajl(f.folder / "s2412.sql");
    EXPECT_TRUE(said(f.catalogue.prompt, "Nije prepoznat modul u kojem je pravljena arhiva!!!"));
    EXPECT_FALSE(window.pokreni()->isEnabled());

    // konnal is emptied first so that the final count can only come from the restore.
    f.catalogue.connection().execute("delete from " + f.firma.db_fin + ".konnal");
    window.odaberiFajl(finDump);
    ASSERT_TRUE(window.pokreni()->isEnabled());
    EXPECT_TRUE(window.log()->toPlainText().contains(
        QString::fromStdString("Podaci će biti raspakovani u bazu podataka \"" + f.firma.db_fin + "\"")));
    QTest::mouseClick(window.pokreni(), Qt::LeftButton);
    EXPECT_TRUE(window.log()->toPlainText().endsWith("Podaci su uspješno raspakovani!"));
    EXPECT_GT(f.catalogue.connection().scalar("select count(*) from " + f.firma.db_fin + ".konnal").asInt(), 0);
}

TEST(ArchiveWindows, PasswordLockOpensOnlyForThePassword) {
    lifecycle::TFLozinka lock;
    // After these six characters ok is still disabled. The seventh completes the expected text and
    // enables it, and clearing the field afterwards does not disable it again.
    QTest::keyClicks(lock.edit(), "vuniko");
    EXPECT_FALSE(lock.ok()->isEnabled());
    QTest::keyClicks(lock.edit(), "s");
    EXPECT_TRUE(lock.ok()->isEnabled());
    lock.edit()->clear();
    EXPECT_TRUE(lock.ok()->isEnabled()) << "stays enabled once opened";
}

}  // namespace
