#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "books_fixture.h"
#include "reporting/core/company_reports.h"
#include "reporting/textprint/text_print_job.h"
#include "util/codepage.h"

namespace tarvo::test {
namespace {

constexpr Date kToday = std::chrono::year{2024} / 3 / 31;
const textprint::TextPrintCompany kCompany{"7", "Šumarija Žepče d.o.o."};

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text print of the report loaded in `rep`, compared byte for byte with a file checked by hand once;
// TARVO_UPDATE_GOLDEN=1 writes the file anew.
void expectGolden(TMyRep& rep, const std::string& name) {
  const std::optional<textprint::TextReportInput> input =
      textprint::collectTextReport(rep, kCompany, textprint::KonvZnakova::ne, kToday);
  ASSERT_TRUE(input);
  const std::optional<std::string> bytes = textprint::writeTextReport(*input);
  ASSERT_TRUE(bytes);
  const std::filesystem::path file = std::filesystem::path(TARVO_GOLDEN_DIR) / (name + ".txt");
  if (std::getenv("TARVO_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << *bytes;
  EXPECT_EQ(*bytes, readFile(file)) << "differs from " << file << ":\n" << cp1250ToUtf8(*bytes);
}

class BooksTextPrint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(companyYear().opened);
    books = writeFixtureBooks(companyYear());
  }
  TDataModule1& data() { return companyYear().data; }

  ScriptedPrompt prompt;
  TMyRep rep{prompt};
  static FixtureBooks books;
};

FixtureBooks BooksTextPrint::books;

// The shipped voucher definition delivers what the voucher layout reads.
TEST_F(BooksTextPrint, VoucherThroughTheShippedDefinition) {
  ASSERT_TRUE(prepareVoucherPrint(rep, data(), books.invoiceVoucher));
  expectGolden(rep, "books_r41_invoice");
  EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace tarvo::test
