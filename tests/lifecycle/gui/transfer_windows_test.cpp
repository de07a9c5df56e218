/*
 * Drives the transfer windows over an ArchiveFixture's demo company. TPrenos carries opening
 * balances into the next year and lets its definition grid edit the catalogue's prenos rows only
 * while edits are allowed. TTransferTables shows voucher types by id, and TFPPPar maps partners by
 * typed ids. Messages are read back from ScriptedPrompt.
 */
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

// Requires one recorded message to equal the text exactly.
bool said(const ScriptedPrompt& prompt, const std::string& text) {
    return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
}

TEST(TransferWindows, OpeningBalancesOnceThroughTheWindow) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    // Opens 2025 for the company, then empties prenos so that the window must load the shipped
    // definitions, which it reports with "OK".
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
    // In the preview, table 0 holds one row and table 1 more than five. azuriraj stays disabled
    // until the queries are prepared.
    window.generisiPregled();
    EXPECT_EQ(window.tabela(0)->rowCount(), 1);
    EXPECT_GT(window.tabela(1)->rowCount(), 5);
    EXPECT_FALSE(window.azuriraj()->isEnabled());
    // Calling this twice must still yield a single "set @MYLASTID", because the script is rebuilt
    // each time.
    window.pripremiUpite();
    window.pripremiUpite();
    EXPECT_EQ(window.upit()->toPlainText().count("set @MYLASTID"), 1) << "the script is built anew, not appended";
    ASSERT_TRUE(window.azuriraj()->isEnabled());
    window.azurirajNaOsnovuUpita();
    EXPECT_TRUE(said(f.catalogue.prompt, "AŽURIRANJE POČETNOG STANJA JE IZVRŠENO!"));
    EXPECT_FALSE(window.azuriraj()->isEnabled());
    // After the update, the new year's fin database holds exactly one nalog, and azuriraj is
    // disabled again.
    EXPECT_EQ(c.scalar("select count(*) from " + nova.db_fin + ".nalog").asInt(), 1);
}

TEST(TransferWindows, DefinitionsAreEditedInTheGridOnlyAfterAllowingIt) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    lifecycle::TPrenos window(f.catalogue.dm, f.firma, "stanje");
    window.show();
    QTableWidget* grid = window.definicije();
    ASSERT_GT(grid->rowCount(), 0);
    // Column 0 holds the prenos id, which is used to read the stored row back.
    const int id = grid->item(0, 0)->text().toInt();
    // Finds a column by its header title and returns -1 when no header matches.
    const auto column = [&](const QString& title) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == title) return c;
        return -1;
    };
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    window.omoguciIspravke(true);
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Setting a cell writes through to prenos at once, with no save step.
    grid->item(0, column("opis"))->setText(QString::fromUtf8("Početna stanja (izmijenjeno)"));
    EXPECT_EQ(c.scalar("select opis from " + f.catalogue.names.ex + ".prenos where id=" + std::to_string(id)).asString(),
              "Početna stanja (izmijenjeno)");
    const std::string vbid = grid->item(0, column("vbid"))->text().toStdString();
    // 77 is not a vbid listed in vbaze, so the edit is rejected with a message. The cell shows the
    // stored value again, and the row is unchanged.
    grid->item(0, column("vbid"))->setText("77");
    EXPECT_TRUE(said(f.catalogue.prompt, "vbid mora biti broj jedne od baza podataka (tabela vbaze)!"));
    EXPECT_EQ(grid->item(0, column("vbid"))->text().toStdString(), vbid) << "the stored value is shown again";
    EXPECT_EQ(c.scalar("select vbid from " + f.catalogue.names.ex + ".prenos where id=" + std::to_string(id)).asString(), vbid);
    window.omoguciIspravke(false);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(TransferWindows, ImportPageOffersTheTargetsVoucherTypesByTheirIds) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    lifecycle::TTransferTables window(f.catalogue.dm, f.firma, TransferKind::FinNalozi, false, nullptr, f.archiveDbs);
    EXPECT_EQ(window.windowTitle(), "TRANSFER TABELA");
    EXPECT_FALSE(window.primi()->isEnabled());
    EXPECT_FALSE(window.vrsteNaloga()->isEnabled());
    // The combo's data is the voucher type id, 2 here, shown as "BL/002 - blagajna". It stays
    // disabled while sviNalozi is checked.
    EXPECT_EQ(window.vrsteNaloga()->currentData().toInt(), 2);
    EXPECT_EQ(window.vrsteNaloga()->currentText(), "BL/002 - blagajna");
    window.sviNalozi()->setChecked(false);
    EXPECT_TRUE(window.vrsteNaloga()->isEnabled());
}

TEST(TransferWindows, PartnerReviewShowsNamesAndTakesTypedIds) {
    std::vector<PartnerMapping> mapping(2);
    mapping[0] = {12, 5, "prepoznata", "Kupac \"A\" d.o.o.", "Kupac A"};
    mapping[1] = {13, 41, "novootvorena", "Dobavljač B", "Dobavljač B"};
    // Resolves only id 7 to a name; every other id counts as unknown.
    const auto names = [](int id) -> std::optional<std::string> {
        if (id == 7) return "Treći partner";
        return std::nullopt;
    };
    lifecycle::TFPPPar review(mapping, names);
    auto* grid = review.findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->item(0, 1)->text(), "Kupac \"A\" d.o.o.");
    EXPECT_EQ(grid->item(0, 3)->text(), "Kupac A");
    // A typed id in column 2 is looked up through names, and column 3 shows the result. 7
    // resolves, and 999 shows "nema takvog partnera".
    grid->item(0, 2)->setText("7");
    EXPECT_EQ(grid->item(0, 3)->text(), QString::fromUtf8("Treći partner"));
    grid->item(1, 2)->setText("999");
    EXPECT_EQ(grid->item(1, 3)->text(), "nema takvog partnera");
    // Clicking copies each typed id into pidnew, the unknown 999 included.
    review.findChild<QPushButton*>()->click();
    EXPECT_EQ(mapping[0].pidnew, 7);
    EXPECT_EQ(mapping[1].pidnew, 999) << "the merge itself refuses an id the company lacks";
}

}  // namespace
