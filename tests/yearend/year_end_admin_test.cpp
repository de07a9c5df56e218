// The year-end package made by the built tarvo-admin on a company year with known books: the workbook
// recalculated by LibreOffice, saved as the input workbook, and the PB-800-A filing written from it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/catalogue/server_setup.h"
#include "data/company_year/tdatamodule1.h"
#include "test_catalogue.h"
#include "util/amounts.h"
#include "util/files.h"
#include "util/paths.h"
#include "workbook_files.h"
#include "year_end_books.h"

namespace tarvo {
namespace {

using workbook::testing::shellQuoted;
using Sheet = std::vector<std::vector<std::string>>;

// The year determines the workbook names (ZO_PRED_2024) and the filing period checked below.
constexpr int kYear = 2024;

std::pair<int, std::string> runCommand(const std::string& command) {
  std::string output;
  // 2>&1 merges stderr into the captured output, so failure messages show up in assertions.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int status = pclose(pipe);
  // A process that did not exit normally, for example one killed by a signal, is reported as −1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// command -v succeeds only if soffice is found on the PATH.
bool sofficeInstalled() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// One line of LibreOffice's CSV: comma separated, text in double quotes with doubled quotes inside.
std::vector<std::string> csvFields(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty field. For a,"b,""c""" the
  // result is a and b,"c".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

Sheet readCsv(const std::filesystem::path& file) {
  std::ifstream in(file);
  Sheet rows;
  for (std::string line; std::getline(in, line);) rows.push_back(csvFields(line));
  return rows;
}

// The value in `column` (0 = A) of the row whose first cell is `label`.
double valueBeside(const Sheet& sheet, const std::string& label, std::size_t column) {
  // The first row whose column A equals the label wins. std::stod throws if that cell is not a
  // number.
  for (const auto& row : sheet)
    if (!row.empty() && row[0] == label && row.size() > column) return std::stod(row[column]);
  ADD_FAILURE() << "no row \"" << label << "\"";
  // The failure is recorded, and −1 is returned so the test can go on checking the other labels.
  return -1;
}

// LibreOffice without a display, on a profile of the test's own, converting `file` into `outdir`.
int convertWithLibreOffice(const std::filesystem::path& profile, const std::filesystem::path& file,
                           const std::string& filter, const std::filesystem::path& outdir) {
  // timeout ends soffice after 240 seconds, which gives a non-zero status instead of hanging the
  // test.
  const std::string command = "timeout 240 soffice -env:UserInstallation=file://" + profile.string() +
                              " --headless --norestore --convert-to " + shellQuoted(filter) + " --outdir " +
                              shellQuoted(outdir.string()) + " " + shellQuoted(file.string());
  const auto [status, output] = runCommand(command);
  EXPECT_EQ(status, 0) << output;
  return status;
}

// With this filter, conversion writes one CSV per sheet, named <workbook>-<sheet>.csv, as the
// loops below expect.
const char* const kAllSheetsAsCsv = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";

// Error values as LibreOffice shows them, in any cell of the sheet.
void expectNoErrors(const Sheet& sheet, const std::string& name) {
  for (const auto& row : sheet)
    for (const auto& cell : row)
      for (const char* error : {"Err:", "#VALUE!", "#REF!", "#NAME?", "#DIV/0!", "#N/A"})
        EXPECT_EQ(cell.find(error), std::string::npos) << name << ": " << cell;
}

std::string element(const std::string& xml, const std::string& name) {
  const auto start = xml.find("<" + name + ">");
  if (start == std::string::npos) return "<none>";
  const auto from = start + name.size() + 2;
  return xml.substr(from, xml.find("</" + name + ">") - from);
}

// Each test works on a new company year: it is registered in the catalogue, its databases are
// resolved, and the data module connects to them. The known books are then posted, and the company
// parameters that appear in the filing header are set. folder is where tarvo-admin writes the
// year-end files; scratch holds conversions and the filing.
class YearEndAdmin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.connected);
    // Each step uses the one before: registration, then the company's databases, then the data
    // module's copy of them, then its connection.
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, fid, "Završni d.o.o.", kYear).ok());
    firma = TFirma(fid, "Završni d.o.o.", kYear);
    catalogue.dm.GetBazeFirme(firma);
    data.setServer(catalogue.dm.connectionParams());
    data.copyFrom(firma);
    ASSERT_TRUE(data.srediKonekciju());
    test::postKnownBooks(data.MyConnection2());
    // opcina "1" comes out as SifraOpstine "001" in the filing.
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"imeFirme", "Završni d.o.o."}, {"JIB_JMB", "4200123450008"}, {"ulica", "Titova 7"},
             {"ostatakAdrese", "Sarajevo"}, {"opcina", "1"}})
      ASSERT_TRUE(data.setParam(key, value));
    folder = familyFolder() / "zavrsni" / ("f" + std::to_string(fid));
    scratch = std::filesystem::temp_directory_path() / test::uniqueName("zo");
    std::filesystem::create_directories(scratch);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(scratch);
  }

  std::pair<int, std::string> yearEnd(const std::string& options) {
    // Runs the built tarvo-admin against the test server's port and catalogue, for this company
    // and year.
    return runCommand(std::string(TARVO_ADMIN) + " yearend --company " + std::to_string(fid) + " --year " +
                      std::to_string(kYear) + " --port " + std::to_string(test::serverParams().port) + " --ex " +
                      catalogue.names.ex + " " + options);
  }

  int soffice(const std::filesystem::path& file, const std::string& filter, const std::filesystem::path& outdir) {
    return convertWithLibreOffice(scratch / "profile", file, filter, outdir);
  }

  // Our own figures: the balance of every position of one kind, as the statements present it.
  double storedTotal(const std::string& kind) {
    // AKTIVA and RASHOD count debit minus credit; other kinds count credit minus debit. coalesce
    // gives 0 when a kind has no rows.
    const std::string sign = kind == "AKTIVA" || kind == "RASHOD" ? "saldod-saldop" : "saldop-saldod";
    return data.MyConnection2()
        .scalar("select coalesce(sum(" + sign + "),0) from finsinpodaci p join finsinteza f on f.id=p.sinteza_id "
                "where f.kor_god=0 and f.izvj_svojstvo='" + kind + "'")
        .asDouble();
  }

  test::TestCatalogue catalogue;
  const int fid = test::uniqueCompanyId();
  TFirma firma;
  ScriptedPrompt prompt;
  // prompt is declared before data, so it is constructed before data takes it.
  TDataModule1 data{prompt};
  std::filesystem::path folder;
  std::filesystem::path scratch;
};

TEST_F(YearEndAdmin, WorkbookRecalculatedByLibreOfficeAndTheFilingFromIt) {
  const auto [generated, generatedOutput] = yearEnd("--generate --workbook");
  ASSERT_EQ(generated, 0) << generatedOutput;
  const auto output = folder / "ZO_PRED_2024.xlsm";
  ASSERT_TRUE(std::filesystem::exists(output)) << generatedOutput;
  // The skip comes after generation has been asserted, so the workbook is still checked without
  // LibreOffice.
  if (!sofficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the recalculation is not checked";

  // Saved as the accountant saves it: the input workbook, with the recalculated values cached.
  ASSERT_EQ(soffice(output, "xlsx:Calc MS Excel 2007 XML", folder), 0);
  const auto input = folder / "ZO_PRED_2024.xlsx";
  ASSERT_TRUE(std::filesystem::exists(input));
  // Every sheet as raw values, one file each.
  ASSERT_EQ(soffice(input, kAllSheetsAsCsv, scratch), 0);
  std::map<std::string, Sheet> sheets;
  for (const char* name : {"UnosPod", "PretGod", "KELMA", "B.Stanja", "B.Uspjeha", "PorBil"}) {
    const auto csv = scratch / ("ZO_PRED_2024-" + std::string(name) + ".csv");
    ASSERT_TRUE(std::filesystem::exists(csv)) << name;
    sheets[name] = readCsv(csv);
    expectNoErrors(sheets[name], name);
  }

  const double assets = storedTotal("AKTIVA");
  const double sources = storedTotal("PASIVA");
  // 53500 is the same total the synthesis test gets from the same books.
  EXPECT_TRUE(sameAmount(assets, 53500)) << assets;
  EXPECT_TRUE(sameAmount(assets, sources));
  const Sheet& balance = sheets["B.Stanja"];
  // Column 2 is C, where these sheets put the amount beside each label.
  EXPECT_TRUE(sameAmount(valueBeside(balance, "UKUPNA AKTIVA", 2), assets));
  EXPECT_TRUE(sameAmount(valueBeside(balance, "UKUPNA PASIVA", 2), sources));
  EXPECT_TRUE(isZeroAmount(valueBeside(balance, "Razlika aktive i pasive (mora biti 0)", 2)));
  const Sheet& income = sheets["B.Uspjeha"];
  EXPECT_TRUE(sameAmount(valueBeside(income, "UKUPNI PRIHODI", 2), storedTotal("PRIHOD")));
  EXPECT_TRUE(sameAmount(valueBeside(income, "UKUPNI RASHODI", 2), storedTotal("RASHOD")));
  // Profit 2800 is revenue 10300 minus expenses 7500.
  EXPECT_TRUE(sameAmount(valueBeside(income, "DOBIT PERIODA", 2), 2800));

  const auto filing = scratch / "pb800a.xml";
  // Dates given as dd.mm.yy must come out in year-month-day form, and izmjena must come out as
  // Izmjena.
  const auto [filed, filedOutput] = yearEnd("--pb800 " + shellQuoted(filing.string()) +
                                            " --filed 15.03.25 --received 16.03.25 --operation izmjena");
  ASSERT_EQ(filed, 0) << filedOutput;
  // The filing must validate against the schema in the source tree, not just contain the expected
  // elements.
  const auto [valid, validOutput] = runCommand("xmllint --noout --schema " +
                                               shellQuoted(std::string(SOURCE_DIR) + "/ObrazacPorezniBilans.xsd") +
                                               " " + shellQuoted(filing.string()));
  EXPECT_EQ(valid, 0) << validOutput;
  const std::string xml = readFileToString(filing);
  // The tax of 280.00 is a tenth of the 2800 base.
  const std::pair<const char*, const char*> expected[] = {
      {"JIBPoslodavca", "4200123450008"},
      {"Naziv", "Završni d.o.o."},
      {"Adresa", "Titova 7"},
      {"Grad", "Sarajevo"},
      {"SifraOpstine", "001"},
      {"DatumPodnosenja", "2025-03-15"},
      {"DatumPrijema", "2025-03-16"},
      {"PeriodOd", "2024-01-01"},
      {"A1_UkupniPrihodiPrivrednihDrustava", "10300"},
      {"B1_UkupniRashodiPrivrednihDrustava", "7500"},
      {"C1_UkupnaDobitTekucegPerioda", "2800"},
      {"IX_66_UkupnaNetoPoreznaOsnovica", "2800"},
      {"IX_67_UkupniObracunatiPorez", "280.00"},
      {"X_74_UkupniIznosPorezaZaUplatu", "280.00"},
      {"Operacija", "Izmjena"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(element(xml, name), value) << name;
  // Only the code is passed as a parameter, so the municipality's name must be looked up.
  EXPECT_NE(element(xml, "NazivOpstine"), "") << "the name of municipality 001";
}

TEST_F(YearEndAdmin, FilingWithoutTheInputWorkbookFails) {
  const auto filing = scratch / "pb800a.xml";
  // No --generate run precedes this, so no input workbook exists.
  const auto [status, output] = yearEnd("--pb800 " + shellQuoted(filing.string()) +
                                        " --filed 15.03.25 --received 16.03.25 --operation prijava");
  // The command must exit with 1, name the missing ZO_PRED_2024.xlsx, and write no filing.
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("ZO_PRED_2024.xlsx"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(filing));
}

// The association's template as shipped: its heading follows the year cell the new year's preparation writes.
TEST(YearEndTemplates, AssociationTemplateRecalculatesWithoutErrors) {
  if (!sofficeInstalled()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: the recalculation is not checked";
  const auto scratch = std::filesystem::temp_directory_path() / test::uniqueName("zo");
  std::filesystem::create_directories(scratch);
  // Converts the shipped template as it is; no database or tarvo-admin run is involved.
  ASSERT_EQ(convertWithLibreOffice(scratch / "profile", findShippedFile("zavrsni/default/ZO_UDR_2024.xlsm"),
                                   kAllSheetsAsCsv, scratch),
            0);
  for (const char* name : {"UnosPod", "PretGod", "KELMA", "B.Stanja", "B.Uspjeha", "PorBil"})
    expectNoErrors(readCsv(scratch / ("ZO_UDR_2024-" + std::string(name) + ".csv")), name);
  const Sheet unos = readCsv(scratch / "ZO_UDR_2024-UnosPod.csv");
  ASSERT_GE(unos.size(), 6u);
  // Row index 5 is the sixth row, whose heading must show the template's year.
  EXPECT_EQ(unos[5].at(0), "Godišnji obračun za period 01.01. - 31.12.2024. godine");
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace tarvo
