/*
 * Tests the workbook layer: cell-name parsing, reading every kind of cell from the fixture, the
 * text form used for form fields, and the errors for missing sheets and unreadable files. Written
 * workbooks are checked by the Python tool: as an independent reader, by comparing parts with the
 * fixture, and by a full recalculation. Then the reader itself reads them back. Save behaviour is
 * covered for overwriting the opened file and for failing targets.
 */
#include "yearend/workbook/workbook.h"

#include <unistd.h>

#include <fstream>

#include "workbook_files.h"

namespace tarvo::workbook {
namespace {

using testing::runTool;
using testing::WorkbookFiles;

// The result of parseCellRef is dereferenced unchecked, so this is only given valid names.
CellRef at(const char* name) { return *parseCellRef(name); }

TEST(CellRefTest, NamesAndColumns) {
  // CellRef is {row, zero-based column}. AE is 26 × 1 + 5 = 31 when counting from 1, so its index
  // is 30. Dollar signs and lower case are accepted.
  EXPECT_EQ(parseCellRef("AE13"), (CellRef{13, 30}));
  EXPECT_EQ(parseCellRef("$b$7"), (CellRef{7, 1}));
  EXPECT_EQ(parseCellRef("XFD1048576"), (CellRef{1048576, 16383}));
  // Rejected names: no letters or no digits, row 0 or negative, past XFD or past row 1048576,
  // non-ASCII letters, and trailing letters.
  for (const char* bad : {"", "13", "AE", "A0", "A-1", "XFE1", "A1048577", "Ž1", "A1B"})
    EXPECT_FALSE(parseCellRef(bad)) << bad;
  // These columns sit on the edges where the letter count changes: 25/26 is Z/AA, 701/702 is
  // ZZ/AAA, and 16383 is the last, XFD.
  for (int column : {0, 25, 26, 51, 701, 702, 16383})
    EXPECT_EQ(columnIndex(columnLetters(column)), column);
  EXPECT_EQ(columnLetters(27), "AB");
}

TEST_F(WorkbookFiles, ReadsEveryKindOfCell) {
  const Workbook book(fixture_);
  EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"UnosPod", "B.Uspjeha"}));
  struct Case {
    const char* sheet;
    const char* cell;
    CellKind kind;
    double number;
    const char* text;
  };
  // Dates come back as serial numbers with the Date kind. D3 has a style but no value, and Z99
  // lies beyond the data; both read as Empty.
  const Case cases[] = {
      {"UnosPod", "A1", CellKind::Text, 0, "Naziv firme"},
      {"UnosPod", "B1", CellKind::Text, 0, "Bogati tekst"},
      {"UnosPod", "C1", CellKind::Text, 0, " Šifra čćžšđ "},
      {"UnosPod", "A2", CellKind::Number, 1234.56, ""},
      {"UnosPod", "B2", CellKind::Number, 2469.12, ""},  // the cached value of a formula
      {"UnosPod", "C2", CellKind::Boolean, 1, ""},
      {"UnosPod", "D2", CellKind::Error, 0, "#DIV/0!"},
      {"UnosPod", "E2", CellKind::Text, 0, "Unutra"},
      {"UnosPod", "A3", CellKind::Date, 44196, ""},
      {"UnosPod", "B3", CellKind::Date, 43831, ""},
      {"UnosPod", "C3", CellKind::Text, 0, "ab"},
      {"UnosPod", "D3", CellKind::Empty, 0, ""},  // styled but empty
      {"UnosPod", "Z99", CellKind::Empty, 0, ""},
      {"B.Uspjeha", "A1", CellKind::Number, 7, ""},  // rows and cells without "r"
      {"B.Uspjeha", "B1", CellKind::Number, 8, ""},
      {"B.Uspjeha", "A2", CellKind::Text, 0, "Naziv firme"},
  };
  for (const Case& c : cases) {
    const CellValue value = book.cell(c.sheet, at(c.cell));
    EXPECT_EQ(value.kind, c.kind) << c.cell;
    EXPECT_DOUBLE_EQ(value.number, c.number) << c.cell;
    EXPECT_EQ(value.text, c.text) << c.cell;
  }
  // formatDate writes day.month.year with two-digit day and month.
  EXPECT_EQ(formatDate(*book.cell("UnosPod", at("A3")).date), "31.12.2020");
  EXPECT_EQ(formatDate(*book.cell("UnosPod", at("B3")).date), "01.01.2020");
  // lastRow counts rows with content: 6 on UnosPod and 2 on B.Uspjeha.
  EXPECT_EQ(book.lastRow("UnosPod"), 6);
  EXPECT_EQ(book.lastRow("B.Uspjeha"), 2);
}

TEST_F(WorkbookFiles, CellTextFollowsTheFormsRule) {
  const Workbook book(fixture_);
  // Numbers use a decimal comma and no trailing zeros, dates are formatted, errors give no text
  // (nullopt), empty cells give "", and true gives "1".
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"A2", "1234,56"}, {"E6", "100"},      {"B6", "-0,1"}, {"A3", "31.12.2020"},
      {"D2", std::nullopt}, {"A1", "Naziv firme"}, {"D3", ""},   {"C2", "1"},
  };
  for (const auto& [cell, text] : cases) EXPECT_EQ(cellText(book.cell("UnosPod", at(cell))), text) << cell;
  CellValue sum{CellKind::Number, 0.1 + 0.2, "", std::nullopt};
  // The sum is printed as "0,3", not with its binary tail, so the text is rounded before printing.
  EXPECT_EQ(cellText(sum), "0,3");
}

TEST_F(WorkbookFiles, MissingSheetIsNamed) {
  const Workbook book(fixture_);
  try {
    book.cell("PorBil", at("A1"));
    FAIL();
  } catch (const WorkbookError& error) {
    // The message must contain the missing sheet's name.
    EXPECT_NE(std::string(error.what()).find("PorBil"), std::string::npos);
  }
}

TEST_F(WorkbookFiles, WrittenCellsReadBackInAnIndependentReader) {
  const auto output = folder_ / "out.xlsm";
  {
    Workbook book(fixture_);
    // The cases cover every place a cell can land: inside an existing row, before its first or
    // after its last cell, in a new row between two, and beyond the sheet's dimension.
    book.setNumber("UnosPod", at("A2"), 98765.4321);                 // keeps its style
    book.setNumber("UnosPod", at("B2"), 12.5);                       // replaces a formula
    book.setText("UnosPod", at("D1"), "A&B \"X\" d.o.o. <čćžšđ>");  // after the last cell of a row
    book.setText("UnosPod", at("A6"), "  razmaci ");                 // before the first cell of a row
    book.setNumber("UnosPod", at("C4"), -3);                         // a new row between two
    book.setNumber("UnosPod", at("AE40"), 1e-7);                     // beyond the dimension
    book.setText("B.Uspjeha", at("C1"), "prefiks");                  // prefixed elements, no "r"
    book.setNumber("B.Uspjeha", at("A3"), 0);
    book.save(output);
  }
  // Each argument is Sheet!Cell=kind:value with n, s, fmt or f. B6 and C3 were not written and
  // must keep their number and formula.
  EXPECT_EQ(runTool({"check", output.string(), "UnosPod!A2=n:98765.4321", "UnosPod!A2=fmt:#,##0.00",
                     "UnosPod!B2=n:12.5", "UnosPod!D1=s:A&B \"X\" d.o.o. <čćžšđ>", "UnosPod!A6=s:  razmaci ",
                     "UnosPod!B6=n:-0.1", "UnosPod!C4=n:-3", "UnosPod!AE40=n:1e-7", "UnosPod!A1=s:Naziv firme",
                     "UnosPod!C3=f:\"a\"&\"b\"", "B.Uspjeha!A1=n:7", "B.Uspjeha!B1=n:8", "B.Uspjeha!C1=s:prefiks",
                     "B.Uspjeha!A3=n:0"}),
            0);
  // sharedStrings.xml is among the parts that must not change, so new texts cannot be added to the
  // shared string table.
  EXPECT_EQ(runTool({"same-parts", fixture_.string(), output.string(), "xl/vbaProject.bin",
                     "xl/drawings/drawing1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                     "xl/worksheets/_rels/sheet1.xml.rels", "_rels/.rels"}),
            0);
  EXPECT_EQ(runTool({"fullcalc", output.string()}), 0);

  // Our own reader agrees, and the dimension grew.
  const Workbook again(output);
  EXPECT_EQ(again.cell("UnosPod", at("D1")).text, "A&B \"X\" d.o.o. <čćžšđ>");
  EXPECT_EQ(again.cell("UnosPod", at("A2")).kind, CellKind::Number);
  // Writing AE40 must move the last row from 6 to 40.
  EXPECT_EQ(again.lastRow("UnosPod"), 40);
}

TEST_F(WorkbookFiles, SavingOverTheOpenedFileLeavesNoTemporaryFile) {
  {
    Workbook book(fixture_);
    book.setNumber("UnosPod", at("F8"), 42);
    // save() without a path writes over the file that was opened.
    book.save();
  }
  EXPECT_EQ(Workbook(fixture_).cell("UnosPod", at("F8")).number, 42);
  // Only the fixture remains in the folder, so no temporary file survives the save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(WorkbookFiles, FailedSaveLeavesTheTargetUntouched) {
  Workbook book(fixture_);
  book.setNumber("UnosPod", at("A2"), 1);
  // The parent directory does not exist, so saving must fail with WorkbookError.
  EXPECT_THROW(book.save(folder_ / "missing" / "out.xlsm"), WorkbookError);
  const auto target = folder_ / "readonly";
  std::filesystem::create_directories(target);
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root ignores directory permissions, so the read-only case is only checked for other users.
  if (::geteuid() != 0) {
    EXPECT_THROW(book.save(target / "out.xlsm"), WorkbookError);
  }
  // Permissions are restored before listing the directory and before TearDown removes it.
  std::filesystem::permissions(target, std::filesystem::perms::owner_all);
  // An empty directory shows that the failed saves left no partial or temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(WorkbookFiles, OldFormatAndBrokenFilesGiveClearMessages) {
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  };
  // An old-format workbook's signature, then zeros up to its first sector.
  std::string oldFormat("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  oldFormat.resize(512, '\0');
  // Each case pairs a file with a fragment its message must contain. The uppercase .XLS is
  // recognised by name, and prerusen.xlsx by its content despite its extension.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {write("stari.XLS", "anything"), ".xls"},
      {write("prerusen.xlsx", oldFormat), ".xls"},
      {folder_ / "nema.xlsx", "ne postoji"},
      {write("tekst.xlsx", "ovo nije zip"), "nije ispravan"},
      {write("prazan.xlsx", ""), "nije ispravan"},
  };
  for (const auto& [path, expected] : cases) {
    try {
      Workbook book(path);
      ADD_FAILURE() << path;
    } catch (const WorkbookError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(expected), std::string::npos) << message;
      // Every message must also name the file it is about.
      EXPECT_NE(message.find(path.filename().string()), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tarvo::workbook
