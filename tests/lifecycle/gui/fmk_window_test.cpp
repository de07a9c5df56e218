// The import window: its options reach the core, the progress bar runs to the end, and the log shows the run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "fmk_package.h"
#include "lifecycle/gui/tffmk_to_kelma.h"
#include "qt_application.h"
#include "test_catalogue.h"

using namespace tarvo;

namespace {

// Matches the caption exactly and returns the first match, or nullptr when no button has it.
QPushButton* button(QWidget& window, const char* caption) {
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

TEST(FmkWindow, PresetForTheOpenCompanyImportsItsBooksWithProgressAndLog) {
    test::TestCatalogue catalogue;
    const int fid = test::uniqueCompanyId();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / test::uniqueName("fmkwin");
    test::FmkPackage package;
    package.write(folder / "kopija", {fid % 100 + 1, "", false});

    lifecycle::TFFMKtoKELMA window(catalogue.dm, catalogue.prompt);
    EXPECT_EQ(window.windowTitle(), "Prenos podataka iz FMK u KELMA");
    // Presetting for the open company disables samoJednaFirma, brojFirmi, idFirmeKelma and
    // sifrarniciOdvojeni, and leaves single-company mode checked.
    window.postaviZaFirmu(fid, 2012);
    EXPECT_FALSE(window.samoJednaFirma()->isEnabled());
    EXPECT_TRUE(window.samoJednaFirma()->isChecked());
    EXPECT_FALSE(window.brojFirmi()->isEnabled());
    EXPECT_FALSE(window.idFirmeKelma()->isEnabled());
    EXPECT_FALSE(window.sifrarniciOdvojeni()->isEnabled());
    EXPECT_TRUE(window.ponovljeniPrenos()->isChecked());
    EXPECT_FALSE(window.prethodnaGodina()->isChecked());
    EXPECT_TRUE(window.prvoKopiraj()->isChecked());

    // The FMK number must match the layout the package was written with. Unchecking prvoKopiraj
    // makes the run read the copy at lokacijaKopije, in code page 852 like the package.
    window.idFirmeFmk()->setValue(fid % 100 + 1);
    window.prvoKopiraj()->setChecked(false);
    window.lokacijaKopije()->setText(QString::fromStdString((folder / "kopija").string()));
    window.kodnaStrana()->setCurrentText("852");
    window.show();
    // The run asks exactly one question, and this default answers it with Yes.
    catalogue.prompt.defaultAnswer = true;
    button(window, "IZVRŠI PRENOS")->click();

    EXPECT_EQ(window.progress()->value(), window.progress()->maximum());
    const std::string log = window.log()->toPlainText().toStdString();
    EXPECT_NE(log.find("FIRMA BR. " + std::to_string(fid % 100 + 1) + " , GODINA: 2012"), std::string::npos) << log;
    EXPECT_EQ(log.find("GREŠKA"), std::string::npos) << log;
    EXPECT_EQ(catalogue.prompt.questions.size(), 1u);
    ASSERT_FALSE(catalogue.prompt.messages.empty());
    EXPECT_EQ(catalogue.prompt.messages.back(), "PRENOS ZAVRŠEN!");
    // The 2012 fin database is found in the catalogue's baza table under vbid 2. Its konnal must
    // hold as many rows as the package has lines, which is seven.
    const std::string fin = catalogue.connection()
                                .scalar("select naziv from " + catalogue.names.ex + ".baza where vbid=2 and fid=" +
                                        std::to_string(fid) + " and godina=2012")
                                .asString();
    EXPECT_EQ(catalogue.connection().scalar("select count(*) from " + fin + ".konnal").asString(),
              std::to_string(package.lines().size()));

    // This button only reports that the Pelko transfer is not possible.
    button(window, "Pelko->KELMA")->click();
    EXPECT_EQ(catalogue.prompt.messages.back(), fmkimport::kPelkoNijeMoguc);
    std::filesystem::remove_all(folder);
}

}  // namespace
