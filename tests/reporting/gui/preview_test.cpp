/*
 * Tests how a three-page report is previewed and printed. The fixture puts 95 rows in report 950,
 * at 40 detail rows a page. Each page has a yellow header box and a footer with the page total and
 * the running total. One test checks that drawing a page does not depend on which page was drawn
 * before it. Another walks TForm10 through its pages and zoom limits. A third prints only pages 2
 * and 3 and checks that the running total still counts page 1.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "qt_application.h"
#include "report_fixture.h"
#include "reporting/gui/report_runs.h"
#include "reporting/gui/tform10.h"
#include "util/numbers.h"

namespace tarvo::test {
namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

// 95 rows, 40 a page, page and running totals in a footer on every page.
class Preview : public ReportFixture {
 protected:
  void SetUp() override {
    fillRows(95);
    defineReport(950, Columns{{"det_rps", "40"},
                              {"svakastrh", "'da'"},
                              {"svakastrf", "'da'"},
                              {"brstrane", "'da'"},
                              {"diostrd", "1.5"},
                              {"diostrf", "20"},
                              {"upitd", "'select id, naziv, iznos from stavke order by id'"}});
    addItem(950, 'h', Columns{{"opis", "'Pregled'"}, {"prikaziopis", "'lijevo'"}, {"xpos", "0.5"}, {"ypos", "0.5"},
                              {"linetype", "'pravoug'"}, {"lx", "0.4"}, {"ly", "0.4"}, {"ltox", "3"}, {"ltoy", "0.9"},
                              {"brushcolor", "'clYellow'"}, {"imefonta", "'Calibri'"}, {"velfonta", "12"}});
    addItem(950, 'd', Columns{{"kljuc", "'#rbr'"}, {"xpos", "0.3"}, {"ypos", "0"}});
    addItem(950, 'd', Columns{{"atribut", "'naziv'"}, {"xpos", "1"}, {"ypos", "0"}});
    addItem(950, 'd', Columns{{"atribut", "'iznos'"}, {"akfmt", "'%10.2f'"}, {"xpos", "3"}, {"ypos", "0"}});
    // The '$' key gives the sum for the page and the '$$' key gives the running total, each
    // printed with two decimals.
    addItem(950, 'f', Columns{{"opis", "'Strana:'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'$iznos'"},
                              {"akfmt", "'%.2f'"}, {"xpos", "1"}, {"ypos", "0"}});
    addItem(950, 'f', Columns{{"opis", "'Ukupno:'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'$$iznos'"},
                              {"akfmt", "'%.2f'"}, {"xpos", "4"}, {"ypos", "0"}});
    ASSERT_TRUE(rep.Reload("950"));
    ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  }
};

TEST_F(Preview, PageDrawnAfterALaterOneEqualsThePageDrawnFirst) {
  const QImage third = reporting::TForm10::drawPage(rep, 3, 612);
  const QImage secondAfterThird = reporting::TForm10::drawPage(rep, 2, 612);
  // Reloading gives a fresh state, so secondFirst is drawn without page 3 before it. If the two
  // images are equal, drawing page 3 first left no state that changes page 2.
  ASSERT_TRUE(rep.Reload("950"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  const QImage secondFirst = reporting::TForm10::drawPage(rep, 2, 612);
  EXPECT_EQ(secondAfterThird, secondFirst);
  EXPECT_NE(secondAfterThird, third);
  // The header's box is filled on the canvas.
  EXPECT_EQ(secondFirst.pixelColor(150, 50), QColor(Qt::yellow));
}

TEST_F(Preview, WindowWalksThePagesWithinTheirBounds) {
  reporting::TForm10 window(rep, 3);
  window.resize(800, 600);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), "PREGLED DOKUMENTA PRIJE ŠTAMPANJA");
  EXPECT_EQ(window.currentPage(), 1);
  // The first button found is only a fallback; the loop picks the button by its caption.
  auto* previous = window.findChild<QPushButton*>();
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text() == "prethodna strana <---") previous = button;
  EXPECT_FALSE(previous->isEnabled());
  // Three steps from page 1 still end on page 3, so the step taken at the last page is ignored.
  window.sljedecaStrana();
  window.sljedecaStrana();
  window.sljedecaStrana();
  EXPECT_EQ(window.currentPage(), 3);
  const QImage shownThird = window.pageImage();
  window.prethodnaStrana();
  EXPECT_EQ(window.currentPage(), 2);
  EXPECT_TRUE(previous->isEnabled());
  EXPECT_EQ(window.pageImage(), reporting::TForm10::drawPage(rep, 2, window.pageImage().width()));
  EXPECT_NE(window.pageImage(), shownThird);
  // Five steps each way are pinned to 220 and 60. These are the values the window's own step size
  // and limits produce.
  for (int i = 0; i < 5; ++i) window.zoomPlus();
  EXPECT_EQ(window.zoom(), 220);
  for (int i = 0; i < 5; ++i) window.zoomMinus();
  EXPECT_EQ(window.zoom(), 60);
}

TEST_F(Preview, PrintedRangeNotStartingAtOneShowsTheRightTotals) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const auto file = outputFile("printed.pdf");
  printer.setOutputFileName(QString::fromStdString(file.string()));
  // Page 2 opens with row 41, so its footer's running total must already include rows 1 to 40 from
  // the unprinted page 1. It therefore equals the sum for rows 1 to 80.
  reporting::printPages(rep, printer, 2, 3);
  const std::string text = pdfText(file);
  double running = 0;
  for (int id = 1; id <= 80; ++id) running += iznos(id);
  EXPECT_NE(text.find(formatFixed(2, 0, false, running)), std::string::npos) << text;
  EXPECT_NE(text.find(naziv(41)), std::string::npos);
  EXPECT_EQ(text.find(naziv(40)), std::string::npos);
  // "41." is the row number printed by the '#rbr' key for the first row of page 2.
  EXPECT_NE(text.find("41."), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test
