#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <filesystem>
#include <fstream>

#include "bank_fixture.h"
#include "openitems/gui/bank_import_dialog.h"
#include "openitems/gui/tbank_izvodi.h"
#include "qt_application.h"
#include "util/files.h"
#include "util/user_prompt.h"

namespace tarvo::test {
namespace {

class BankWindow : public ::testing::Test {
protected:
    int shownRows(int fid, const std::string& ex) {
        openitems::TBankIzvodi window(bank.connection, ex, prompt);
        window.setFirma(TFirma(fid, "Test d.o.o.", 2024));
        window.show();
        return window.rowCount();
    }

    BankCatalogue bank;
    ScriptedPrompt prompt;
};

TEST_F(BankWindow, ListsEveryTransactionOfTheCompanyWithEveryColumn) {
    bank.importFixture();
    openitems::TBankIzvodi window(bank.connection, bank.exDb.name(), prompt);
    window.setFirma(TFirma(BankCatalogue::kFid, "Test d.o.o.", 2024));
    window.show();
    EXPECT_EQ(window.rowCount(), 4);
    EXPECT_EQ(window.grid()->model()->columnCount(), 25);  // transakcija, izvod and racunfirma
    EXPECT_EQ(window.findChild<QLineEdit*>("Edit1")->text(), QString::number(BankCatalogue::kFid));
    EXPECT_FALSE(window.findChild<QLineEdit*>("Edit1")->isEnabled());
    EXPECT_EQ(window.grid()->model()->headerData(0, Qt::Horizontal).toString(), "id");
    EXPECT_EQ(window.grid()->model()->data(window.grid()->model()->index(0, 3)).toString(), "1200.00");
    EXPECT_EQ(window.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(BankWindow, ACompanyWithoutAccountsOrWithoutTablesGetsAnEmptyGrid) {
    bank.importFixture();
    EXPECT_EQ(shownRows(BankCatalogue::kFid + 1, bank.exDb.name()), 0);
    ScratchDatabase empty{"noex"};
    EXPECT_EQ(shownRows(BankCatalogue::kFid, empty.name()), 0);
    EXPECT_TRUE(prompt.messages.empty()) << "the first reading fails silently";

    openitems::TBankIzvodi window(bank.connection, empty.name(), prompt);
    window.AOLButton1Click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("transakcija"), std::string::npos) << prompt.messages[0];
}

TEST_F(BankWindow, TheImportDialogImportsOnceAndRefusesWhatItCannotRead) {
    openitems::BankImportDialog dialog(bank.connection, bank.exDb.name(), BankCatalogue::kFid, prompt);
    dialog.fileEdit()->setText(QString::fromStdString(bank.fixturePath("statement_15.xml")));
    dialog.accountBox()->setEditText(BankCatalogue::kAccount);
    ASSERT_TRUE(dialog.uvezi());
    EXPECT_NE(prompt.messages.back().find("Uvezeno izvoda: 1, transakcija: 4."), std::string::npos);
    EXPECT_FALSE(dialog.uvezi());
    EXPECT_NE(prompt.messages.back().find("je već uvezen"), std::string::npos) << prompt.messages.back();

    const std::filesystem::path truncated = std::filesystem::temp_directory_path() / (uniqueName("izvod") + ".xml");
    const std::string xml = readFileToString(bank.fixturePath("statement_15.xml"));
    std::ofstream(truncated) << xml.substr(0, xml.size() / 2);
    dialog.fileEdit()->setText(QString::fromStdString(truncated.string()));
    EXPECT_FALSE(dialog.uvezi());
    std::filesystem::remove(truncated);
    EXPECT_NE(prompt.messages.back().find("Ništa nije uvezeno."), std::string::npos) << prompt.messages.back();
    EXPECT_EQ(bank.count("izvod"), 1);

    openitems::BankImportDialog again(bank.connection, bank.exDb.name(), BankCatalogue::kFid, prompt);
    EXPECT_EQ(again.accountBox()->currentText(), "BA391290079401028494") << "the known account is offered";
}

}  // namespace
}  // namespace tarvo::test
