/*
 * Prints the fixture books through the shipped report definitions and compares each text print
 * byte for byte with a stored golden file. The books are written once for the whole suite, and
 * every test reads the same voucher ids. One test prints a voucher through collectTextReport and
 * writeTextReport. A parameterized test writes each ledger layout to a file through
 * writeLedgerText and then compares that file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "books_fixture.h"
#include "reporting/core/company_reports.h"
#include "reporting/textprint/ledger_text.h"
#include "reporting/textprint/text_print_job.h"
#include "util/codepage.h"

namespace tarvo::test {
namespace {

// A fixed date keeps dates in the printed output from changing between runs.
constexpr Date kToday = std::chrono::year{2024} / 3 / 31;
const textprint::TextPrintCompany kCompany{"7", "Šumarija Žepče d.o.o."};

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text print of the report loaded in `rep`, compared byte for byte with a file checked by hand once;
// TARVO_UPDATE_GOLDEN=1 writes the file anew.
void expectGoldenBytes(const std::string& bytes, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(TARVO_GOLDEN_DIR) / (name + ".txt");
  // When the variable is set, the file is rewritten before the comparison, so the comparison
  // passes by construction.
  if (std::getenv("TARVO_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << bytes;
  // The printed bytes are code page 1250, so they are converted to UTF-8 to make a mismatch
  // readable.
  EXPECT_EQ(bytes, readFile(file)) << "differs from " << file << ":\n" << cp1250ToUtf8(bytes);
}

void expectGolden(TMyRep& rep, const std::string& name) {
  const std::optional<textprint::TextReportInput> input =
      textprint::collectTextReport(rep, kCompany, textprint::KonvZnakova::ne, kToday);
  // A failed assertion returns from this helper, but the calling test goes on.
  ASSERT_TRUE(input);
  const std::optional<std::string> bytes = textprint::writeTextReport(*input);
  ASSERT_TRUE(bytes);
  expectGoldenBytes(*bytes, name);
}

class BooksTextPrint : public ::testing::Test {
 protected:
  // Runs once before the suite's first test; an assertion failure here leaves the static books
  // unset.
  static void SetUpTestSuite() {
    ASSERT_TRUE(companyYear().opened);
    books = writeFixtureBooks(companyYear());
  }
  TDataModule1& data() { return companyYear().data; }

  ScriptedPrompt prompt;
  // rep takes prompt when it is built, which works because prompt is declared, and so initialized,
  // first.
  TMyRep rep{prompt};
  static FixtureBooks books;
};

FixtureBooks BooksTextPrint::books;

// The shipped voucher definition delivers what the voucher layout reads.
TEST_F(BooksTextPrint, VoucherThroughTheShippedDefinition) {
  ASSERT_TRUE(prepareVoucherPrint(rep, data(), books.invoiceVoucher));
  expectGolden(rep, "books_r41_invoice");
  // A successful print must not have shown the user any message.
  EXPECT_TRUE(prompt.messages.empty());
}

struct LedgerCase {
  LedgerReport report;
  const char* golden;
};

class LedgerTextPrint : public BooksTextPrint, public ::testing::WithParamInterface<LedgerCase> {};

// Each ledger layout over the shipped definition of its report, for the first quarter, through the same run as
// the menu "Pregled" and `tarvo-admin report ... -o FILE.txt`.
TEST_P(LedgerTextPrint, LayoutThroughTheShippedDefinition) {
  // The period is the first quarter of 2024, which covers every fixture voucher.
  LedgerCriteria criteria;
  criteria.od = std::chrono::year{2024} / 1 / 1;
  criteria.doDatuma = std::chrono::year{2024} / 3 / 31;
  LedgerSettings settings;
  settings.firma = kCompany.name;
  // The report needs the data module's context before writeLedgerText runs it.
  rep.setContext(reportContextOf(data()));
  const std::filesystem::path file = companyYear().familyFolder / (std::string(GetParam().golden) + ".txt");
  ASSERT_TRUE(textprint::writeLedgerText(rep, data(), settings, ledgerReport(GetParam().report), criteria, kCompany,
                                         textprint::KonvZnakova::ne, kToday, file))
      << (prompt.messages.empty() ? "" : prompt.messages.back());
  expectGoldenBytes(readFile(file), GetParam().golden);
  // The run must not leave the report in master mode.
  EXPECT_FALSE(rep.masterMode());
}

INSTANTIATE_TEST_SUITE_P(Reports, LedgerTextPrint,
                         ::testing::Values(LedgerCase{LedgerReport::NaloziZaPeriod, "books_r42_vouchers"},
                                           LedgerCase{LedgerReport::Kartica, "books_r43_cards"},
                                           LedgerCase{LedgerReport::Specifikacija, "books_r44_specification"},
                                           LedgerCase{LedgerReport::BrutoBilans, "books_r45_gross_balance"},
                                           LedgerCase{LedgerReport::ZakljucniList, "books_r50_closing_sheet"}),
                         [](const auto& info) { return std::string(info.param.golden).substr(6); });

}  // namespace
}  // namespace tarvo::test
