/*
 * Tests the text-print window TFTxtPrint over a three-row report 42. setup provides the company,
 * the character conversion mode and the output file. It also provides callbacks that read and
 * store the port in storedPort, which starts as "LPT1", so the tests can see whether a new port
 * was kept. The tests cover printing to a path given as the port, a port that does not exist, the
 * bounds of the font size, scrolling by key and an empty report that closes the window.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "data/catalogue/identifiers.h"
#include "qt_application.h"
#include "report_fixture.h"
#include "reporting/gui/tftxtprint.h"
#include "reporting/textprint/printer_port.h"

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

class TextPrintWindow : public ReportFixture {
 protected:
  void SetUp() override {
    fillRows(3);
    // The columns are given the names the text report reads. The literal with non-ASCII letters is
    // there to check the conversion mode.
    defineReport(42, {{"upitd", sqlQuoted("select id as vnalid2, naziv as oznaka, \"Đurđevdan\" as opis, iznos as ukdug, "
                                          "0 as ukpot from stavke order by id")}});
    ASSERT_TRUE(rep.Reload("42"));
    setup.company = {"5", "Test d.o.o."};
    setup.mode = textprint::KonvZnakova::osamUAscii;
    // The callbacks capture this, so the fixture must outlive the window. That holds because each
    // window is local to its test.
    setup.storedPort = [this] { return storedPort; };
    setup.storePort = [this](const std::string& port) { storedPort = port; };
    setup.file = outputFile("Tarvo.txt");
  }

  // Reads the whole file as raw bytes, so the printed copy and the report file can be compared
  // byte for byte.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  reporting::TextPrintSetup setup;
  std::string storedPort = "LPT1";
};

TEST_F(TextPrintWindow, ShowsTheReportAndPrintsItToAPath) {
  reporting::TFTxtPrint window(rep, setup);
  window.show();
  ASSERT_TRUE(window.ready());
  const QString shown = window.viewer()->toPlainText();
  EXPECT_TRUE(shown.contains("PREGLED NALOGA NA DAN"));
  EXPECT_TRUE(shown.contains("Durdevdan"));  // the 8toA conversion
  // QChar(27), the escape character, must not show up in the read-only viewer.
  EXPECT_FALSE(shown.contains(QChar(27)));
  EXPECT_TRUE(window.viewer()->isReadOnly());
  EXPECT_EQ(window.portEdit()->text(), "LPT1");

  const fs::path port = outputFile("lp0");
  window.portEdit()->setText(QString::fromStdString(port.string()));
  // Answering yes to the one question makes storedPort take the new path, and the bytes sent there
  // match window.file().
  prompt.answers = {true};
  ASSERT_TRUE(window.stampaj());
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "Želite li da novi port postane standardni za ubuduće?");
  EXPECT_EQ(storedPort, port.string());
  EXPECT_EQ(read(port), read(window.file()));
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(TextPrintWindow, AMissingQueueIsReportedAndTheStoredPortStaysWhenRefused) {
  reporting::TFTxtPrint window(rep, setup);
  window.show();
  ASSERT_TRUE(window.ready());
  window.portEdit()->setText("tarvo_nepostojeci_red");
  prompt.answers = {false};
  EXPECT_FALSE(window.stampaj());
  EXPECT_EQ(storedPort, "LPT1");
  ASSERT_EQ(prompt.messages.size(), 1u);
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // kPortBusy.
  EXPECT_EQ(prompt.messages[0].rfind(textprint::kPortBusy, 0), 0u) << prompt.messages[0];
  // Printing again asks no second time for the same port.
  EXPECT_FALSE(window.stampaj());
  EXPECT_EQ(prompt.questions.size(), 1u);
}

TEST_F(TextPrintWindow, FontSizeStaysWithinEightToTwenty) {
  reporting::TFTxtPrint window(rep, setup);
  window.show();
  // Ten steps each way stop at the bounds 20 and 8.
  for (int i = 0; i < 10; ++i) window.fontPlus();
  EXPECT_EQ(window.viewer()->font().pointSize(), 20);
  for (int i = 0; i < 10; ++i) window.fontMinus();
  EXPECT_EQ(window.viewer()->font().pointSize(), 8);
}

TEST_F(TextPrintWindow, ArrowsOnTheButtonsScrollTheViewer) {
  reporting::TFTxtPrint window(rep, setup);
  window.resize(300, 200);
  window.show();
  // The window state is reset and the window resized again, so the viewer is small enough that
  // both scroll bars have a range.
  window.setWindowState(Qt::WindowNoState);
  window.resize(300, 200);
  QApplication::processEvents();
  QScrollBar* horizontal = window.viewer()->horizontalScrollBar();
  QScrollBar* vertical = window.viewer()->verticalScrollBar();
  ASSERT_GT(horizontal->maximum(), 0);
  ASSERT_GT(vertical->maximum(), 0);
  // Keys sent to the print button scroll the viewer. Right moves it sideways, Down moves it one
  // step and PageDown moves it further.
  QTest::keyClick(window.printButton(), Qt::Key_Right);
  EXPECT_GT(horizontal->value(), 0);
  QTest::keyClick(window.printButton(), Qt::Key_Down);
  EXPECT_EQ(vertical->value(), 1);
  QTest::keyClick(window.printButton(), Qt::Key_PageDown);
  EXPECT_GT(vertical->value(), 1);
}

TEST_F(TextPrintWindow, AnEmptyReportClosesTheWindowWithTheMessage) {
  // With only three rows filled, id>10 selects none.
  defineReport(42, {{"upitd", sqlQuoted("select * from stavke where id>10")}});
  ASSERT_TRUE(rep.Reload("42"));
  reporting::TFTxtPrint window(rep, setup);
  window.show();
  EXPECT_FALSE(window.ready());
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].rfind("Nema podataka za izvještaj (detalji)!", 0), 0u);
  // Waiting lets the window finish closing after the message before its visibility is checked.
  QTest::qWait(10);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.stampaj());
}

}  // namespace
}  // namespace tarvo::test
