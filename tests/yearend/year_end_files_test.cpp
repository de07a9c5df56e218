// The year-end workbook fill, the zo.xml export and the PB-800-A filing, on the shipped templates.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "util/files.h"
#include "workbook_files.h"
#include "yearend/pb800a.h"
#include "yearend/workbook/workbook.h"
#include "yearend/xml_text.h"
#include "yearend/year_end_workbook.h"
#include "yearend/zo_xml.h"

namespace tarvo {
namespace {

using workbook::testing::runTool;
using workbook::testing::shellQuoted;

class YearEndFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so concurrent runs and separate
    // tests never share files; leftovers from an earlier run with the same name are removed before
    // the f41 subfolder is created.
    folder_ = std::filesystem::temp_directory_path() /
              ("tarvo-yearend-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "f41");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The lambda captures this and reads values on every call, so edits to values after parameters()
  // is called still show through. An absent key gives an empty string, and the fixture must
  // outlive the callable.
  CompanyParameter parameters() const {
    return [this](std::string_view key) {
      const auto found = values.find(std::string(key));
      return found == values.end() ? std::string() : found->second;
    };
  }

  // These values carry an ampersand, quotes, non-ASCII letters and a comma decimal, so the tests
  // can check escaping and number parsing.
  std::map<std::string, std::string> values = {
      {"imeFirme", "A&B \"Čelik\" d.o.o."}, {"JIB_JMB", "420123456789"}, {"firma_procenatVV", "51,5"},
      {"opcina", "077"}, {"racunBanka1", "1234567890123456789"}, {"vrstaDjelatnosti_staraSifra", "74.12"},
      {"firma_direktor", "Ana Anić"}, {"ulica", "Titova 1"}, {"emailFirme", "ured@firma.ba"}};
  std::filesystem::path folder_;
};

// Flattens a cell list into a map from cell name to text. Numbers get a "#" prefix plus
// std::to_string (six decimals, e.g. 0.515 gives "#0.515000"), so the expectations build the same
// string. A later entry for the same cell overwrites an earlier one.
std::map<std::string, std::string> textsOf(const CellList& list) {
  std::map<std::string, std::string> texts;
  for (const auto& item : list) {
    const Value& value = item.vrijednost();
    texts[item.celija()] = value.isText() ? value.text() : "#" + std::to_string(value.toNumber());
  }
  return texts;
}

// The expectations pin the layout by year and type: the 12-digit JIB fills AB8 through AM8 one
// digit per cell, and "74.12" loses its dot across AB10..AE10.
TEST_F(YearEndFiles, CompanyCellsFollowTheYearAndType) {
  const auto pred2020 = yearEndLists(parameters(), "PRED", 2020, {});
  const auto unos = textsOf(pred2020.unosPod);
  const auto kelma = textsOf(pred2020.kelma);
  EXPECT_EQ(kelma.at("D4") + kelma.at("E4") + kelma.at("F4"), "077");
  EXPECT_EQ(kelma.at("B2"), "Ana Anić");
  EXPECT_FALSE(unos.count("AB12"));
  EXPECT_EQ(unos.at("AB8"), "4");
  EXPECT_EQ(unos.at("AM8"), "9");
  EXPECT_EQ(unos.at("AN8"), "");  // a value shorter than its cells leaves the rest alone
  EXPECT_EQ(unos.at("AQ14"), "6");
  EXPECT_FALSE(unos.count("AR14"));
  EXPECT_EQ(unos.at("AB10") + unos.at("AC10") + unos.at("AD10") + unos.at("AE10"), "7412");
  EXPECT_EQ(unos.at("AF10"), "");
  EXPECT_EQ(unos.at("F13"), "#" + std::to_string(0.515));
  // The 2020 email cell is padded with one space on each side, and the 2012 layout has no email
  // cell at all.
  EXPECT_EQ(unos.at("F19"), " ured@firma.ba ");

  const auto udr2020 = textsOf(yearEndLists(parameters(), "UDR", 2020, {}).unosPod);
  EXPECT_EQ(udr2020.at("AB12") + udr2020.at("AC12") + udr2020.at("AD12"), "077");

  // The 2016 layout starts the JIB at AE8 instead of AB8.
  const auto pred2016 = textsOf(yearEndLists(parameters(), "PRED", 2016, {}).unosPod);
  EXPECT_EQ(pred2016.at("AE8"), "4");
  EXPECT_FALSE(pred2016.count("AB8"));

  const auto pred2012 = textsOf(yearEndLists(parameters(), "PRED", 2012, {}).unosPod);
  EXPECT_EQ(pred2012.at("F13"), "#" + std::to_string(51.5));
  EXPECT_FALSE(pred2012.count("F19"));
  values["firma_procenatVV"] = "pola";
  EXPECT_EQ(textsOf(yearEndLists(parameters(), "PRED", 2012, {}).unosPod).at("F13"), "#" + std::to_string(100.0));
  EXPECT_EQ(textsOf(yearEndLists(parameters(), "PRED", 2020, {}).unosPod).at("F13"), "#" + std::to_string(1.0));

  // A row tagged "->PretGod" with its cell in slot 2 lands in the pretGod list from 2014 on, and
  // not for 2013.
  SynthesisResultRow previous;
  previous.izvjSvojstvo = "->PretGod";
  previous.cells[2] = "D30";
  previous.figures.saldod = 5;
  EXPECT_TRUE(yearEndLists(parameters(), "PRED", 2013, {previous}).pretGod.empty());
  EXPECT_EQ(yearEndLists(parameters(), "PRED", 2014, {previous}).pretGod.size(), 1u);
}

TEST_F(YearEndFiles, FillWritesTheFiguresIntoACopyOfTheTemplate) {
  SynthesisResultRow fixedAssets;
  fixedAssets.cells = {"", "", "D32", "E32", "", "", "F32", "G32", "", ""};
  // Position 003 from the known books: balance 50000 - 11500 = 38500 goes to D32 with E32 = 0, and
  // the opening 50000 - 10000 = 40000 goes to F32.
  fixedAssets.figures = figuresFromSums(3, 50000, 11500, 50000, 10000);
  SynthesisResultRow previous = fixedAssets;
  previous.izvjSvojstvo = "->PretGod";
  // The previous-year figure 1234.5678 is expected in PretGod!D32 rounded to 1234.57.
  previous.figures = figuresFromSums(30, 1234.5678, 0, 0, 0);
  YearEndWorkbookRequest request;
  request.orgTip = "SDT";  // sole traders file the association's forms
  request.year = 2024;
  request.parameter = parameters();
  request.rows = {fixedAssets, previous};
  int last = 0;
  // The callback checks that done never exceeds total, and the test later requires more than one
  // step reported.
  request.progress = [&](int done, int total) {
    EXPECT_LE(done, total);
    last = done;
  };
  request.output = folder_ / "f41" / "ZO_UDR_2024.xlsm";
  const YearEndWorkbookOutcome outcome = fillYearEndWorkbook(request);
  ASSERT_TRUE(outcome.written) << (outcome.messages.empty() ? "" : outcome.messages[0]);
  EXPECT_GT(last, 1);
  const std::string output = request.output.string();
  // The prefixes in the expectations mark the expected kind: number, string, empty, formula or
  // number format. For UDR the municipality sits in AB12..AD12 and KELMA!D4 stays empty.
  EXPECT_EQ(runTool({"check", output, "UnosPod!D32=n:38500", "UnosPod!E32=n:0", "UnosPod!F32=n:40000",
                     "PretGod!D32=n:1234.57", "UnosPod!F8=s:A&B \"Čelik\" d.o.o.", "UnosPod!AB8=s:4",
                     "UnosPod!AN8=e:", "UnosPod!F13=n:0.515", "UnosPod!AB12=s:0", "UnosPod!AD12=s:7",
                     "KELMA!B2=s:Ana Anić", "KELMA!D4=e:", "B.Stanja!C5=f:UnosPod!D30-UnosPod!E30",
                     "UnosPod!D32=fmt:#,##0.00"}),
            0);
  // The template is copied into a "default" folder beside f41. Styles, two sheets and app.xml must
  // match it exactly, so only cell data changes.
  const auto templatePath = folder_ / "default" / "ZO_UDR_2024.xlsm";
  EXPECT_EQ(runTool({"same-parts", templatePath.string(), output, "xl/styles.xml", "xl/worksheets/sheet4.xml",
                     "xl/worksheets/sheet6.xml", "docProps/app.xml"}),
            0);
  EXPECT_EQ(runTool({"fullcalc-only", output}), 0);
}

// Row 20 holds the last day of February of the following year: 28.02.2026 for 2025, 28.02.2027 for
// 2026, and 29.02.2024 for the leap-year case 2023.
TEST_F(YearEndFiles, NewYearsTemplateComesFromThePreviousYears) {
  YearEndWorkbookRequest request;
  request.output = folder_ / "f41" / "ZO_UDR_2026.xlsm";
  request.orgTip = "UDR";
  request.year = 2026;
  request.parameter = parameters();
  ASSERT_TRUE(fillYearEndWorkbook(request).written);
  // 2025 from the shipped 2024, then 2026 from 2025: February 2027 has 28 days.
  EXPECT_EQ(runTool({"check", (folder_ / "default" / "ZO_UDR_2025.xlsm").string(), "UnosPod!Q6=s:2025",
                     "UnosPod!J6=s:2025", "UnosPod!AC20=s:8", "UnosPod!AH20=s:2", "UnosPod!AI20=s:6"}),
            0);
  EXPECT_EQ(runTool({"check", request.output.string(), "UnosPod!Q6=s:2026", "UnosPod!AI20=s:7"}), 0);

  // prilagodiDefaultObrazac rewrites the copy in place for the given type and year.
  const auto leapYear = folder_ / "ZO_UDR_2023.xlsm";
  std::filesystem::copy_file(folder_ / "default" / "ZO_UDR_2025.xlsm", leapYear);
  prilagodiDefaultObrazac(leapYear, "UDR", 2023);
  EXPECT_EQ(runTool({"check", leapYear.string(), "UnosPod!AC20=s:9", "UnosPod!AI20=s:4"}), 0);

  // For PRED from 2020 on the adjustment leaves the file byte-identical.
  const auto pred = folder_ / "ZO_PRED_2021.xlsm";
  std::filesystem::copy_file(folder_ / "default" / "ZO_UDR_2025.xlsm", pred);
  const std::string before = readFileToString(pred);
  prilagodiDefaultObrazac(pred, "PRED", 2021);
  EXPECT_EQ(readFileToString(pred), before);  // nothing to write from 2020 on
}

// With no template for 2012 the outcome is not written and carries the copy-failure message, and
// the existing output keeps its content.
TEST_F(YearEndFiles, OldOutputStaysWhenNoTemplateOrTheFileIsOpen) {
  YearEndWorkbookRequest request;
  request.output = folder_ / "f41" / "ZO_UDR_2012.xlsm";
  request.orgTip = "UDR";
  request.year = 2012;
  request.parameter = parameters();
  std::ofstream(request.output) << "stari";
  YearEndWorkbookOutcome outcome = fillYearEndWorkbook(request);
  EXPECT_FALSE(outcome.written);
  ASSERT_FALSE(outcome.messages.empty());
  EXPECT_NE(outcome.messages[0].find("NEUSPJEŠNO KOPIRANJE OBRASCA"), std::string::npos);
  EXPECT_EQ(readFileToString(request.output), "stari");

  request.year = 2024;
  request.output = folder_ / "f41" / "ZO_UDR_2024.xlsm";
  std::ofstream(request.output) << "otvoren";
  // A ".~lock.<name>#" file next to the output marks it as open, so the fill reports "zauzet" and
  // leaves the file as it was.
  std::ofstream(folder_ / "f41" / ".~lock.ZO_UDR_2024.xlsm#") << "x";
  outcome = fillYearEndWorkbook(request);
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.messages.at(0).find("zauzet"), std::string::npos);
  EXPECT_EQ(readFileToString(request.output), "otvoren");
}

// Runs xmllint through the shell with quoted arguments and discards its output. The result is true
// only on exit status zero, so a missing xmllint also counts as failure.
bool validates(const std::filesystem::path& file, const std::string& schema) {
  return std::system(("xmllint --noout --schema " + shellQuoted(schema) + " " + shellQuoted(file.string()) +
                      " >/dev/null 2>&1").c_str()) == 0;
}

// Ids shorter than four digits are zero-padded (7 gives 0007) while 12345 is kept. SaldoKumDug
// 120.00 is 150 - 30, and a credit of 0.005 rounds to 0.01.
TEST_F(YearEndFiles, ZoXmlIsUtf8InOrderAndValid) {
  SynthesisResultRow a, b;
  a.figures = figuresFromSums(7, 150, 30, 100, 0);
  a.kratkiOpis = "Gotovina <20>";
  b.figures = figuresFromSums(12345, 0, 0.005, 0, 0);
  const std::string text = buildZoXml(parameters(), {a, b});
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u);
  // Every line ends in CRLF: the first LF directly follows the first CR, and the loop checks each
  // LF has a CR before it.
  EXPECT_EQ(text.find("\n", 0), text.find("\r\n") + 1);
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_EQ(text[at - 1], '\r');
  EXPECT_NE(text.find("<imeFirme>A&amp;B \"Čelik\" d.o.o.</imeFirme>"), std::string::npos);
  EXPECT_NE(text.find("<firma_procenatVV>51.5</firma_procenatVV>"), std::string::npos);
  EXPECT_NE(text.find("<Id>0007</Id>"), std::string::npos);
  EXPECT_NE(text.find("<Id>12345</Id>"), std::string::npos);
  EXPECT_NE(text.find("<SaldoKumDug>120.00</SaldoKumDug>"), std::string::npos);
  EXPECT_NE(text.find("<KumPot>0.01</KumPot>"), std::string::npos);
  EXPECT_NE(text.find("xsi:noNamespaceSchemaLocation=\"KELMAtoVELTRANIK_ZavrsniObracun.xsd\""), std::string::npos);
  const auto file = folder_ / "f41" / "zo.xml";
  // writeZoXml writes the text unchanged and throws std::runtime_error when the target folder does
  // not exist.
  writeZoXml(file, text);
  EXPECT_EQ(readFileToString(file), text);
  EXPECT_TRUE(validates(file, std::string(DATA_DIR) + "/zavrsni/KELMAtoVELTRANIK_ZavrsniObracun.xsd"));
  EXPECT_THROW(writeZoXml(folder_ / "nema" / "zo.xml", text), std::runtime_error);
}

// Amounts lose thousands dots and take a dot for the decimal comma, "-" becomes 0 and empty stays
// empty. Only four-digit-year dates become ISO.
TEST(Pb800aTextTest, AmountsAndDates) {
  const std::pair<const char*, const char*> amounts[] = {
      {"1.234,56", "1234.56"}, {"-", "0"}, {"", ""}, {"1234,5", "1234.5"}, {"-12", "-12"}};
  for (const auto& [text, expected] : amounts) EXPECT_EQ(pbAmountText(text), expected) << text;
  EXPECT_EQ(pbDateText("31.12.2020"), "2020-12-31");
  EXPECT_EQ(pbDateText("31.12.20"), "31.12.20");
  EXPECT_EQ(pb800aFileName(41, "420123456789", 2020), "f41_420123456789_2020.xml");
}

class Pb800aTest : public YearEndFiles {
 protected:
  // Copies the shipped PRED 2024 template and fills PorBil. The text amounts test parsing, ae115
  // is the net base, credit goes to AE117 and ae125 to AE125.
  std::filesystem::path inputWorkbook(double ae115, double ae125, double credit) {
    const auto path = folder_ / "ZO_PRED_2024.xlsx";
    std::filesystem::copy_file(std::string(DATA_DIR) + "/zavrsni/default/ZO_PRED_2024.xlsm", path);
    workbook::Workbook book(path);
    book.setText("PorBil", *workbook::parseCellRef("O3"), "Titova 1");
    book.setText("PorBil", *workbook::parseCellRef("O5"), "Sarajevo");
    book.setNumber("PorBil", *workbook::parseCellRef("AE13"), 1234.56);
    book.setText("PorBil", *workbook::parseCellRef("AE14"), "1.000,50");
    book.setText("PorBil", *workbook::parseCellRef("AE15"), "-");
    book.setNumber("PorBil", *workbook::parseCellRef("AE115"), ae115);
    book.setNumber("PorBil", *workbook::parseCellRef("AE117"), credit);
    book.setNumber("PorBil", *workbook::parseCellRef("AE125"), ae125);
    book.setText("PorBil", *workbook::parseCellRef("F134"), "Ana Anić");
    book.setNumber("PorBil", *workbook::parseCellRef("W133"), 44196);  // a date-styled cell: 31.12.2020
    book.setText("PorBil", *workbook::parseCellRef("W138"), "31.12.20");
    book.save();
    return path;
  }
  // The submission date "15.03.25" is expected as 2025-03-15, while the unparseable receipt date
  // "nije datum" comes out as the blank pattern "    -  -  ".
  Pb800aInput input() const {
    return {"420123456789", "A&B d.o.o.", "077", "Centar Sarajevo", "15.03.25", "Izmjena", "nije datum", 2024};
  }
  std::string element(const std::string& xml, const std::string& name) {
    const auto start = xml.find("<" + name + ">");
    if (start == std::string::npos) return "<none>";
    const auto from = start + name.size() + 2;
    return xml.substr(from, xml.find("</" + name + ">") - from);
  }
};

// Tax 1234.57 is 12345.67 × 0.10 rounded; the amount to pay, 834.57, subtracts AE125's 400. The
// date serial 44196 becomes 2020-12-31, and the two-digit text date stays as written.
TEST_F(Pb800aTest, FilingFromTheTaxBalanceSheet) {
  const auto path = inputWorkbook(12345.67, 400, 0);
  const workbook::Workbook book(path);
  const Pb800aDocument document = buildPb800a(book, input());
  const std::string& xml = document.xml;
  EXPECT_EQ(xml.rfind("<PaketniUvozObrazaca xmlns=\"urn:ObrazacPorezniBilans_V1_0.xsd\">\r\n", 0), 0u);
  const std::pair<const char*, const char*> expected[] = {
      {"DatumPodnosenja", "2025-03-15"},
      {"DatumPrijema", "    -  -  "},
      {"Adresa", "Titova 1"},
      {"Grad", "Sarajevo"},
      {"SifraOpstine", "077"},
      {"NazivOpstine", "Centar Sarajevo"},
      {"PeriodOd", "2024-01-01"},
      {"PeriodDo", "2024-12-31"},
      {"A1_UkupniPrihodiPrivrednihDrustava", "1234.56"},
      {"a_PrihodiOdProdajeRobaIliProizvoda", "1000.50"},
      {"b_PrihodiOdProdajeUcinaka", "0"},
      {"IX_66_UkupnaNetoPoreznaOsnovica", "12345.67"},
      {"IX_67_UkupniObracunatiPorez", "1234.57"},
      {"X_70_UkupniOstatakPorezaNaDobitZaPorezniPeriod", "1234.57"},
      {"X_74_UkupniIznosPorezaZaUplatu", "834.57"},
      {"Operacija", "Izmjena"},
      {"TipObrasca", "PB-800-A"},
      {"ImePrezimeOdgovornogLica", "Ana Anić"},
      {"DatumUnosaOdgovornoLice", "2020-12-31"},
      {"DatumUnosaObracunIzvrsio", "31.12.20"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(element(xml, name), value) << name;
  EXPECT_NE(xml.find("<III_16_UkupnePrivremeneRazlikeIzTacke15-RashodiNaImeUskladjivanjaZalihaIzRanijegPeriodaKojiSuBiliPoreznoNepriznatiRashodi>"),
            std::string::npos);
  const auto file = folder_ / "pb.xml";
  writeTextFile(file, xml);
  EXPECT_TRUE(validates(file, std::string(SOURCE_DIR) + "/ObrazacPorezniBilans.xsd"));
}

// Tax 1000.00 on a base of 10000 is exceeded by the credit 1200, so both remaining tax and payment
// floor at 0 instead of going negative.
TEST_F(Pb800aTest, CreditsAboveTheTaxLeaveNothingToPay) {
  const workbook::Workbook book(inputWorkbook(10000, 50, 1200));
  const std::string xml = buildPb800a(book, input()).xml;
  EXPECT_EQ(element(xml, "IX_67_UkupniObracunatiPorez"), "1000.00");
  EXPECT_EQ(element(xml, "X_70_UkupniOstatakPorezaNaDobitZaPorezniPeriod"), "0");
  EXPECT_EQ(element(xml, "X_74_UkupniIznosPorezaZaUplatu"), "0");
}

// The inner block saves and closes the writable workbook before it is reopened read-only. Text in
// numeric cell AE118 must raise Pb800aError naming that cell.
TEST_F(Pb800aTest, NumbersThatAreNotNumbersStopTheFiling) {
  const auto path = inputWorkbook(10000, 0, 0);
  {
    workbook::Workbook book(path);
    book.setText("PorBil", *workbook::parseCellRef("AE118"), "puno");
    book.save();
  }
  const workbook::Workbook book(path);
  try {
    buildPb800a(book, input());
    FAIL();
  } catch (const Pb800aError& error) {
    EXPECT_NE(std::string(error.what()).find("AE118"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarvo
