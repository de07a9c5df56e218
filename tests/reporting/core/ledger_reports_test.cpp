// The ledger reports on the books of LedgerBooks, figures read back from the PDF as a reader sees them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/company_year/tdatamodule1.h"
#include "ledger_books.h"
#include "report_fixture.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/ledger_run.h"

namespace tarvo::test {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using Amounts = std::vector<std::string>;

// Fixture for the ledger reports: one LedgerBooks is built in SetUpTestSuite and shared by every
// test of the suite. Each test gets fresh settings and criteria and its own temporary folder, so
// criteria a test narrows never reach the next test.
class LedgerReports : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { books = std::make_unique<LedgerBooks>(); }
  static void TearDownTestSuite() { books.reset(); }

  void SetUp() override {
    settings.firma = LedgerBooks::kFirma;
    // Every test starts from the books' company and period and then narrows the criteria itself.
    criteria = LedgerBooks::period();
    // A unique folder name keeps tests from reading each other's PDFs, and TearDown removes the
    // whole folder with everything written into it.
    folder = std::filesystem::temp_directory_path() / uniqueName("ledger");
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  TDataModule1& data() { return books->data(); }

  // The report's text, or "" when it was not written.
  std::string run(LedgerReport report, const std::string& name = "r.pdf") {
    const auto file = folder / name;
    // The old file is removed first, so the existence checks in EmptyPeriodWritesNothing see only
    // what the latest run wrote.
    std::filesystem::remove(file);
    // The report sends its messages to `prompt`, which tests print when a run unexpectedly writes
    // nothing.
    TMyRep rep(prompt);
    rep.setContext(reportContextOf(data()));
    // When nothing is written the result is "", which tests compare against directly to assert an
    // empty run.
    if (!writeLedgerPdf(rep, data(), settings, ledgerReport(report), criteria, file)) return "";
    return ReportFixture::pdfTextOf(file);
  }

  static std::unique_ptr<LedgerBooks> books;
  ScriptedPrompt prompt;
  LedgerSettings settings;
  LedgerCriteria criteria;
  std::filesystem::path folder;
};

// Definition of the shared books; the pointer is null outside the suite's
// SetUpTestSuite/TearDownTestSuite span.
std::unique_ptr<LedgerBooks> LedgerReports::books;

// Blanks collapsed, so that a row reads as its cells separated by one blank.
std::string collapsed(const std::string& line) {
  // The leading blank lets amountsOf find a head at the very start of a line by searching for " "
  // + head.
  std::string result = " ";
  for (char c : line) {
    // Form feeds count as blanks, so a page break inside a line does not glue two cells together.
    const bool blank = c == ' ' || c == '\f';
    // A blank is added only when the last character is not already one; e.g. "2000   1000,00\f
    // 0,00" becomes " 2000 1000,00 0,00".
    if (!blank || result.back() != ' ') result += blank ? ' ' : c;
  }
  return result;
}

// The amounts ("1234,56") after the first occurrence of `head` that starts a cell of a line.
Amounts amountsOf(const std::string& text, const std::string& head) {
  // An optional minus, digits and dots as thousands separators, one digit, a comma and exactly two
  // decimals; the lookahead rejects a match followed by another digit, so "12,345" yields no
  // amount.
  static const std::regex number(R"((-?[\d.]*\d,\d\d)(?![\d]))");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may have no closing newline and is then taken to the end of the text.
    if (end == std::string::npos) end = text.size();
    const std::string line = collapsed(text.substr(start, end - start));
    // Searching for the head behind a blank means it must start a cell, so the head "2100 " does
    // not match inside "12100 "; the trailing blank in heads such as "2000 " keeps "20001" from
    // matching.
    const std::size_t at = line.find(" " + head);
    if (at != std::string::npos) {
      Amounts amounts;
      // Only text after the head is scanned, so amounts that precede it on the same line are
      // ignored.
      const std::string rest = line.substr(at + 1 + head.size());
      for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number); it != std::sregex_iterator(); ++it)
        amounts.push_back((*it)[1].str());
      // Only the first matching line counts, which is why tests cut the text with substr to read a
      // later card or class.
      return amounts;
    }
    start = end + 1;
  }
  // A head found on no line gives an empty list, which tests use to assert that a row is absent.
  return {};
}

std::size_t count(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping occurrences are counted too.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// Gross balance over the default period: each row carries four debit/credit pairs, read back in
// order from the PDF text.
TEST_F(LedgerReports, GrossBalanceSplitsOpeningTurnoverAndCumulative) {
  const std::string text = run(LedgerReport::BrutoBilans);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("Knjige d.o.o."), std::string::npos);
  EXPECT_NE(text.find("01.03.2024"), std::string::npos);
  // opening (type 1), turnover 1 March to 30 June without type 1, cumulative to 30 June, balance
  EXPECT_EQ(amountsOf(text, "2000 "),
            (Amounts{"1000,00", "0,00", "1287,00", "350,25", "2287,00", "350,25", "1936,75", "0,00"}));
  // The balance pair is the cumulative difference placed on its side: 2489,50 − 1287,00 = 1202,50
  // on the debit side.
  EXPECT_EQ(amountsOf(text, "2100 "),
            (Amounts{"500,50", "0,00", "819,00", "1287,00", "2489,50", "1287,00", "1202,50", "0,00"}));
  // Here the cumulative credit is larger: 868,35 − 300,25 = 568,10, so the balance sits in the
  // credit column.
  EXPECT_EQ(amountsOf(text, "4320 "),
            (Amounts{"0,00", "300,25", "300,25", "100,10", "300,25", "868,35", "0,00", "568,10"}));
  // The group 21 subtotal repeats the figures of account 2100 above it.
  EXPECT_EQ(amountsOf(text, "Ukupno grupa 21"),
            (Amounts{"500,50", "0,00", "819,00", "1287,00", "2489,50", "1287,00", "1202,50", "0,00"}));
  EXPECT_EQ(amountsOf(text, "Ukupno klasa 2"),
            (Amounts{"1500,50", "0,00", "2106,00", "1637,25", "4844,50", "1637,25", "3207,25", "0,00"}));
  EXPECT_EQ(amountsOf(text, "Ukupno klasa 4"),
            (Amounts{"0,00", "300,25", "300,25", "219,10", "300,25", "1157,35", "0,00", "857,10"}));
  // debit equals credit in every pair
  EXPECT_EQ(amountsOf(text, "U K U P N O"),
            (Amounts{"1500,50", "1500,50", "2556,35", "2556,35", "5694,85", "5694,85", "3757,35", "3757,35"}));
  // The class 6 recapitulation carries only credit figures in these books.
  EXPECT_EQ(amountsOf(text, "REKAPITULACIJA klasa 6"),
            (Amounts{"0,00", "0,00", "0,00", "700,00", "0,00", "1700,00", "0,00", "1700,00"}));
  // The grand total line appears exactly once, so the report was printed as one run.
  EXPECT_EQ(count(text, "U K U P N O"), 1u);

  // Only type 6 vouchers are taken; with openings being type 1, the opening pair drops to zero
  // while turnover and cumulative shrink to the type 6 lines.
  criteria.vrstaNaloga = 6;
  const std::string statements = run(LedgerReport::BrutoBilans);
  EXPECT_NE(statements.find("OBUHVAĆENI NALOZI: 6 izvodi"), std::string::npos);
  EXPECT_EQ(amountsOf(statements, "U K U P N O"),
            (Amounts{"0,00", "0,00", "1587,25", "1587,25", "1587,25", "1587,25", "1287,00", "1287,00"}));
  criteria.vrstaNaloga = 1;
  // Type 1 alone has no line between 1 March and 30 June, so nothing is written and run returns
  // "".
  EXPECT_EQ(run(LedgerReport::BrutoBilans), "") << "no opening line in the period";
  // Moving the start to 1 January brings the openings into the period: they then show in the
  // opening and cumulative pairs, while turnover stays at zero.
  criteria.od = Date{year(LedgerBooks::kYear), month(1), day(1)};
  EXPECT_EQ(amountsOf(run(LedgerReport::BrutoBilans), "U K U P N O"),
            (Amounts{"1500,50", "1500,50", "0,00", "0,00", "1500,50", "1500,50", "1500,50", "1500,50"}));
}

// The synthetic balance prints three-digit accounts only; row 210 carries the same figures as
// analytic 2100, and the grand total equals that of the gross balance.
TEST_F(LedgerReports, SyntheticBalanceSumsThreeDigitAccounts) {
  const std::string text = run(LedgerReport::SintetickiBrutoBilans);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_EQ(amountsOf(text, "210 "),
            (Amounts{"500,50", "0,00", "819,00", "1287,00", "2489,50", "1287,00", "1202,50", "0,00"}));
  EXPECT_EQ(amountsOf(text, "612 "),
            (Amounts{"0,00", "0,00", "0,00", "700,00", "0,00", "1700,00", "0,00", "1700,00"}));
  EXPECT_TRUE(amountsOf(text, "2100 ").empty()) << "no analytic rows";
  EXPECT_EQ(amountsOf(text, "U K U P N O"),
            (Amounts{"1500,50", "1500,50", "2556,35", "2556,35", "5694,85", "5694,85", "3757,35", "3757,35"}));
}

TEST_F(LedgerReports, SpecificationShowsThePeriodPerAccountAndPartner) {
  const std::string text = run(LedgerReport::Specifikacija);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  // Debit, credit and balance of the period: 1287,00 − 350,25 = 936,75.
  EXPECT_EQ(amountsOf(text, "2000 "), (Amounts{"1287,00", "350,25", "936,75"}));
  // An analytic account is listed once per partner, head "2100" followed by the partner code.
  EXPECT_EQ(amountsOf(text, "2100 A1"), (Amounts{"585,00", "1170,00", "585,00"}));
  EXPECT_EQ(amountsOf(text, "2100 B2"), (Amounts{"234,00", "117,00", "117,00"}));
  EXPECT_NE(text.find("Kupci u zemlji (\"Alfa\" d.o.o.)"), std::string::npos);
  EXPECT_EQ(amountsOf(text, "UKUPNO:"), (Amounts{"2556,35", "2556,35", "1504,10", "1504,10"}));

  // Filtering on partner 2 names it in the header and reduces the totals to its own lines.
  criteria.partner = 2;
  const std::string partner = run(LedgerReport::Specifikacija);
  EXPECT_NE(partner.find("OBUHVAĆENI PARTNERI: 2 Beta d.o.o."), std::string::npos);
  EXPECT_EQ(amountsOf(partner, "UKUPNO:"), (Amounts{"534,25", "117,00", "417,25", "0,00"}));

  criteria.partner.reset();
  // Only voucher type 11 is taken, and its debit and credit totals are equal at 819,00.
  criteria.vrstaNaloga = 11;
  EXPECT_EQ(amountsOf(run(LedgerReport::Specifikacija), "UKUPNO:"), (Amounts{"819,00", "819,00", "819,00", "819,00"}));
}

TEST_F(LedgerReports, ClassSubtotalsKeepTheAccountCondition) {
  criteria.subtotalKlasa = true;
  // The account condition lists account prefixes separated by semicolons; class headings appear
  // only for classes that hold matching accounts.
  criteria.uslov = "21;43";
  const std::string text = run(LedgerReport::Specifikacija);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("KONTO: 2 klasa 2"), std::string::npos);
  EXPECT_NE(text.find("KONTO: 4 klasa 4"), std::string::npos);
  EXPECT_TRUE(amountsOf(text, "2000 ").empty()) << "outside the condition";
  EXPECT_TRUE(amountsOf(text, "4700 ").empty()) << "outside the condition";
  // Splitting at the class 4 heading means each UKUPNO read belongs to one class.
  const std::size_t class4 = text.find("KONTO: 4 klasa 4");
  EXPECT_EQ(amountsOf(text.substr(0, class4), "UKUPNO:"), (Amounts{"819,00", "1287,00", "117,00", "585,00"}));
  EXPECT_EQ(amountsOf(text.substr(class4), "UKUPNO:"), (Amounts{"300,25", "100,10", "300,25", "100,10"}));
}

// Card of account 2100 for partner 1: the carry before the period, then each voucher with its
// running balance.
TEST_F(LedgerReports, CardCarriesTheBalanceBeforeThePeriod) {
  criteria.konto = "2100";
  criteria.partner = 1;
  const std::string text = run(LedgerReport::Kartica);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("OBUHVAĆENA KONTA: 2100 Kupci u zemlji"), std::string::npos);
  EXPECT_NE(text.find("OBUHVAĆENI PARTNERI: 1 \"Alfa\" d.o.o."), std::string::npos);
  // The running balance starts from the carry: 1670,50 − 1170,00 = 500,50 after 4/24, then 500,50
  // + 585,00 = 1085,50 after 10/24.
  EXPECT_EQ(amountsOf(text, "Donos prije perioda"), (Amounts{"1670,50", "0,00", "1670,50"}));
  EXPECT_EQ(amountsOf(text, "4/24"), (Amounts{"0,00", "1170,00", "500,50"}));
  EXPECT_EQ(amountsOf(text, "10/24"), (Amounts{"585,00", "0,00", "1085,50"}));
  // Totals include the carry: 1670,50 + 585,00 = 2255,50 debit, and 2255,50 − 1170,00 = 1085,50
  // balance.
  EXPECT_EQ(amountsOf(text, "UKUPNO:"), (Amounts{"2255,50", "1170,00"}));
  EXPECT_EQ(amountsOf(text, "SALDO:"), (Amounts{"1085,50"}));
  // The carry line is printed before the first voucher of the period.
  EXPECT_LT(text.find("Donos"), text.find("4/24"));
}

TEST_F(LedgerReports, CardMasterPrintsOneCardPerAccountAndPartner) {
  // Condition "21" without an account or partner prints one card per account and partner, so the
  // 2100 heading appears twice, once per partner.
  criteria.uslov = "21";
  const std::string flowing = run(LedgerReport::Kartica);
  ASSERT_FALSE(flowing.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_EQ(count(flowing, "KONTO: 2100 Kupci u zemlji"), 2u);
  EXPECT_EQ(count(flowing, "PARTNER: 1 \"Alfa\" d.o.o."), 1u);
  EXPECT_EQ(count(flowing, "PARTNER: 2 Beta d.o.o."), 1u);
  EXPECT_EQ(count(flowing, "\f"), 1u) << "both cards on one page";
  const std::size_t second = flowing.find("PARTNER: 2");
  EXPECT_EQ(amountsOf(flowing.substr(second), "SALDO:"), (Amounts{"117,00"}));
  // The search starts at Beta's card, so a missing carry means Beta had nothing before the period.
  EXPECT_EQ(flowing.find("Donos", second), std::string::npos) << "nothing before the period for Beta";

  // With a new page per card each card ends with its own form feed, giving two.
  criteria.novaStranica = true;
  const std::string paged = run(LedgerReport::Kartica);
  EXPECT_EQ(count(paged, "\f"), 2u) << "a page per card";
  EXPECT_LT(paged.find("PARTNER: 1"), paged.find('\f'));
  EXPECT_GT(paged.find("PARTNER: 2"), paged.find('\f'));

  criteria.novaStranica = false;
  // Restricting to voucher type 11 still gives both cards, with Beta's balance taken from type 11
  // lines only.
  criteria.vrstaNaloga = 11;
  const std::string invoices = run(LedgerReport::Kartica);
  EXPECT_EQ(count(invoices, "KONTO: 2100"), 2u);
  EXPECT_EQ(amountsOf(invoices.substr(invoices.find("PARTNER: 2")), "SALDO:"), (Amounts{"234,00"}));
  // The type filter is dropped so the partner-code check runs over all vouchers.
  criteria.vrstaNaloga.reset();

  // With this setting the partner heading shows the code "A1" instead of the number 1.
  settings.partnerKoristiID2 = true;
  const std::string byId2 = run(LedgerReport::Kartica);
  EXPECT_NE(byId2.find("PARTNER: A1 \"Alfa\" d.o.o."), std::string::npos);
}

// The summary card prints all matching accounts and partners as one report instead of one card per
// pair.
TEST_F(LedgerReports, SummaryCardIsOneReport) {
  criteria.zbirnaKartica = true;
  criteria.uslov = "21";
  const std::string text = run(LedgerReport::Kartica);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_NE(text.find("ZBIRNA KARTICA"), std::string::npos);
  EXPECT_EQ(amountsOf(text, "2100 A1 6 4/24"), (Amounts{"0,00", "1170,00", "500,50"})) << "partner by its code";
  EXPECT_EQ(amountsOf(text, "Donos prije perioda"), (Amounts{"1670,50", "0,00", "1670,50"}));
  // Totals match the gross balance cumulative pair for 2100, and 2489,50 − 1287,00 = 1202,50.
  EXPECT_EQ(amountsOf(text, "UKUPNO:"), (Amounts{"2489,50", "1287,00"}));
  EXPECT_EQ(amountsOf(text, "SALDO:"), (Amounts{"1202,50"}));
}

TEST_F(LedgerReports, VouchersOfThePeriod) {
  std::string text = run(LedgerReport::NaloziZaPeriod);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_EQ(amountsOf(text, "UKUPNO:"), (Amounts{"2556,35", "2556,35"}));
  // Seven voucher numbers of the form "n/24" fall in the period.
  EXPECT_EQ(count(text, "/24 "), 7u);
  criteria.vrstaNaloga = 6;
  text = run(LedgerReport::NaloziZaPeriod);
  EXPECT_NE(text.find("OBUHVAĆENI NALOZI: 6 izvodi"), std::string::npos);
  EXPECT_EQ(amountsOf(text, "UKUPNO:"), (Amounts{"1587,25", "1587,25"}));
}

// Closing sheet and the two statements derived from it for the same period.
TEST_F(LedgerReports, ClosingSheetAndTheStatementsFromIt) {
  const std::string sheet = run(LedgerReport::ZakljucniList);
  ASSERT_FALSE(sheet.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_EQ(amountsOf(sheet, "2000 "), (Amounts{"2287,00", "350,25", "1936,75", "1936,75"}));
  EXPECT_EQ(amountsOf(sheet, "6120 "), (Amounts{"0,00", "1700,00", "1700,00", "1700,00"}));
  EXPECT_EQ(amountsOf(sheet, "UKUPNO:"), (Amounts{"5694,85", "5694,85", "3757,35", "3757,35", "3207,25", "2057,35",
                                                  "550,10", "1700,00"}));
  const std::string income = run(LedgerReport::BilansUspjeha);
  EXPECT_EQ(amountsOf(income, "UKUPNO:"), (Amounts{"550,10", "1700,00"}));
  // The income result is the difference of the class totals: 1700,00 − 550,10 = 1149,90.
  EXPECT_EQ(amountsOf(income, "REZULTAT"), (Amounts{"1149,90"}));
  EXPECT_TRUE(amountsOf(income, "2000 ").empty());
  const std::string balance = run(LedgerReport::BilansStanja);
  EXPECT_EQ(amountsOf(balance, "UKUPNO:"), (Amounts{"3207,25", "2057,35"}));
  // The balance sheet difference 3207,25 − 2057,35 = 1149,90 matches the income result.
  EXPECT_EQ(amountsOf(balance, "RAZLIKA"), (Amounts{"1149,90"}));
}

// September holds no lines, so each listed report must refuse to write and give the no-data
// message.
TEST_F(LedgerReports, EmptyPeriodWritesNothing) {
  criteria.od = Date{year(LedgerBooks::kYear), month(9), day(1)};
  criteria.doDatuma = Date{year(LedgerBooks::kYear), month(9), day(30)};
  for (const LedgerReportInfo& info : ledgerReports()) {
    // Messages are cleared per report, so each check sees only that report's message.
    prompt.messages.clear();
    EXPECT_EQ(run(info.report), "") << info.number;
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Nema podataka za izvještaj!"}) << info.number;
    EXPECT_FALSE(std::filesystem::exists(folder / "r.pdf")) << info.number;
  }
}

// The free ordering text is checked before any query runs: an ordering that carries a second
// statement is rejected with a message.
TEST_F(LedgerReports, FreeOrderingIsCheckedBeforeTheRun) {
  criteria.konto = "2100";
  criteria.ordering = CardOrdering::Slobodno;
  criteria.slobodniPoredak = "s.id; delete from konnal";
  EXPECT_EQ(run(LedgerReport::Kartica), "");
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("nije ispravan"), std::string::npos);
  // An unchanged konnal line count shows the rejected text never reached the database.
  EXPECT_EQ(data().MyConnection2().scalar("select count(*) from konnal").asInt(), LedgerBooks::kLines);

  // A valid ordering, newest date first, puts 10/24 ahead of 4/24.
  criteria.slobodniPoredak = "d.datum desc, s.id";
  const std::string text = run(LedgerReport::Kartica);
  ASSERT_FALSE(text.empty()) << ::testing::PrintToString(prompt.messages);
  EXPECT_LT(text.find("10/24"), text.find("4/24")) << "newest first";
}

// Writing into a folder that does not exist fails; the same report object must then run a plain
// report normally.
TEST_F(LedgerReports, FailedOutputEndsTheMasterLoop) {
  TMyRep rep(prompt);
  rep.setContext(reportContextOf(data()));
  criteria.uslov = "21";
  EXPECT_FALSE(writeLedgerPdf(rep, data(), settings, ledgerReport(LedgerReport::Kartica), criteria,
                              folder / "nema" / "mape" / "k.pdf"));
  criteria.uslov.clear();
  const auto file = folder / "b.pdf";
  ASSERT_TRUE(writeLedgerPdf(rep, data(), settings, ledgerReport(LedgerReport::BrutoBilans), criteria, file))
      << ::testing::PrintToString(prompt.messages);
  const std::string text = ReportFixture::pdfTextOf(file);
  // A single grand total shows no master loop state was left over from the failed card run.
  EXPECT_EQ(count(text, "U K U P N O"), 1u) << "a plain run, not one per master row";
}

// The progress callback is called before each card with the count done and the total; returning
// false stops the run.
TEST_F(LedgerReports, MasterRunReportsProgressAndCanBeCancelled) {
  criteria.uslov = "21;43";
  TMyRep rep(prompt);
  rep.setContext(reportContextOf(data()));
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  rep.setMasterProgress([&calls](std::size_t done, std::size_t total) {
    calls.emplace_back(done, total);
    // Returning false at done == 2 cancels before the third of four cards, so nothing is written.
    return done < 2;
  });
  const auto file = folder / "k.pdf";
  EXPECT_FALSE(writeLedgerPdf(rep, data(), settings, ledgerReport(LedgerReport::Kartica), criteria, file));
  // 2100 with two partners, 4320 with two: cancelled before the third card
  EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {1, 4}, {2, 4}}));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Izrada izvještaja je prekinuta."});
  EXPECT_FALSE(std::filesystem::exists(file));
}

std::string runCommand(const std::string& command, int& status) {
  std::string output;
  // Standard error is merged into the output so a failing command explains itself in the assertion
  // message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  // pclose gives the command's exit status, which the tests require to be zero on success.
  status = pclose(pipe);
  return output;
}

TEST_F(LedgerReports, HeadlessCommandSetsTheSameKeys) {
  // The doubled braces leave a literal "{}" in `common`, filled later with the report number
  // through fmt::runtime.
  const std::string common = fmt::format("{} report {{}} --company {} --year {} --port {} --ex {} --from 01.03.2024 "
                                         "--to 2024-06-30",
                                         TARVO_ADMIN, books->companyId(), LedgerBooks::kYear, serverParams().port,
                                         books->catalogue());
  int status = 0;
  const auto balance = folder / "45.pdf";
  // The output path is quoted in single quotes for the shell.
  std::string output = runCommand(fmt::format(fmt::runtime(common), 45) + " -o '" + balance.string() + "'", status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(amountsOf(ReportFixture::pdfTextOf(balance), "U K U P N O"),
            (Amounts{"1500,50", "1500,50", "2556,35", "2556,35", "5694,85", "5694,85", "3757,35", "3757,35"}));

  const auto card = folder / "43.pdf";
  output = runCommand(fmt::format(fmt::runtime(common), 43) + " --account 2100 --analytic --partner 1 -o '" +
                          card.string() + "'",
                      status);
  ASSERT_EQ(status, 0) << output;
  const std::string text = ReportFixture::pdfTextOf(card);
  EXPECT_EQ(amountsOf(text, "Donos prije perioda"), (Amounts{"1670,50", "0,00", "1670,50"}));
  EXPECT_EQ(amountsOf(text, "SALDO:"), (Amounts{"1085,50"}));

  const auto classes = folder / "1138.pdf";
  output = runCommand(fmt::format(fmt::runtime(common), 44) + " --account '21;43' --class-subtotals -o '" +
                          classes.string() + "'",
                      status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(ReportFixture::pdfTextOf(classes).find("KONTO: 4 klasa 4"), std::string::npos);

  // An ordering value of 9 must make the command end with a non-zero status.
  output = runCommand(fmt::format(fmt::runtime(common), 45) + " --ordering 9 -o '" + card.string() + "'", status);
  EXPECT_NE(status, 0) << output;
}

}  // namespace
}  // namespace tarvo::test
