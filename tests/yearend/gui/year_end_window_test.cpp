// The year-end window on a company year of the test's own, opened through the main window's menu.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../workbook_files.h"
#include "../year_end_books.h"
#include "data/catalogue/server_setup.h"
#include "qt_application.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "test_catalogue.h"
#include "util/files.h"
#include "util/paths.h"
#include "yearend/gui/tform_az_sinteza_fin.h"
#include "yearend/gui/tform_zavrsni_obracun.h"
#include "yearend/workbook/workbook.h"

using namespace tarvo;

namespace {

// The fixture registers a company year 2024 under a fresh id in a test catalogue, opens it through
// a Session, posts known books, and shows a main window wired to that session. Members are built
// in declaration order, so catalogue and fid exist before session is constructed from them.
class YearEndWindow : public ::testing::Test {
 protected:
  YearEndWindow() {
    // A failure throws from the constructor, so the test stops before any window is built.
    if (!registerCompanyYear(catalogue.dm, fid, "Završni d.o.o.", 2024).ok() || !session.connectCatalogue())
      throw std::runtime_error("no catalogue");
    IzborFirme selection(session.catalogue());
    const std::optional<TFirma> firma = session.autoSelect(selection);
    if (!firma || !session.openCompany(*firma)) throw std::runtime_error("no company year");
    TDataModule1& data = session.data();
    test::postKnownBooks(data.MyConnection2());
    data.setParam("imeFirme", "Završni d.o.o.");
    // The main window is given the session's parameters, catalogue, company and both connections,
    // along with the scripted prompt.
    window = std::make_unique<shell::TForm1>(shell::TForm1Context{data.parameters(), session.catalogue(), prompt,
                                                                  session.company(), &data.MyConnection1(),
                                                                  &data.MyConnection2()});
    shell::wireMainWindow(*window, session);
    window->show();
  }
  // Deletes the per-company folder zavrsni/f<fid> under familyFolder, where the dialog writes its
  // files.
  ~YearEndWindow() override { std::filesystem::remove_all(familyFolder() / "zavrsni" / ("f" + std::to_string(fid))); }

  // Opens the year-end dialog through its menu action and runs work on it. The dialog is modal, so
  // trigger blocks. A zero-delay timer armed before trigger fires inside the dialog's event loop,
  // runs work, then rejects the dialog so that trigger returns. seen stays false when no such
  // dialog is active.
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
  // The session is built from the prompt, parameters for fid and 2024, the test server's address
  // and the catalogue's names.
  Session session{prompt, registrujParametre({std::to_string(fid), "2024"}), test::serverParams(), catalogue.names};
  std::unique_ptr<shell::TForm1> window;
};

TEST_F(YearEndWindow, GeneratesFillsAndExports) {
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    EXPECT_GT(form.municipalityBox()->count(), 0);
    // Generating fills the grid with 40 rows, and the last message must mention 2023.
    form.Button1Click();
    EXPECT_EQ(form.resultGrid()->model()->rowCount(), 40) << "the previous year's positions are skipped";
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.back().find("2023"), std::string::npos);

    // The scripted prompt answers false to opening the workbook, so no opener runs.
    prompt.answers = {false};
    form.BitBtn1Click();
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions.back(), "Otvoriti odgovarajuće obrasce u Excelu?");
    const auto folder = familyFolder() / "zavrsni" / ("f" + std::to_string(fid));
    const auto output = folder / "ZO_PRED_2024.xlsm";
    ASSERT_TRUE(std::filesystem::exists(output));
    // runTool must return 0 for these three cell expectations on the exported workbook.
    EXPECT_EQ(workbook::testing::runTool({"check", output.string(), "UnosPod!D32=n:38500", "UnosPod!E52=n:2800",
                                          "UnosPod!F8=s:Završni d.o.o."}),
              0);

    // Button2Click writes zo.xml into the same per-company folder.
    form.Button2Click();
    EXPECT_TRUE(std::filesystem::exists(folder / "zo.xml"));
  });
}

// The desktop's opener is replaced by a script that notes its file and ends with the given status.
TEST_F(YearEndWindow, OpeningTheWorkbookReportsAMissingSpreadsheetProgram) {
  // A unique folder is put first on PATH, so the xdg-open written into it is found before any
  // other.
  const auto bin = std::filesystem::temp_directory_path() / test::uniqueName("opener");
  std::filesystem::create_directories(bin);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  const auto opened = bin / "opened";
  const auto opener = [&](int status) {
    // The script writes its first argument into opened and exits with the given status. It is
    // rewritten before each round.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << opened.string() << "'\nexit " << status
                                    << "\n";
    // owner_all makes the script executable.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  };
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    const auto output = familyFolder() / "zavrsni" / ("f" + std::to_string(fid)) / "ZO_PRED_2024.xlsm";
    // Status 0 must bring no error message, and status 3 must bring the error message that names
    // the file.
    for (const int status : {0, 3}) {
      opener(status);
      // opened is removed first, so the wait below sees only this round's run.
      std::filesystem::remove(opened);
      prompt.messages.clear();
      prompt.answers = {true};
      form.BitBtn1Click();
      // QTRY_VERIFY keeps processing events until the condition holds or it times out, so the
      // opener, which may run after the click returns, is awaited.
      QTRY_VERIFY(std::filesystem::exists(opened));
      EXPECT_EQ(readFileToString(opened), output.string() + "\n");
      // Looks for the exact error message followed by the workbook's path.
      const auto reported = [&] {
        return std::find(prompt.messages.begin(), prompt.messages.end(),
                         "Greška pri pokušaju otvaranja fajla!\n" + output.string()) != prompt.messages.end();
      };
      if (status == 0) {
        // Success sends no signal to wait for, so the test waits 300 ms and then checks that no
        // message came.
        QTest::qWait(300);
        EXPECT_FALSE(reported());
      } else {
        QTRY_VERIFY(reported());
      }
    }
  });
  // PATH and the script folder are restored only after the dialog has closed.
  setenv("PATH", path.c_str(), 1);
  std::filesystem::remove_all(bin);
}

TEST_F(YearEndWindow, OsnovniPodaciOpensTheCompanyDetails) {
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    std::string opened;
    // This timer is armed before Button3Click and fires inside the window that click opens. It
    // records the window's class and closes it. The check against &form skips the year-end dialog
    // itself.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal != &form) {
        opened = modal->metaObject()->className();
        modal->close();
      }
    });
    form.Button3Click();
    EXPECT_EQ(opened, "tarvo::lifecycle::TDetFirme");
    // The message "U izradi" must not appear.
    EXPECT_TRUE(std::find(prompt.messages.begin(), prompt.messages.end(), "U izradi") == prompt.messages.end());
  });
}

TEST_F(YearEndWindow, ACompanyWithoutPositionsGetsTheStandardOnesOnGenerating) {
  db::Connection& books = session.data().MyConnection2();
  // With finsinteza empty, generating must reload 80 rows, report finsinteza_PRED.sql in its first
  // message and still show 40 rows in the grid.
  books.execute("delete from finsinteza");
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    form.Button1Click();
    EXPECT_EQ(books.scalar("select count(*) from finsinteza").asInt(), 80);
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_NE(prompt.messages.front().find("finsinteza_PRED.sql"), std::string::npos) << prompt.messages.front();
    EXPECT_EQ(form.resultGrid()->model()->rowCount(), 40);
  });
}

TEST_F(YearEndWindow, PositionsEditorProposesTheNextPosition) {
  // The editor is built directly rather than through the menu, parented to the main window.
  yearend::TFormAzSintezaFin editor(session.data(), prompt, "PRED", window.get());
  editor.show();
  EXPECT_EQ(editor.grid()->model()->rowCount(), 80);
  // dodaj fills the new row with the next position, 00541, and the short description 214, taken
  // from the existing rows.
  editor.dodaj();
  auto* position = qobject_cast<QLineEdit*>(editor.inputFor("izvj_pozicija"));
  auto* shortDescription = qobject_cast<QLineEdit*>(editor.inputFor("kratki_opis"));
  ASSERT_TRUE(position && shortDescription);
  EXPECT_EQ(position->text(), "00541");
  EXPECT_EQ(shortDescription->text(), "214");
  shortDescription->setText("99");
  // Leaving the short-description field sets reg_uslov to ^ followed by it, and copies it into
  // dugi_opis.
  editor.DBEdit3Exit();
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor.inputFor("reg_uslov"))->text(), "^99");
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor.inputFor("dugi_opis"))->text(), "99");
  // otkazi cancels the new row.
  editor.otkazi();
}

std::string element(const std::string& xml, const std::string& name) {
  const auto start = xml.find("<" + name + ">");
  if (start == std::string::npos) return "<none>";
  const auto from = start + name.size() + 2;
  return xml.substr(from, xml.find("</" + name + ">") - from);
}

// The group "PB": dates, operation and municipality reach the filing, which is saved where the dialog says.
TEST_F(YearEndWindow, FilingFromThePbGroupIsSavedWhereChosen) {
  const auto folder = familyFolder() / "zavrsni" / ("f" + std::to_string(fid));
  std::filesystem::create_directories(folder);
  const auto input = folder / "ZO_PRED_2024.xlsx";
  // The shipped .xlsm template is copied under an .xlsx name before two of its PorBil cells are
  // set.
  std::filesystem::copy_file(findShippedFile("zavrsni/default/ZO_PRED_2024.xlsm"), input);
  {
    workbook::Workbook book(input);
    book.setNumber("PorBil", *workbook::parseCellRef("AE13"), 10300);
    book.setNumber("PorBil", *workbook::parseCellRef("AE115"), 2800);
    // The block closes book after save, before the dialog reads the file.
    book.save();
  }
  // With an empty stored municipality, the filing must ask about the chosen one and then store it.
  session.data().setParam("JIB_JMB", "4200123450008");
  session.data().setParam("opcina", "");
  const auto saved = folder / "predano.xml";
  inWindow([&](yearend::TFormZavrsniObracun& form) {
    QComboBox* municipality = form.municipalityBox();
    ASSERT_GE(municipality->count(), 2);
    // The second entry is chosen, and its code and name are kept for the checks below.
    municipality->setCurrentIndex(1);
    const int chosen = municipality->currentData().toInt();
    const std::string chosenName = municipality->currentText().toStdString();
    // Dates are typed as dd.mm.yy and written into the filing as ISO: 15.03.25 becomes 2025-03-15.
    form.filingDateBox()->setText("15.03.25");
    form.operationBox()->setCurrentText("Izmjena");
    form.receiptDateBox()->setText("16.03.25");

    std::string proposed;
    // Answers the save dialog: reads the proposed name from the dialog's fileNameEdit child,
    // selects the saved path and accepts.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
      dialog->selectFile(QString::fromStdString(saved.string()));
      static_cast<QDialog*>(dialog)->accept();
    });
    prompt.answers = {true};
    form.Button4Click();
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_NE(prompt.questions[0].find(chosenName), std::string::npos) << prompt.questions[0];
    EXPECT_EQ(session.data().getParam("opcina"), std::to_string(chosen)) << "the municipality was stored";
    // The proposed name is f<fid>_<JIB>_<year>.xml.
    EXPECT_EQ(proposed, "f" + std::to_string(fid) + "_4200123450008_2024.xml");

    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string xml = readFileToString(saved);
    // The first \n must come right after the first \r\n, so the first line ends in CR LF.
    EXPECT_EQ(xml.find('\n'), xml.find("\r\n") + 1) << "lines end with CR LF";
    EXPECT_NE(form.textBox()->toPlainText().indexOf("PaketniUvozObrazaca"), -1);
    // The municipality code is zero-padded to three digits, for example 7 becomes 007.
    const std::pair<std::string, std::string> expected[] = {
        {"DatumPodnosenja", "2025-03-15"},
        {"DatumPrijema", "2025-03-16"},
        {"Operacija", "Izmjena"},
        {"SifraOpstine", fmt::format("{:03}", chosen)},
        {"NazivOpstine", chosenName},
        {"A1_UkupniPrihodiPrivrednihDrustava", "10300"},
        {"IX_67_UkupniObracunatiPorez", "280.00"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(element(xml, name), value) << name;

    // The same municipality again, also when stored as its three-digit code: nothing to ask.
    for (const std::string& stored : {std::to_string(chosen), fmt::format("{:03}", chosen)}) {
      // Storing the same municipality, plain or padded, must bring no new question. The timer
      // rejects the save dialog, so no file is written.
      session.data().setParam("opcina", stored);
      QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
      });
      form.Button4Click();
      EXPECT_EQ(prompt.questions.size(), 1u) << stored;
    }
  });
}

// Alt+V and Alt+W set the shift; each Alt+U on the grid shifts the current row's cell and moves down.
TEST_F(YearEndWindow, AltUWalksDownAColumnShiftingTheCellNames) {
  // The editor is shown and activated, because the Alt shortcuts are tested on the active window.
  yearend::TFormAzSintezaFin editor(session.data(), prompt, "PRED", window.get());
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  // A closed input box hands the activation back later than the next key would come; the answer is
  // armed only after that, so that it meets the box the key opens.
  const auto pressAlt = [&editor](QWidget* target, Qt::Key key, const QString& answer = {}) {
    // The editor is activated again before each key.
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // A null answer means the key opens no input box, so no timer is armed.
    if (!answer.isNull())
      QTimer::singleShot(0, [answer] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input) return;
        input->setTextValue(answer);
        input->accept();
      });
    QTest::keyClick(target, key, Qt::AltModifier);
  };
  pressAlt(&editor, Qt::Key_V, "2");
  pressAlt(&editor, Qt::Key_W, "h");

  QTableView* grid = editor.grid();
  int column = -1;
  // The column is found by its header name. column stays -1 if there is none.
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    if (grid->model()->headerData(c, Qt::Horizontal).toString() == "eid_dug_saldo") column = c;
  ASSERT_GE(column, 0);
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, column));
  pressAlt(grid, Qt::Key_U);
  pressAlt(grid, Qt::Key_U);
  // Two presses starting on row 0 must end on row 2.
  EXPECT_EQ(grid->currentIndex().row(), 2) << "the grid moved down a row each time";

  db::Connection& books = session.data().MyConnection2();
  // The first three rows by id: the two rows where Alt+U was pressed read H32 and H33, and the
  // third still reads D32.
  EXPECT_EQ(books.scalar("select group_concat(eid_dug_saldo order by id) from (select id,eid_dug_saldo from "
                         "finsinteza order by id limit 3) first").asString(),
            "H32,H33,D32");
  // No message was shown during the whole sequence.
  EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
