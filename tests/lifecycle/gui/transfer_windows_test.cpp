#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "../archive_fixture.h"
#include "lifecycle/gui/tprenos.h"
#include "lifecycle/gui/ttransfer_tables.h"
#include "qt_application.h"

using namespace tarvo;

namespace {

bool said(const ScriptedPrompt& prompt, const std::string& text) {
    return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
}

TEST(TransferWindows, OpeningBalancesOnceThroughTheWindow) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    const TFirma nova = f.openNextYear();
    db::Connection& c = f.catalogue.connection();
    c.execute("delete from " + f.catalogue.names.ex + ".prenos");

    lifecycle::TPrenos window(f.catalogue.dm, f.firma, "stanje");
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Prenošenje podataka - POČETNA STANJA - Firma ID:" + std::to_string(f.firma.id) + " - " + f.firma.naziv +
                  " - Stara godina:2024 - Nova godina:2025");
    window.show();
    EXPECT_TRUE(said(f.catalogue.prompt, "OK")) << "the shipped definitions were loaded";
    ASSERT_GT(window.definicije()->rowCount(), 0);
    window.definicije()->selectRow(0);
    window.generisiPregled();
    EXPECT_EQ(window.tabela(0)->rowCount(), 1);
    EXPECT_GT(window.tabela(1)->rowCount(), 5);
    EXPECT_FALSE(window.azuriraj()->isEnabled());
    window.pripremiUpite();
    window.pripremiUpite();
    EXPECT_EQ(window.upit()->toPlainText().count("set @MYLASTID"), 1) << "the script is built anew, not appended";
    ASSERT_TRUE(window.azuriraj()->isEnabled());
    window.azurirajNaOsnovuUpita();
    EXPECT_TRUE(said(f.catalogue.prompt, "AŽURIRANJE POČETNOG STANJA JE IZVRŠENO!"));
    EXPECT_FALSE(window.azuriraj()->isEnabled());
    EXPECT_EQ(c.scalar("select count(*) from " + nova.db_fin + ".nalog").asInt(), 1);
}

TEST(TransferWindows, ImportPageOffersTheTargetsVoucherTypesByTheirIds) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    lifecycle::TTransferTables window(f.catalogue.dm, f.firma, TransferKind::FinNalozi, false, nullptr, f.archiveDbs);
    EXPECT_EQ(window.windowTitle(), "TRANSFER TABELA");
    EXPECT_FALSE(window.primi()->isEnabled());
    EXPECT_FALSE(window.vrsteNaloga()->isEnabled());
    EXPECT_EQ(window.vrsteNaloga()->currentData().toInt(), 2);
    EXPECT_EQ(window.vrsteNaloga()->currentText(), "BL/002 - blagajna");
    window.sviNalozi()->setChecked(false);
    EXPECT_TRUE(window.vrsteNaloga()->isEnabled());
}

}  // namespace
