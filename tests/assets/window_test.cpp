// The fixed-asset window over the demo company: menus, registering an asset, the depreciation run,
// a change typed in its panel, and deleting an asset with its changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "asset_company.h"
#include "assets/gui/tformazosnovnasredstva.h"
#include "journal/gui/tfpretraga.h"
#include "qt_application.h"
#include "reporting/core/my_rep.h"
#include "util/amounts.h"

namespace tarvo::test {
namespace {

using namespace tarvo::assets;

class AssetWindow : public AssetCompany {
protected:
    // Stops early when the base fixture failed fatally, so no window is built over a broken
    // company. Otherwise it opens the data tables and the fixed-asset tables, then shows the
    // window over them.
    void SetUp() override {
        AssetCompany::SetUp();
        if (HasFatalFailure()) return;
        data.otvoriTabele();
        tables = std::make_unique<FixedAssetTables>(data);
        tables->otvori();
        window = std::make_unique<TFormAzOsnovnaSredstva>(*tables, AssetWindowContext{catalogue.dm, firma, rep, prompt});
        window->show();
    }
    void TearDown() override {
        // The window was built over *tables, so it is released first, then the tables, then the
        // base fixture.
        window.reset();
        tables.reset();
        AssetCompany::TearDown();
    }

    // Returns the item texts of the top-level menu whose title matches exactly. When there is none
    // it returns an empty list, so a missing menu fails the comparison instead of crashing.
    QStringList menuTexts(const QString& title) {
        for (QAction* action : window->menuBar()->actions()) {
            if (action->text() != title || !action->menu()) continue;
            QStringList texts;
            for (QAction* item : action->menu()->actions()) texts << item->text();
            return texts;
        }
        return {};
    }
    // The null check fails when the field has no input or its input is not a QLineEdit.
    void type(const char* field, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(window->inputFor(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(text);
    }
    // Moves the dataset to the asset, then selects the grid row at the dataset's position, in
    // column 0.
    void selectAsset(const std::string& id) {
        ASSERT_TRUE(tables->osnovnosredstvo().locate("id", id));
        window->grid()->setCurrentIndex(
            window->grid()->model()->index(static_cast<int>(tables->osnovnosredstvo().position()), 0));
    }

    // Built on the fixture's prompt and handed to the window's context.
    TMyRep rep{prompt};
    std::unique_ptr<FixedAssetTables> tables;
    std::unique_ptr<TFormAzOsnovnaSredstva> window;
};

// A report printed from the window opens in a stand-in viewer that only says it started.
class StandInViewer {
public:
    // Saves PATH, treating an unset one as empty. It then writes an xdg-open script that exits 0,
    // makes it executable with owner_all, and sets PATH to that folder alone, so a lookup through
    // PATH finds only the script.
    StandInViewer() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(folder_ / "xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", folder_.c_str(), 1);
    }
    // Puts back the saved PATH and removes the script's folder.
    ~StandInViewer() {
        setenv("PATH", saved_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

private:
    std::string saved_;
    // The process id keeps apart the folders of test processes running at the same time.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("tarvo-viewer-" + std::to_string(getpid()));
};

// Each report prints from its menu, the first one as the window's first action.
TEST_F(AssetWindow, EveryReportPrintsFromItsMenu) {
    const StandInViewer viewer;
    QMenu* reports = nullptr;
    for (QAction* action : window->menuBar()->actions())
        if (action->text() == QString::fromUtf8("Izvještaji/obrasci")) reports = action->menu();
    ASSERT_NE(reports, nullptr);
    for (QAction* item : reports->actions()) {
        // The preview file is removed before each trigger, so its presence afterwards shows that
        // this item produced it.
        std::filesystem::remove(TMyRep::previewFile());
        item->trigger();
        EXPECT_TRUE(std::filesystem::exists(TMyRep::previewFile())) << item->text().toStdString();
    }
    // The streamed message is evaluated only on failure, so front() is read only when there is a
    // message.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
}

TEST_F(AssetWindow, MenusAndCalculationDates) {
    EXPECT_EQ(menuTexts(QString::fromUtf8("Obračun")),
              QStringList({QString::fromUtf8("Obračunaj amortizaciju"), QString::fromUtf8("Obračunaj revalorizaciju")}));
    EXPECT_EQ(menuTexts(QString::fromUtf8("Poništavanje obračuna")).size(), 3);
    EXPECT_EQ(menuTexts(QString::fromUtf8("Prenos…")),
              QStringList({"Prenos iz prethodne godine", "Prenos u novu godinu"}));
    EXPECT_EQ(menuTexts(QString::fromUtf8("Izvještaji/obrasci")).size(), 4);
    // No run yet: 31.12. of the business year.
    EXPECT_EQ(window->datumAmortizacije()->date(), QDate(kYear, 12, 31));
    EXPECT_EQ(window->changesGrid()->model()->rowCount(), 1) << "asset 1 has one change";
}

TEST_F(AssetWindow, NewAssetWithoutSupplierOrAccountIsSaved) {
    // dodaj starts a new record with the next free inventory number proposed, here "13".
    window->dodaj();
    EXPECT_EQ(window->editor().inputText("id"), "13");
    EXPECT_FALSE(window->changesGrid()->isVisibleTo(window.get())) << "no changes for an asset not yet saved";
    type("naziv", QString::fromUtf8("Kombi vozilo"));
    // Values are typed as the window shows them: dotted thousands, a decimal comma and two-digit
    // years.
    type("nabavnaVrijednost", "24.000,00");
    type("amstopa", "15,5");
    type("datumPrijema", "01.04.24");
    // Supplier, account, nomenclature number and written-off value are left empty. The save must
    // still go through, storing partner 0 and an empty account.
    type("partnerid", "");
    type("kontoid", "");
    type("nomenklatBroj", "");
    type("otpisanaVrijednost", "");
    window->potvrdi();
    ASSERT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    const db::ResultSet saved = fin().query(
        "select partnerid, kontoid, status, datumPocetkaUpotrebe, nabavnaVrijednost from osnovnosredstvo where id='13'");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.at(0, 0).asInt(), 0);
    EXPECT_EQ(saved.at(0, 1).asString(), "");
    EXPECT_EQ(saved.at(0, 2).asString(), "u_upotrebi");
    EXPECT_EQ(saved.at(0, 3).asString(), "2024-04-01") << "the start of use takes the date of receipt";
    EXPECT_EQ(saved.at(0, 4).asDouble(), 24000);

    // A second new record reusing "13" must be refused with kProvjeriteInventurniBroj; otkazi then
    // drops the unsaved record.
    window->dodaj();
    type("id", "13");
    type("datumPocetkaUpotrebe", "01.05.24");
    window->potvrdi();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kProvjeriteInventurniBroj});
    window->otkazi();
}

TEST_F(AssetWindow, DepreciationRunFromTheMenuAndItsDate) {
    // The queued yes answers the confirmation asked before the run.
    prompt.answers = {true};
    window->Amortizacija1Click();
    EXPECT_EQ(prompt.questions, std::vector<std::string>{kPitanjeAmortizacija});
    // Put into use 14.02.: months 3 to 12 at 20 % of 6.250,00.
    EXPECT_EQ(toCents(amortizacija("7")), 104167);
    // The run stores its date as a parameter in day.month.year form.
    EXPECT_EQ(data.parameters().getParam(kParamAmDatum), "31.12.2024");
    selectAsset("7");
    // The editor shows the stored 1041.67 with a dotted thousand and a decimal comma.
    EXPECT_EQ(window->editor().inputText("amortizacija"), "1.041,67");

    // Cancelling resets asset 7's depreciation to 0 and ends with this message.
    window->Ponitiamortizaciju1Click();
    EXPECT_EQ(prompt.messages.back(), "Amortizacija poništena!");
    EXPECT_EQ(amortizacija("7"), 0);
}

TEST_F(AssetWindow, ChangeTypedInItsPanel) {
    selectAsset("9");
    // Entering edit mode enables adding a change and locks the id.
    window->ispravkaButton()->click();
    ASSERT_TRUE(window->dodajPromjenuButton()->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(window->inputFor("id"))->isReadOnly()) << "the inventory number is locked";
    // BBdodajClick opens the change panel modally and blocks. This callback, queued with a zero
    // timeout, therefore runs inside the panel's event loop and fills the panel in.
    QTimer::singleShot(0, [] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        panel->findChild<QLineEdit*>("datumPromjene")->setText("01.03.20");
        panel->findChild<QPushButton*>("BBok")->click();  // before the receipt: refused, the panel stays
        panel->findChild<QLineEdit*>("datumPromjene")->setText("01.03.24");
        panel->findChild<QLineEdit*>("opis")->setText("Nove stolice");
        panel->findChild<QLineEdit*>("iznos")->setText("1.200,00");
        panel->findChild<QLineEdit*>("otpisanaVrijednost")->setText("");
        panel->findChild<QPushButton*>("BBok")->click();
    });
    // Returns once the panel closes after the second OK.
    window->BBdodajClick();
    // Only the first OK, dated before the asset's receipt, produced a message.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kPromjenaPrijePrijema});
    EXPECT_EQ(fin().scalar("select round(iznos,2) from os_promjena where osid='9'").asDouble(), 1200);
    EXPECT_EQ(window->changesGrid()->model()->rowCount(), 1);
    window->otkazi();
}

TEST_F(AssetWindow, DeletingAnAssetDeletesItsChangesOnly) {
    // Asset 1 has one change and asset 4 another; only asset 1's must go.
    selectAsset("1");
    prompt.answers = {true};
    window->brisi();
    EXPECT_EQ(fin().scalar("select count(*) from osnovnosredstvo where id='1'").asInt(), 0);
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena where osid='1'").asInt(), 0);
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena where osid='4'").asInt(), 1);
}

TEST_F(AssetWindow, SupplierChosenInThePartnerSearch) {
    selectAsset("6");
    window->ispravkaButton()->click();
    // traziPartnera opens the search window modally, so this queued callback takes the first
    // result from inside it.
    QTimer::singleShot(0, [] {
        auto* search = qobject_cast<journal::TFPretragaWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        ASSERT_GT(search->resultList()->count(), 0);
        search->resultList()->setCurrentRow(0);
        search->odaberi();
    });
    window->traziPartnera("a");
    // The chosen partner id is read back from the editor once the search has closed.
    const std::string chosen = window->editor().inputText("partnerid");
    ASSERT_NE(chosen, "21") << "another partner was chosen";
    window->potvrdiButton()->click();
    ASSERT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    EXPECT_EQ(fin().scalar("select partnerid from osnovnosredstvo where id='6'").asString(), chosen);
    // The supplier name shown must equal the partner name read through MyConnection1 for the
    // chosen id.
    EXPECT_EQ(window->editor().inputText("nazivDobavljaca"),
              data.MyConnection1().scalar("select naziv from partner where id=" + chosen).asString());
}

TEST_F(AssetWindow, RegisterSavedAndLoadedWithItsChanges) {
    const std::string saved = snapshot();
    // Saves the register, changes included, and reports "OK".
    window->snimiTabelu();
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"OK"});
    fin().execute("delete from os_promjena");
    fin().execute("update osnovnosredstvo set naziv='izmijenjeno'");
    // Answering no to the warning must leave the altered tables as they are.
    prompt.answers = {false};
    window->ucitajTabelu();
    EXPECT_EQ(prompt.questions.back(), kOprezUcitavanje);
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena").asInt(), 0) << "nothing loaded without a yes";
    prompt.answers = {true};
    window->ucitajTabelu();
    // Answering yes restores both tables exactly to the saved snapshot, and the changes grid again
    // shows asset 1's one change.
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(window->changesGrid()->model()->rowCount(), 1);
}

}  // namespace
}  // namespace tarvo::test
