/*
 * Prints the layout fixtures with `writeTextReport` and compares the bytes with hand-checked
 * golden files. Further tests check the ASCII conversion mode, refusal of report numbers without a
 * layout, page breaks for wrapped voucher rows, moving voucher totals to a new page, rounding to
 * cents, and printing text that sits in a numeric column. Output is split into pages at '\f' and
 * into lines at CRLF by the helpers below.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "layout_fixture.h"
#include "reporting/textprint/text_layouts.h"
#include "util/codepage.h"

namespace tarvo::textprint::test {
namespace {

// A file that cannot be opened reads as an empty string. `expectGolden` treats that as a failure
// rather than as a match with empty output.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The golden files were checked by hand; TARVO_UPDATE_GOLDEN=1 writes them anew from the layouts.
void expectGolden(const TextReportInput& input, const std::string& name) {
  // `nullopt` means the report number has no layout, so the comparison is abandoned.
  const std::optional<std::string> bytes = writeTextReport(input);
  ASSERT_TRUE(bytes);
  const std::filesystem::path file = std::filesystem::path(TARVO_GOLDEN_DIR) / (name + ".txt");
  // Only the presence of the variable is checked, so any value, even "0", rewrites the golden
  // files.
  if (std::getenv("TARVO_UPDATE_GOLDEN")) {
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read back below.
    std::ofstream(file, std::ios::binary) << *bytes;
  }
  const std::string expected = readFile(file);
  ASSERT_FALSE(expected.empty()) << file;
  // On a mismatch the output is shown converted from CP1250 to UTF-8, so its letters are readable
  // in the test log.
  EXPECT_EQ(*bytes, expected) << "layout " << name << " differs from " << file << ":\n" << cp1250ToUtf8(*bytes);
}

// Four voucher rows give the balanced 500.5/500.5 voucher.
TEST(TextLayouts, VoucherMatchesItsGoldenFile) { expectGolden(voucherInput(4), "r41_voucher"); }
TEST(TextLayouts, VouchersOfPeriodMatchGoldenFile) { expectGolden(vouchersOfPeriodInput(), "r42_vouchers"); }
TEST(TextLayouts, AccountCardMatchesItsGoldenFile) { expectGolden(accountCardInput(), "r43_card"); }
TEST(TextLayouts, SpecificationMatchesItsGoldenFile) { expectGolden(specificationInput(), "r44_specification"); }
TEST(TextLayouts, GrossBalanceMatchesItsGoldenFile) { expectGolden(grossBalanceInput(), "r45_gross_balance"); }
TEST(TextLayouts, ClosingSheetMatchesItsGoldenFile) { expectGolden(closingSheetInput(), "r50_closing_sheet"); }

TEST(TextLayouts, VoucherWithAsciiConversionHasNoCodePageLetters) {
  TextReportInput input = voucherInput(4);
  // In this mode the letters must turn into plain ASCII. For example "Đurđević … građevinskim"
  // must come out as "Durdevic … gradevinskim". The two finds are separate because the partner
  // name wraps after "i".
  input.mode = KonvZnakova::osamUAscii;
  const std::string bytes = *writeTextReport(input);
  EXPECT_NE(bytes.find("Durdevic i"), std::string::npos);
  EXPECT_NE(bytes.find("sinovi, trgovina gradevinskim"), std::string::npos);
  EXPECT_NE(bytes.find("NALOG ZA KNJIZENJE"), std::string::npos);
  // Every byte must be below 0x80, so no CP1250 letter is left anywhere, header included.
  for (unsigned char byte : bytes) EXPECT_LT(byte, 0x80);
}

TEST(TextLayouts, AnotherReportNumberHasNoLayout) {
  TextReportInput input = vouchersOfPeriodInput();
  input.reportNumber = 1137;
  EXPECT_FALSE(writeTextReport(input));
  // `hasTextLayout` answers by report number alone: 50 has a layout, while 111 and 1137 do not.
  EXPECT_FALSE(hasTextLayout(111));
  EXPECT_TRUE(hasTextLayout(50));
}

// Splits on CRLF. Text after the last CRLF is kept as a line, but a trailing CRLF adds no empty
// line: "a\r\nb" gives {"a","b"} and "a\r\n" gives {"a"}.
std::vector<std::string> linesOf(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(page.substr(start, end - start));
  if (start < page.size()) lines.push_back(page.substr(start));
  return lines;
}

// `getline` with '\f' drops a final empty piece, so "p1\fp2\f" yields two pages, not three.
std::vector<std::string> pagesOf(const std::string& bytes) {
  std::vector<std::string> pages;
  std::stringstream in(bytes);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  return pages;
}

// Voucher rows wrap over up to three printed lines: the page breaks only before a row, once line 61 is passed.
TEST(TextLayouts, VoucherBreaksPagesBetweenWrappedRows) {
  // Sixty rows, with every odd row wrapping its description, cannot fit on two pages of about 61
  // lines.
  const TextReportInput input = voucherInput(60);
  const std::string bytes = cp1250ToUtf8(*writeTextReport(input));
  const std::vector<std::string> pages = pagesOf(bytes);
  ASSERT_GE(pages.size(), 3u);
  // A row begins with an optionally indented row number, a space and one of the two fixture
  // accounts. Wrapped continuation lines do not match.
  const std::regex rowStart(R"(^ *(\d+) (4320|5201) )");
  int expectedRow = 1;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = linesOf(pages[p]);
    EXPECT_NE(pages[p].find("NALOG ZA KNJIŽENJE BROJ"), std::string::npos) << "page " << p + 1;
    EXPECT_NE(pages[p].find("Str:" + std::to_string(p + 1)), std::string::npos);
    int lastRowLine = -1;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      std::smatch match;
      if (!std::regex_search(lines[l], match, rowStart)) continue;
      // Row numbers must continue without gap or repeat across page boundaries.
      EXPECT_EQ(std::stoi(match[1]), expectedRow++);
      // The counter before the row (lines already ended on the page) is at most 61.
      EXPECT_LE(static_cast<int>(l), 61) << "row " << match[1] << " on page " << p + 1;
      lastRowLine = static_cast<int>(l);
    }
    // A page is left only after its line counter passed 61; its last row's wrapped lines stay with it.
    if (p + 1 < pages.size()) {
      EXPECT_GT(lines.size(), 61u) << "page " << p + 1;
      // The last row on a full page must start late on it, so a page is not cut short well before
      // its limit.
      EXPECT_GT(lastRowLine, 55);
    }
  }
  // After 60 rows the counter stands at 61, meaning every row was found exactly once.
  EXPECT_EQ(expectedRow, 61);
  EXPECT_NE(pages.back().find("Z B I R   N A L O G A:"), std::string::npos);
  EXPECT_NE(pages.back().find("Obrada AOP ____________________"), std::string::npos);
}

// A voucher whose rows end past line 58 prints its totals and signatures on a new page.
TEST(TextLayouts, VoucherTotalsMoveToANewPageAfterLine58) {
  for (int rows = 10; rows <= 16; ++rows) {
    const std::string bytes = cp1250ToUtf8(*writeTextReport(voucherInput(rows)));
    const std::vector<std::string> pages = pagesOf(bytes);
    const std::vector<std::string> first = linesOf(pages.front());
    const bool totalsOnFirst = pages.front().find("Z B I R") != std::string::npos;
    // Line index of the separator that closes the rows, had the totals stayed.
    std::size_t rowsEnd = 0;
    // `rowsEnd` starts just after the last row's first line. The next loop skips its
    // space-indented wrapped lines, so it lands on the closing separator.
    for (std::size_t l = 0; l < first.size(); ++l)
      if (std::regex_search(first[l], std::regex(R"(^ *\d+ (4320|5201) )"))) rowsEnd = l + 1;
    while (rowsEnd < first.size() && !first[rowsEnd].empty() && first[rowsEnd][0] == ' ') ++rowsEnd;
    EXPECT_EQ(totalsOnFirst, rowsEnd <= 58) << rows << " rows end at line " << rowsEnd;
  }
}

TEST(TextLayouts, SumsAreRoundedToCents) {
  const std::string bytes = *writeTextReport(vouchersOfPeriodInput());
  // The credit sum of the fixture holds a −0.004, and no figure may print as negative zero.
  EXPECT_EQ(bytes.find("-0.00"), std::string::npos);
  EXPECT_NE(bytes.find("UKUPNO:"), std::string::npos);
  // 16430.605 and 16430.596 from the fixture must print rounded to cents.
  EXPECT_NE(bytes.find("16430.61        16430.60"), std::string::npos);
}

TEST(TextLayouts, GrossBalancePrintsTextUnderAFormat) {
  TextReportInput input = grossBalanceInput();
  // Row 0, column 4 is the float column pd. Text placed there must still print as is,
  // right-aligned, rather than being dropped or shown as a number.
  input.blocks.front().detail.rows()[0][4] = db::Value("nije broj");
  const std::string bytes = cp1250ToUtf8(*writeTextReport(input));
  EXPECT_NE(bytes.find("    nije broj"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::textprint::test
