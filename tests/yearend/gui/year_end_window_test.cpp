// The year-end window on a company year of the test's own, opened through the main window's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "../workbook_files.h"
#include "../year_end_books.h"
#include "data/catalogue/server_setup.h"
#include "qt_application.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"
#include "util/paths.h"
#include "yearend/gui/tform_az_sinteza_fin.h"
#include "yearend/gui/tform_zavrsni_obracun.h"

using namespace tarvo;

namespace {

class YearEndWindow : public ::testing::Test {
 protected:
  YearEndWindow() {
    if (!registerCompanyYear(catalogue.dm, fid, "Završni d.o.o.", 2024).ok() || !session.connectCatalogue())
      throw std::runtime_error("no catalogue");
    IzborFirme selection(session.catalogue());
    const std::optional<TFirma> firma = session.autoSelect(selection);
    if (!firma || !session.openCompany(*firma)) throw std::runtime_error("no company year");
    TDataModule1& data = session.data();
    test::postKnownBooks(data.MyConnection2());
    data.setParam("imeFirme", "Završni d.o.o.");
    window = std::make_unique<shell::TForm1>(shell::TForm1Context{data.parameters(), session.catalogue(), prompt,
                                                                  session.company(), &data.MyConnection1(),
                                                                  &data.MyConnection2()});
    shell::wireMainWindow(*window, session);
    window->show();
  }
  ~YearEndWindow() override { std::filesystem::remove_all(familyFolder() / "zavrsni" / ("f" + std::to_string(fid))); }

  void inWindow(const std::function<void(yearend::TFormZavrsniObracun&)>& work) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<yearend::TFormZavrsniObracun*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      work(*dialog);
      dialog->reject();
    });
    window->menuAction("ZavrsniObracun1Click")->trigger();
    EXPECT_TRUE(seen) << "the window opened";
  }

  test::TestCatalogue catalogue;
  const int fid = test::uniqueCompanyId();
  ScriptedPrompt prompt;
  Session session{prompt, registrujParametre({std::to_string(fid), "2024"}), test::serverParams(), catalogue.names};
  std::unique_ptr<shell::TForm1> window;
};

TEST_F(YearEndWindow, GeneratesFillsAndExports) {
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    EXPECT_GT(form.municipalityBox()->count(), 0);
    form.Button1Click();
    EXPECT_EQ(form.resultGrid()->model()->rowCount(), 40) << "the previous year's positions are skipped";
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.back().find("2023"), std::string::npos);

    prompt.answers = {false};
    form.BitBtn1Click();
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions.back(), "Otvoriti odgovarajuće obrasce u Excelu?");
    const auto folder = familyFolder() / "zavrsni" / ("f" + std::to_string(fid));
    const auto output = folder / "ZO_PRED_2024.xlsm";
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(workbook::testing::runTool({"check", output.string(), "UnosPod!D32=n:38500", "UnosPod!E52=n:2800",
                                          "UnosPod!F8=s:Završni d.o.o."}),
              0);

    form.Button2Click();
    EXPECT_TRUE(std::filesystem::exists(folder / "zo.xml"));
  });
}

TEST_F(YearEndWindow, PositionsEditorProposesTheNextPosition) {
  yearend::TFormAzSintezaFin editor(session.data(), prompt, "PRED", window.get());
  editor.show();
  EXPECT_EQ(editor.grid()->model()->rowCount(), 80);
  editor.dodaj();
  auto* position = qobject_cast<QLineEdit*>(editor.inputFor("izvj_pozicija"));
  auto* shortDescription = qobject_cast<QLineEdit*>(editor.inputFor("kratki_opis"));
  ASSERT_TRUE(position && shortDescription);
  EXPECT_EQ(position->text(), "00541");
  EXPECT_EQ(shortDescription->text(), "214");
  shortDescription->setText("99");
  editor.DBEdit3Exit();
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor.inputFor("reg_uslov"))->text(), "^99");
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor.inputFor("dugi_opis"))->text(), "99");
  editor.otkazi();
}

}  // namespace
