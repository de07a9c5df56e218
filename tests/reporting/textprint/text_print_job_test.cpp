/*
 * Runs `writeTextPrint` through the report engine `rep` from `ReportFixture`. Each test defines a
 * report's queries, reloads it by number, sets the period and threshold keys, and reads the
 * written file back as UTF-8. Other tests cover refusals that leave a single message in
 * `prompt.messages`: empty detail, header or footer queries, and report numbers without a text
 * layout. The last test drives the master loop: `startMaster`, `otvoriMaster`, `defMasterKey`,
 * then the print, then `endMaster`.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "data/catalogue/identifiers.h"
#include "report_fixture.h"
#include "reporting/textprint/text_print_job.h"
#include "util/codepage.h"

namespace tarvo::test {
namespace {

using textprint::KonvZnakova;

class TextPrintJob : public ReportFixture {
 protected:
  TextPrintJob() {
    // The tests below rely on table rows with ids 1 to 5 and on `naziv(id)` and `iznos(id)` for
    // their values.
    fillRows(5);
    file = outputFile("Tarvo.txt");
  }

  // "prag" = 2 feeds `#prag#` in `kVouchers`, so its results start at id 2.
  std::optional<std::string> print(int report, KonvZnakova mode = KonvZnakova::ne) {
    EXPECT_TRUE(rep.Reload(std::to_string(report)));
    rep.SetujKljuc("dOd", "01.01.2024");
    rep.SetujKljuc("dDo", "31.12.2024");
    rep.SetujKljuc("prag", "2");
    return run(mode);
  }
  std::optional<std::string> run(KonvZnakova mode = KonvZnakova::ne) {
    // Removing the file first means a refused run cannot leave an older output that would be read
    // as this one's. The refusal tests check that no file exists.
    std::filesystem::remove(file);
    // The company is {"3", "Čelik d.d."} and today is 30.06.2024, which the header shows as
    // "30.06.24".
    if (!textprint::writeTextPrint(rep, {"3", "Čelik d.d."}, mode, std::chrono::year{2024} / 6 / 30, file))
      return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return cp1250ToUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }

  std::filesystem::path file;
};

// `#prag#` is a key placeholder filled from the engine's keys, so the query returns ids at or
// above the threshold.
constexpr const char* kVouchers =
    "select id as vnalid2, naziv as oznaka, concat(\"Grupa \", grupa) as opis, \"31.01.2024\" as datn, iznos as ukdug, "
    "0 as ukpot from stavke where id>=#prag# order by id";

TEST_F(TextPrintJob, WritesTheLayoutOfTheReportWithTheEnginesKeys) {
  defineReport(42, {{"upitd", sqlQuoted(kVouchers)}});
  const auto text = print(42);
  ASSERT_TRUE(text) << (prompt.messages.empty() ? "" : prompt.messages.back());
  EXPECT_NE(text->find("FIRMA: 3-Čelik d.d."), std::string::npos);
  EXPECT_NE(text->find("PREGLED NALOGA NA DAN 30.06.24 ZA PERIOD OD 01.01.2024 DO 31.12.2024"), std::string::npos);
  EXPECT_EQ(text->find(naziv(1)), std::string::npos);  // the key kept row 1 out
  for (int id = 2; id <= 5; ++id) EXPECT_NE(text->find(naziv(id)), std::string::npos) << id;
  // The output ends with a form feed that closes the last page.
  EXPECT_EQ(text->back(), '\f');
}

TEST_F(TextPrintJob, NoDetailRowStopsBeforeAnyFileIsWritten) {
  defineReport(42, {{"upitd", sqlQuoted("select * from stavke where id>100")}});
  EXPECT_FALSE(print(42));
  ASSERT_EQ(prompt.messages.size(), 1u);
  // The message names the empty part, "(detalji)", then gives CRLF and the query text as defined.
  EXPECT_EQ(prompt.messages[0], "Nema podataka za izvještaj (detalji)!\r\nselect * from stavke where id>100");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(TextPrintJob, AnEmptyHeaderOrFooterQueryStops) {
  // The detail query has rows, so the refusal comes from the empty header query `upith`.
  defineReport(41, {{"upitd", sqlQuoted("select * from stavke")}, {"upith", sqlQuoted("select * from stavke where 0")}});
  EXPECT_FALSE(print(41));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].rfind("Nema podataka za izvještaj (zaglavlje)!\r\n", 0), 0u);

  // The same check for the footer query `upitf` on report 44.
  defineReport(44, {{"upitd", sqlQuoted("select * from stavke")}, {"upitf", sqlQuoted("select 1 from stavke where 0")}});
  EXPECT_FALSE(print(44));
  EXPECT_EQ(prompt.messages.back().rfind("Nema podataka za izvještaj (podnožje)!\r\n", 0), 0u);
}

TEST_F(TextPrintJob, AReportWithoutTextLayoutIsRefused) {
  defineReport(1137, {{"upitd", sqlQuoted("select * from stavke")}});
  EXPECT_FALSE(print(1137));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0], textprint::kNoTextLayout);
}

// The voucher reads its header columns from the header query, its rows from the detail query.
TEST_F(TextPrintJob, VoucherHeaderComesFromTheHeaderQuery) {
  // The voucher header fields idvn 26 and brnal "0007" come from this header query; the detail
  // rows come from `upitd`.
  defineReport(41, {{"upith", sqlQuoted("select 26 as idvn, \"0007\" as brnal, \"01.02.2024\" as datn, \"Izvodi\" as vnopis, "
                                        "sum(iznos) as ukdug, sum(iznos) as ukpot from stavke")},
                    {"upitd", sqlQuoted("select id as rbr, \"2000\" as kontoid, naziv as knaz, iznos as duguje, "
                                        "0 as potrazuje from stavke order by id")}});
  const auto text = print(41, KonvZnakova::osamUAscii);
  ASSERT_TRUE(text);
  // ASCII conversion turns "Čelik" into "Celik", and this layout joins company number and name
  // with ':'.
  EXPECT_NE(text->find("3:Celik d.d."), std::string::npos);
  EXPECT_NE(text->find("10 - 26 - 0007"), std::string::npos);
  double sum = 0;
  for (int id = 1; id <= 5; ++id) sum += iznos(id);
  // The header debit total is the sum of all five amounts, printed with two decimals.
  EXPECT_NE(text->find(fmt::format("{:.2f}", sum)), std::string::npos);
}

// The card runs its detail query once per master row; a master without rows is skipped.
TEST_F(TextPrintJob, AccountCardRunsTheMasterLoop) {
  // `#g#` is filled once per master row from the master key defined below.
  defineReport(43, {{"upitd", sqlQuoted("select grupa as kontoid, concat(\"Grupa \", grupa) as knaz, id as rbr, naziv as "
                                        "opis, iznos as duguje, 0 as potrazuje from stavke where grupa=#g# order by id")}});
  ASSERT_TRUE(rep.Reload("43"));
  rep.startMaster(false);
  // The master rows come in the order 0, 7, 1, 2. Group 7 has no detail rows, so no card is
  // printed for it.
  ASSERT_TRUE(rep.otvoriMaster("select 0 as grupa union all select 7 union all select 1 union all select 2"));
  rep.defMasterKey("g", "#grupa#");
  const auto text = run();
  // `endMaster` comes after `run`, so the master state stays open during the whole print.
  rep.endMaster();
  ASSERT_TRUE(text) << (prompt.messages.empty() ? "" : prompt.messages.back());
  EXPECT_NE(text->find("Grupa 0"), std::string::npos);
  EXPECT_NE(text->find("Grupa 1"), std::string::npos);
  EXPECT_NE(text->find("Grupa 2"), std::string::npos);
  EXPECT_EQ(text->find("Grupa 7"), std::string::npos);
  // Cards follow the order of the master rows.
  EXPECT_LT(text->find("Grupa 0"), text->find("Grupa 1"));
  std::size_t cards = 0;
  for (std::size_t at = 0; (at = text->find("U K U P N O:", at)) != std::string::npos; ++at) ++cards;
  // One "U K U P N O:" per printed card: groups 0, 1 and 2.
  EXPECT_EQ(cards, 3u);
}

}  // namespace
}  // namespace tarvo::test
