/*
 * Checks the pure key building of the ledger reports with no database. ledgerKeys turns criteria,
 * settings and names into ordered key/value pairs: SQL fragments for accounts, partners and
 * voucher types, and the captions printed with them. ledgerNumber and ledgerReportByNumber map
 * reports to report numbers and back. cardOrderClause turns a card ordering into an order-by
 * clause or refuses it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reporting/core/ledger_keys.h"

namespace tarvo {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

LedgerCriteria period() {
  LedgerCriteria c;
  c.od = Date{year(2024), month(3), day(1)};
  c.doDatuma = Date{year(2024), month(6), day(30)};
  return c;
}

// The codes and names printed in the captions: voucher type code and name, partner code and name,
// account name.
const LedgerNames kNames{"IZ", "izvodi", "A1", "\"Alfa\" d.o.o.", "Kupci u zemlji"};

std::map<std::string, std::string> keyMap(const std::vector<LedgerKey>& keys) {
  std::map<std::string, std::string> map;
  for (const LedgerKey& key : keys) map[key.key] = key.value;
  return map;
}

std::vector<std::string> keyNames(const std::vector<LedgerKey>& keys) {
  std::vector<std::string> names;
  for (const LedgerKey& key : keys) names.push_back(key.key);
  return names;
}

TEST(LedgerKeys, AccountGroupStates) {
  struct Case {
    const char* name;
    std::optional<std::string> konto;
    bool sinteticki;
    std::string uslov;
    std::string p6, p7;
  };
  // A condition splits on ';', and a:b is a range on the left characters of kontoid. A quote is
  // escaped with a backslash inside each item, a chosen account wins over a condition, and a blank
  // condition means all accounts.
  const std::vector<Case> cases = {
      {"analytic", "2100", false, "", "and kontoid=\"2100\"", "OBUHVAĆENA KONTA: 2100 Kupci u zemlji"},
      {"synthetic", "2", true, "", "and kontoid like \"2%\"", "OBUHVAĆENA KONTA: sva koja počinju sa 2 (sintetika)"},
      {"condition", std::nullopt, false, "20;21:23", "and (kontoid like \"20%\" or LEFT(kontoid,2) between \"21\" and \"23\")",
       "OBUHVAĆENA KONTA: prema uslovu \"20;21:23\""},
      {"condition escaped item by item", std::nullopt, false, "2\" or 1=1 or \"",
       "and (kontoid like \"2\\\" or 1=1 or \\\"%\")", "OBUHVAĆENA KONTA: prema uslovu \"2\" or 1=1 or \"\""},
      {"account wins over condition", "20\"", false, "4", "and kontoid=\"20\\\"\"",
       "OBUHVAĆENA KONTA: 20\" Kupci u zemlji"},
      {"none", std::nullopt, false, "  ", "", "OBUHVAĆENA KONTA: sva konta"},
  };
  for (const Case& c : cases) {
    LedgerCriteria criteria = period();
    criteria.konto = c.konto;
    criteria.sinteticki = c.sinteticki;
    criteria.uslov = c.uslov;
    const auto keys = keyMap(ledgerKeys(ledgerReport(LedgerReport::Specifikacija), criteria, {}, kNames, ""));
    EXPECT_EQ(keys.at("p6"), c.p6) << c.name;
    EXPECT_EQ(keys.at("p7"), c.p7) << c.name;
  }
}

TEST(LedgerKeys, PartnerAndVoucherTypeCodes) {
  struct Case {
    LedgerReport report;
    bool id2;
    std::string p8, p9, p5;
  };
  // With id2 set, the partner caption uses code A1 instead of id 7. The voucher type code IZ
  // appears only on Kartica; Specifikacija shows 6 even with it set.
  const std::vector<Case> cases = {
      {LedgerReport::Kartica, false, "and partnerid=7", "OBUHVAĆENI PARTNERI: 7 \"Alfa\" d.o.o.",
       "OBUHVAĆENI NALOZI: 6 izvodi"},
      {LedgerReport::Kartica, true, "and partnerid=7", "OBUHVAĆENI PARTNERI: A1 \"Alfa\" d.o.o.",
       "OBUHVAĆENI NALOZI: IZ izvodi"},
      {LedgerReport::Specifikacija, true, "and partnerid=7", "OBUHVAĆENI PARTNERI: A1 \"Alfa\" d.o.o.",
       "OBUHVAĆENI NALOZI: 6 izvodi"},
      // The balances hide the partner group: a partner left chosen does not count.
      {LedgerReport::BrutoBilans, true, "", "OBUHVAĆENI PARTNERI: svi partneri", "OBUHVAĆENI NALOZI: 6 izvodi"},
      {LedgerReport::ZakljucniList, false, "", "OBUHVAĆENI PARTNERI: svi partneri", "OBUHVAĆENI NALOZI: 6 izvodi"},
  };
  for (const Case& c : cases) {
    LedgerCriteria criteria = period();
    criteria.partner = 7;
    criteria.vrstaNaloga = 6;
    LedgerSettings settings;
    settings.partnerKoristiID2 = settings.nalogKoristiID2 = c.id2;
    const auto keys = keyMap(ledgerKeys(ledgerReport(c.report), criteria, settings, kNames, "order by s.id"));
    EXPECT_EQ(keys.at("p8"), c.p8) << static_cast<int>(c.report) << c.id2;
    EXPECT_EQ(keys.at("p9"), c.p9) << static_cast<int>(c.report) << c.id2;
    EXPECT_EQ(keys.at("p4"), "and vnalid=6");
    EXPECT_EQ(keys.at("p5"), c.p5) << static_cast<int>(c.report) << c.id2;
  }
  // With no partner and no voucher type, both fragments are empty and the captions cover
  // everything.
  const auto none = keyMap(ledgerKeys(ledgerReport(LedgerReport::Kartica), period(), {}, kNames, "order by s.id"));
  EXPECT_EQ(none.at("p8"), "");
  EXPECT_EQ(none.at("p9"), "OBUHVAĆENI PARTNERI: svi partneri");
  EXPECT_EQ(none.at("p4"), "");
  EXPECT_EQ(none.at("p5"), "OBUHVAĆENI NALOZI: sve vrste naloga");
}

TEST(LedgerKeys, KeysComeInTheirOrder) {
  LedgerSettings settings;
  settings.firma = "Firma";
  const std::vector<std::pair<LedgerReport, std::vector<std::string>>> cases = {
      {LedgerReport::NaloziZaPeriod, {"d1", "d2", "dOd", "dDo", "p1", "p4", "p5"}},
      {LedgerReport::Kartica, {"ob", "d1", "d2", "dOd", "dDo", "p1", "p6", "p7", "p8", "p9", "p4", "p5"}},
      {LedgerReport::BrutoBilans, {"d1", "d2", "dOd", "dDo", "p1", "p6", "p7", "p8", "p9", "p4", "p5"}},
      {LedgerReport::ZakljucniList,
       {"d1", "d2", "dOd", "dDo", "p1", "aktiva", "pasiva", "rashod", "prihod", "p6", "p7", "p8", "p9", "p4", "p5"}},
  };
  for (const auto& [report, names] : cases)
    EXPECT_EQ(keyNames(ledgerKeys(ledgerReport(report), period(), settings, kNames, "order by s.id")), names);
  const auto keys = keyMap(ledgerKeys(ledgerReport(LedgerReport::BilansStanja), period(), settings, kNames, ""));
  // d1 and d2 are year.month.day; dOd and dDo are day.month.two-digit year.
  EXPECT_EQ(keys.at("d1"), "2024.03.01");
  EXPECT_EQ(keys.at("d2"), "2024.06.30");
  EXPECT_EQ(keys.at("dOd"), "01.03.24");
  EXPECT_EQ(keys.at("dDo"), "30.06.24");
  EXPECT_EQ(keys.at("p1"), "Firma");
  EXPECT_EQ(keys.at("aktiva"), "^0|^1|^2|^88");
  EXPECT_EQ(keys.at("prihod"), "^6");
}

TEST(LedgerKeys, NumbersFollowTheCheckBoxes) {
  LedgerCriteria criteria = period();
  EXPECT_EQ(ledgerNumber(ledgerReport(LedgerReport::Kartica), criteria), "43");
  EXPECT_EQ(ledgerNumber(ledgerReport(LedgerReport::Specifikacija), criteria), "44");
  // Both boxes change the card and specification numbers but not BrutoBilans.
  criteria.zbirnaKartica = criteria.subtotalKlasa = true;
  EXPECT_EQ(ledgerNumber(ledgerReport(LedgerReport::Kartica), criteria), "1137");
  EXPECT_EQ(ledgerNumber(ledgerReport(LedgerReport::Specifikacija), criteria), "1138");
  EXPECT_EQ(ledgerNumber(ledgerReport(LedgerReport::BrutoBilans), criteria), "45");
  ASSERT_NE(ledgerReportByNumber("1141"), nullptr);
  EXPECT_EQ(ledgerReportByNumber("1141")->report, LedgerReport::SintetickiBrutoBilans);
  EXPECT_EQ(ledgerReportByNumber("1137")->report, LedgerReport::Kartica);
  // An unknown number gives nullptr.
  EXPECT_EQ(ledgerReportByNumber("41"), nullptr);
}

TEST(LedgerKeys, CardOrdering) {
  // The first list is the columns of alias s, the second those of d.
  const CardColumns columns{{"id", "datum", "nalogid", "rbr", "dokument"}, {"id", "datum", "oznaka"}};
  struct Case {
    CardOrdering ordering;
    std::string text;
    std::optional<std::string> clause;
  };
  // Fixed orderings ignore the text. A free ordering is lower-cased, and each bare column is
  // qualified by the one table holding it (rbr to s.rbr, oznaka to d.oznaka). A column in both
  // tables, other aliases or tables, extra words, a trailing comma, parentheses, semicolons or
  // empty text give nullopt.
  const std::vector<Case> cases = {
      {CardOrdering::DatumDokumenta, "x", "order by s.datum,s.id"},
      {CardOrdering::DatumNaloga, "", "order by d.datum,s.id"},
      {CardOrdering::TokAzuriranja, "", "order by s.id"},
      {CardOrdering::Slobodno, "s.datum,s.id,d.datum,d.id", "order by s.datum,s.id,d.datum,d.id"},
      {CardOrdering::Slobodno, " D.Datum DESC , rbr asc", "order by d.datum desc,s.rbr asc"},
      {CardOrdering::Slobodno, "oznaka", "order by d.oznaka"},
      {CardOrdering::Slobodno, "datum", std::nullopt},  // in both tables
      {CardOrdering::Slobodno, "s.naziv", std::nullopt},
      {CardOrdering::Slobodno, "p.naziv", std::nullopt},
      {CardOrdering::Slobodno, "s.id; drop table konnal", std::nullopt},
      {CardOrdering::Slobodno, "s.datum desc desc", std::nullopt},
      {CardOrdering::Slobodno, "s.id,", std::nullopt},
      {CardOrdering::Slobodno, "(select 1)", std::nullopt},
      {CardOrdering::Slobodno, "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cardOrderClause(c.ordering, c.text, columns), c.clause) << c.text;
}

}  // namespace
}  // namespace tarvo
