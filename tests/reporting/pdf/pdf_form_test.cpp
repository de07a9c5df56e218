/*
 * Checks that TMyPDF can open an existing PDF as a form, draw on its pages and save the result as
 * an incremental update that qpdf and pdftotext accept. Each test writes a form into a temporary
 * folder: the two-page hand-made form from SetUp, a small tree built with classicPdf, or the
 * hand-made form rewritten by qpdf or pdftocairo through madeBy. The test then drives
 * createFromForm, selectPage, textOut, addPage and saveToFile in that order. Finally it inspects
 * the bytes that were appended and runs the outside tools over the output. Damaged, unsupported
 * and missing forms must throw PdfError before any output file exists.
 */
#include "reporting/pdf/my_pdf.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pdf_test_tools.h"
#include "reporting/pdf/pdf_error.h"

namespace tarvo {
namespace {

using pdftest::kBosnianLetters;
using pdftest::quoted;
using pdftest::readFile;
using pdftest::run;

class PdfForm : public ::testing::Test {
 protected:
  // Each test gets its own folder, so every file name the tests use (hand.pdf, out.pdf, bad.pdf)
  // starts fresh.
  pdftest::TempDir dir{"tarvo-pdf-form"};

  void SetUp() override {
    // The hand-made form has two pages, whose texts the page checks look for later.
    pdftest::writeFile(dir / "hand.pdf", pdftest::handMadeForm({"Obrazac prva", "Obrazac druga"}));
  }

  // The hand-made form as another program writes it.
  std::filesystem::path madeBy(std::string_view maker) {
    const auto hand = dir / "hand.pdf";
    // "hand" returns the SetUp file itself; any other maker writes a converted copy named after
    // the maker.
    if (maker == "hand") return hand;
    const auto out = dir / (std::string(maker) + ".pdf");
    // qpdf runs with object streams disabled because the reader rejects compressed cross-reference
    // tables. Any maker other than "qpdf" falls through to pdftocairo.
    const std::string command = maker == "qpdf"
                                    ? "qpdf --object-streams=disable " + quoted(hand) + " " + quoted(out)
                                    : "pdftocairo -pdf " + quoted(hand) + " " + quoted(out);
    const auto made = run(command);
    // The check does not stop the test, so a failed conversion still returns the path and the
    // later checks then fail on the missing or empty file.
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return out;
  }

  std::string pageText(const std::filesystem::path& file, int page) {
    // The same number goes to both -f and -l, so only that one page is extracted; "-" sends the
    // text to standard output.
    const auto text = run(fmt::format("pdftotext -f {0} -l {0} {1} -", page, quoted(file)));
    EXPECT_EQ(text.exitCode, 0) << text.output;
    return text.output;
  }
};

// The parameter is the maker name passed to madeBy.
class PdfFormMaker : public PdfForm, public ::testing::WithParamInterface<std::string> {};

TEST_P(PdfFormMaker, DrawingIsAppendedAsAnUpdateThatOutsideToolsAccept) {
  const auto form = madeBy(GetParam());
  const std::string formBytes = readFile(form);
  const auto output = dir / "filled.pdf";

  TMyPDF pdf;
  pdf.createFromForm(output, form);
  // The form's two pages are counted, and drawing starts on the first page, index 0.
  EXPECT_EQ(pdf.pageCount(), 2);
  EXPECT_EQ(pdf.currentPage(), 0);
  pdf.fontStyle().setStyle("fsBold", "Calibri", 0);
  pdf.textOut(std::string("Upisano ") + std::string(kBosnianLetters), 12, true, 0, 0, 3, 1);
  pdf.drawRect("crna", "nema", 1, false, 0, 60, 700, 300, 40);
  // The added page copies the current page (page index 0) as it was read; the third page's text
  // below confirms this.
  pdf.addPage(true);
  // Page indexes start at 0, so index 2 is the copy just added and appears as page 3 in the
  // output.
  pdf.selectPage(2);
  pdf.textOut("Kopija prve strane", 12, true, 0, 0, 3, 1);
  pdf.saveToFile();

  const std::string written = readFile(output);
  ASSERT_GT(written.size(), formBytes.size());
  // An incremental update only appends, so the written file must start with every byte of the form
  // unchanged.
  EXPECT_EQ(written.compare(0, formBytes.size(), formBytes), 0) << "the form's bytes stay as they were";

  const std::size_t formStartxref = formBytes.rfind("startxref");
  // The update's trailer must chain back through /Prev to the form's own last cross-reference
  // offset.
  const long long prev = pdftest::integerAfter(formBytes, formStartxref, "startxref");
  // Finds the last "trailer" keyword followed by a carriage return, which is taken as the trailer
  // the update wrote.
  const std::size_t trailer = written.rfind("trailer\r");
  EXPECT_EQ(pdftest::integerAfter(written, trailer, "/Prev"), prev);
  // One stream for the drawn form page, the copy and its stream, the "q" before the form's content,
  // and the twenty fonts.
  const long long formSize = pdftest::integerAfter(formBytes, formBytes.rfind("/Size"), "/Size");
  // The added objects in the comment above come to 1 + 2 + 1 + 20 = 24.
  EXPECT_EQ(pdftest::integerAfter(written, trailer, "/Size"), formSize + 24);
  // Each cross-reference entry of the output must point at the start of its object.
  EXPECT_TRUE(pdftest::misplacedXrefEntries(written).empty());

  const auto check = run("qpdf --check " + quoted(output));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(run("qpdf --show-npages " + quoted(output)).output, "3\n");

  const std::string first = pageText(output, 1);
  EXPECT_NE(first.find("brazac prva"), std::string::npos) << first;
  EXPECT_NE(first.find(std::string("Upisano ") + std::string(kBosnianLetters)), std::string::npos) << first;
  const std::string second = pageText(output, 2);
  EXPECT_NE(second.find("brazac druga"), std::string::npos) << second;
  EXPECT_EQ(second.find("Upisano"), std::string::npos) << second;
  const std::string copy = pageText(output, 3);
  EXPECT_NE(copy.find("brazac prva"), std::string::npos) << copy;
  EXPECT_NE(copy.find("Kopija prve strane"), std::string::npos) << copy;
  EXPECT_EQ(copy.find("Upisano"), std::string::npos) << "the copy starts from the form's page as read";
}

// The same test runs over three variants of one form: the original, the qpdf rewrite and the
// pdftocairo rewrite.
INSTANTIATE_TEST_SUITE_P(Makers, PdfFormMaker, ::testing::Values("hand", "qpdf", "pdftocairo"));

TEST_F(PdfForm, PagesNotDrawnOnStayAsTheFormHasThem) {
  const auto output = dir / "untouched.pdf";
  TMyPDF pdf;
  pdf.createFromForm(output, dir / "hand.pdf");
  // Index 1 is the form's second page, so only that page is drawn on.
  pdf.selectPage(1);
  pdf.textOut("samo druga", 10, true, 0, 0, 2, 1);
  pdf.saveToFile();
  const std::string appended = readFile(output).substr(readFile(dir / "hand.pdf").size());
  // Only objects that changed are appended: the first page (object 3) must not be written again,
  // while object 5 must be.
  EXPECT_EQ(pdftest::objectStart(appended, 3), std::string::npos) << "page 1 is not written again";
  EXPECT_NE(pdftest::objectStart(appended, 5), std::string::npos);
  EXPECT_EQ(run("qpdf --check " + quoted(output)).exitCode, 0);
}

TEST_F(PdfForm, NewPagesCountInEveryAncestorAndInheritWhatTheirNodeGives) {
  const auto form = dir / "nested.pdf";
  const std::string content = "BT /F1 18 Tf 72 700 Td (Obrazac duboko) Tj ET\n";
  // The page (object 4) has no resources or media box of its own. It gets /F1 from its parent node
  // 3 and /MediaBox from the root node 2.
  pdftest::writeFile(form, pdftest::classicPdf({
                               "<< /Type /Catalog /Pages 2 0 R >>",
                               "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
                               "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 "
                               "/Resources << /Font << /F1 6 0 R >> >> >>",
                               "<< /Type /Page /Parent 3 0 R /Contents 5 0 R >>",
                               fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content),
                               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                           }));
  const auto output = dir / "nested-out.pdf";
  TMyPDF pdf;
  pdf.createFromForm(output, form);
  // This call adds a blank page at index 1, and the next call adds a copy of the current page at
  // index 2.
  pdf.addPage(false);
  pdf.addPage(true);
  pdf.selectPage(1);
  pdf.textOut("Nova strana", 12, true, 0, 0, 2, 1);
  pdf.saveToFile();

  const std::string appended = readFile(output).substr(readFile(form).size());
  // Both the inner and the root Pages node go from /Count 1 to 3, so each must be rewritten in the
  // update.
  for (int node : {2, 3}) {
    const std::size_t at = pdftest::objectStart(appended, node);
    ASSERT_NE(at, std::string::npos) << node;
    EXPECT_EQ(pdftest::integerAfter(appended, at, "/Count"), 3) << node;
  }
  EXPECT_EQ(run("qpdf --check " + quoted(output)).exitCode, 0) << run("qpdf --check " + quoted(output)).output;
  EXPECT_EQ(run("qpdf --show-npages " + quoted(output)).output, "3\n");
  EXPECT_NE(pageText(output, 2).find("Nova strana"), std::string::npos);
  // The copy's text comes out only if its /F1 still resolves through the resources it inherits.
  EXPECT_NE(pageText(output, 3).find("Obrazac duboko"), std::string::npos);
}

TEST_F(PdfForm, AMissingFormIsReportedAndLeavesNoDocument) {
  TMyPDF pdf;
  try {
    // The form path does not exist in the fresh test folder.
    pdf.createFromForm(dir / "out.pdf", dir / "nowhere.pdf");
    FAIL() << "no error";
  } catch (const PdfError& error) {
    EXPECT_STREQ(error.what(), "Fajl koji ste odabrali kao PDF-obrazac je nepostojeći!");
  }
  // A failed open must leave the object with no pages.
  EXPECT_EQ(pdf.pageCount(), 0);
}

// Replaces `from` by `to` of the same length, so every offset stays where it was.
std::string patched(std::string bytes, std::string_view from, std::string_view to) {
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(from.size(), to.size());
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

TEST_F(PdfForm, DamagedOrUnsupportedFormsFailWithAClearMessage) {
  const std::string hand = readFile(dir / "hand.pdf");
  const std::string damaged = "PDF-obrazac je oštećen (";
  const std::string unsupported = "PDF-obrazac nije podržan (";
  struct Case {
    std::string name;
    std::function<std::string()> bytes;
    std::string message;
  };
  const auto byQpdf = [this](const std::string& options) {
    const auto out = dir / "converted.pdf";
    const auto made = run("qpdf " + options + " " + quoted(dir / "hand.pdf") + " " + quoted(out));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return readFile(out);
  };
  // This is the cross-reference entry holding byte offset 9, which the expected message ties to
  // object 1.
  const std::size_t catalogEntry = hand.find("0000000009 00000 n");
  const Case cases[] = {
      {"not a pdf", [] { return std::string("Ovo nije PDF."); }, damaged + "nema oznake startxref)!"},
      {"cut in half", [&] { return hand.substr(0, hand.size() / 2); }, damaged + "nema oznake startxref)!"},
      {"startxref past the end",
       [&] {
         // "startxref" is 9 characters, so +10 keeps the keyword and the byte after it, and then
         // an offset far beyond the file is appended.
         std::string bytes = hand.substr(0, hand.rfind("startxref") + 10);
         return bytes + "99999999\n%%EOF\n";
       },
       damaged + "pomak tabele referenci je izvan fajla)!"},
      {"object offset past the end",
       [&] { return patched(hand, hand.substr(catalogEntry, 10), "0099999999"); },
       damaged + "objekat 1 je izvan fajla)!"},
      {"wrong stream length", [&] { return patched(hand, "/Length 4", "/Length 9"); },
       damaged + "neispravna dužina toka objekta 4)!"},
      {"broken catalog", [&] { return patched(hand, "/Type /Catalog", "/Type )Catalog"); },
       damaged + "neočekivan znak u objektu)!"},
      {"compressed cross-reference", [&] { return byQpdf("--object-streams=generate"); },
       unsupported + "komprimovana tabela referenci)!"},
      {"encrypted", [&] { return byQpdf("--object-streams=disable --encrypt u o 128 --use-aes=y --"); },
       unsupported + "šifrovan dokument)!"},
  };
  for (const auto& c : cases) {
    const auto form = dir / "bad.pdf";
    // Every case overwrites the same form file, so each case reads only its own bytes.
    pdftest::writeFile(form, c.bytes());
    TMyPDF pdf;
    try {
      pdf.createFromForm(dir / "out.pdf", form);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const PdfError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
    EXPECT_EQ(pdf.pageCount(), 0) << c.name;
    // The output path is shared by all cases, so a file left by any earlier case would also fail
    // the later ones.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf")) << c.name;
  }
}

// A form whose content mirrors and shifts the coordinates and never restores them.
TEST_F(PdfForm, FormGraphicsStateDoesNotReachTheDrawing) {
  const auto form = dir / "mirrored.pdf";
  // The cm operator flips x about 612 and moves y down by 100. Because no q/Q pair surrounds it,
  // the change would carry into anything appended after this content.
  const std::string content = "-1 0 0 1 612 -100 cm BT /F1 18 Tf 72 600 Td (Obrazac) Tj ET\n";
  pdftest::writeFile(form, pdftest::classicPdf({
                               "<< /Type /Catalog /Pages 2 0 R >>",
                               "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] "
                               "/Resources << /Font << /F1 5 0 R >> >> >>",
                               "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                               fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content),
                               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                           }));
  const auto output = dir / "mirrored-out.pdf";
  TMyPDF pdf;
  pdf.createFromForm(output, form);
  pdf.fontStyle().setStyle("", "Calibri", 0);
  pdf.textOut("Upisano", 12, true, 0, 0, 3, 1);
  pdf.addPage(true);
  pdf.selectPage(1);
  pdf.textOut("Kopija", 12, true, 0, 0, 3, 1);
  pdf.saveToFile();
  EXPECT_EQ(run("qpdf --check " + quoted(output)).exitCode, 0) << run("qpdf --check " + quoted(output)).output;

  const std::string boxes = run("pdftotext -bbox " + quoted(output) + " -").output;
  for (const char* word : {"Upisano", "Kopija"}) {
    // The word is matched between the closing ">" of its tag and the "<" of its end tag, so parts
    // of other words do not match.
    const std::size_t at = boxes.find(std::string(">") + word + "<");
    ASSERT_NE(at, std::string::npos) << boxes;
    // Searching back from the word finds the start of its own <word tag, where its coordinates
    // are.
    const std::size_t tag = boxes.rfind("<word", at);
    // The offset 6 skips the six characters of xMin=", and stod then reads the number up to the
    // closing quote.
    const long long xMin = std::lround(std::stod(boxes.substr(boxes.find("xMin=\"", tag) + 6)));
    const long long yMin = std::lround(std::stod(boxes.substr(boxes.find("yMin=\"", tag) + 6)));
    // Both the drawn word and the copy's word must sit where the drawing put them, unaffected by
    // the form's transformation.
    EXPECT_NEAR(xMin, 72, 2) << word << " is not mirrored";
    EXPECT_NEAR(yMin, 206, 12) << word << " is not shifted";
  }
}

}  // namespace
}  // namespace tarvo
