/*
 * Checks computeSynthesis and storeSynthesis against books posted by the test helpers. The fixture
 * builds the year-end tables, posts the known books and loads the default finsinteza rows. Each
 * test then computes figures for 2024, with SynthesisSources supplying callbacks for progress, the
 * previous year's database and other years' workbooks, and stores them in finsinpodaci.
 * computeSynthesis only returns figures and warnings, so nothing is written until storeSynthesis
 * runs, and the failed-query test relies on that split. storedPositions reads the stored rows
 * back, keyed by kratki_opis.
 */
#include "yearend/synthesis.h"

#include <gtest/gtest.h>

#include <map>

#include "data/db/error.h"
#include "data/schema/default_rows.h"
#include "test_server.h"
#include "util/amounts.h"
#include "workbook_files.h"
#include "year_end_books.h"

namespace tarvo {
namespace {

// One stored row as read back: code is kratki_opis, kind is izvj_svojstvo.
struct Position {
  std::string code;
  std::string kind;
  SynthesisFigures figures;
};

class SynthesisTest : public ::testing::Test {
 protected:
  // The order matters: the tables must exist before the books are posted and before the default
  // definition rows are loaded into them.
  void SetUp() override {
    test::createYearEndTables(connection);
    test::postKnownBooks(connection);
    // An assertion here stops every test of the fixture, so none of them compares figures against
    // a definition that failed to load.
    ASSERT_EQ(akoTrebaDodajDefaultZapise(connection, "finsinteza", "PRED").outcome, DefaultRowsResult::Loaded);
  }

  // The stored figures by position code, current year only.
  std::map<std::string, Position> storedPositions() {
    // Columns 2 to 11 are the ten figures, in the same order as the pointer array below. kor_god=0
    // keeps only the current-year definitions.
    const db::ResultSet rows = connection.query(
        "select f.kratki_opis,f.izvj_svojstvo,p.iznosd,p.iznosp,p.saldod,p.saldop,p.psiznosd,p.psiznosp,p.psaldod,"
        "p.psaldop,p.tpiznosd,p.tpiznosp,p.id from finsinpodaci p join finsinteza f on f.id=p.sinteza_id "
        "where f.kor_god=0 order by p.id");
    std::map<std::string, Position> positions;
    for (const db::Row& row : rows.rows()) {
      SynthesisFigures f;
      // The order of these pointers must match the select list; the figure at column 2 + i is
      // written through fields[i].
      double* fields[] = {&f.iznosd,   &f.iznosp,   &f.saldod,  &f.saldop,   &f.psiznosd,
                          &f.psiznosp, &f.psaldod,  &f.psaldop, &f.tpiznosd, &f.tpiznosp};
      for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = row[2 + i].asDouble();
      // If two rows share a kratki_opis, the later id overwrites the earlier one in the map.
      positions[row[0].asString()] = Position{row[0].asString(), row[1].asString(), f};
    }
    return positions;
  }

  // Members are initialised in declaration order, so the scratch database exists before connection
  // connects to it.
  test::ScratchDatabase database{"ye"};
  db::Connection connection = database.connect();
};

TEST_F(SynthesisTest, PositionsEqualTheHandComputedFigures) {
  SynthesisSources sources;
  int lastDone = -1;
  // Every report must have done ≤ total. Only the last done value is kept and checked.
  sources.progress = [&](int done, int total) {
    EXPECT_LE(done, total);
    lastDone = done;
  };
  // With no financeDatabase callback the previous year cannot be read, and that yields exactly one
  // warning naming 2023.
  const SynthesisOutcome outcome = computeSynthesis(connection, 2024, sources);
  ASSERT_EQ(outcome.warnings.size(), 1u);  // the previous year has no database
  EXPECT_NE(outcome.warnings[0].find("2023"), std::string::npos);
  storeSynthesis(connection, outcome.figures);
  EXPECT_EQ(lastDone, 80);

  const auto positions = storedPositions();
  // The default definition has 40 current-year positions, all of which must be stored.
  ASSERT_EQ(positions.size(), 40u);
  struct Expected {
    const char* code;
    double iznosd, iznosp, saldod, saldop, psiznosd, psiznosp, psaldod, psaldop, tpiznosd, tpiznosp;
  };
  // The figures are related. For "003", saldod 38500 = 50000 − 11500; psaldod 40000 = 50000 −
  // 10000; tpiznosp 1500 = 11500 − 10000. So the turnover fields are the sums minus the opening
  // sums. For "012", tpiznosd 6300 = 11300 − 5000.
  const Expected expected[] = {
      {"003", 50000, 11500, 38500, 0, 50000, 10000, 40000, 0, 0, 1500},
      {"012", 11300, 5000, 6300, 0, 5000, 0, 5000, 0, 6300, 5000},
      {"013", 14700, 6000, 8700, 0, 3000, 0, 3000, 0, 11700, 6000},
      {"101", 0, 30000, 0, 30000, 0, 30000, 0, 30000, 0, 0},
      {"104", 0, 8000, 0, 8000, 0, 8000, 0, 8000, 0, 0},
      {"107", 7500, 10300, 0, 2800, 0, 0, 0, 0, 7500, 10300},
      {"110", 5000, 17700, 0, 12700, 0, 10000, 0, 10000, 5000, 7700},
      {"202", 0, 10000, 0, 10000, 0, 0, 0, 0, 0, 10000},
      {"205", 2000, 0, 2000, 0, 0, 0, 0, 0, 2000, 0},
      {"206", 4000, 0, 4000, 0, 0, 0, 0, 0, 4000, 0},
      {"208", 1500, 0, 1500, 0, 0, 0, 0, 0, 1500, 0},
      {"210", 0, 300, 0, 300, 0, 0, 0, 0, 0, 300},
  };
  for (const Expected& e : expected) {
    const SynthesisFigures& f = positions.at(e.code).figures;
    const double got[] = {f.iznosd, f.iznosp, f.saldod, f.saldop, f.psiznosd, f.psiznosp, f.psaldod, f.psaldop,
                          f.tpiznosd, f.tpiznosp};
    const double want[] = {e.iznosd, e.iznosp, e.saldod, e.saldop, e.psiznosd, e.psiznosp, e.psaldod, e.psaldop,
                           e.tpiznosd, e.tpiznosp};
    // The index i names the field in a failure message, in the order iznosd, iznosp, saldod, …,
    // tpiznosp.
    for (std::size_t i = 0; i < std::size(got); ++i) EXPECT_TRUE(sameAmount(got[i], want[i])) << e.code << " #" << i;
  }
  // Every other position is empty, and the off-balance accounts (class 8) are in none.
  double assets = 0, equityAndLiabilities = 0, revenue = 0, expense = 0;
  for (const auto& [code, position] : positions) {
    // e.code is a C string compared with a std::string, so this compares text, not pointers.
    const bool listed = std::any_of(std::begin(expected), std::end(expected), [&](const Expected& e) { return e.code == code; });
    if (!listed) {
      EXPECT_TRUE(isZeroAmount(position.figures.iznosd) && isZeroAmount(position.figures.iznosp)) << code;
    }
    // Assets and expenses count debit minus credit; equity and liabilities and revenue count
    // credit minus debit. Each total therefore comes out positive.
    const double net = position.figures.saldod - position.figures.saldop;
    if (position.kind == "AKTIVA") assets += net;
    if (position.kind == "PASIVA") equityAndLiabilities -= net;
    if (position.kind == "PRIHOD") revenue -= net;
    if (position.kind == "RASHOD") expense += net;
  }
  // 53500 is the saldod of "003", "012" and "013" together: 38500 + 6300 + 8700. Revenue minus
  // expense must equal the saldop of "107", which is 2800.
  EXPECT_TRUE(sameAmount(assets, 53500));
  EXPECT_TRUE(sameAmount(assets, equityAndLiabilities));
  EXPECT_TRUE(sameAmount(revenue - expense, positions.at("107").figures.saldop));
  // The first stored row has id 1.
  EXPECT_EQ(connection.scalar("select min(id) from finsinpodaci").asInt(), 1);
}

// A second scratch database holds one balanced document of 400.10 between accounts 200 and 610.
// This is the only content the previous-year positions can draw from.
TEST_F(SynthesisTest, PreviousYearComesFromTheOtherYearsBooks) {
  test::ScratchDatabase previous{"yp"};
  db::Connection other = previous.connect();
  test::createYearEndTables(other);
  other.execute("insert into nalog(id,vnalid) values(1,2)");
  other.execute("insert into konnal(nalogid,rbr,kontoid,partnerid,duguje,potrazuje,v1) values"
                "(1,1,'200',0,400.10,0,''),(1,2,'610',0,0,400.10,'')");
  SynthesisSources sources;
  // The callback must be asked for the year before 2024. It returns the scratch database's name,
  // so no warning is produced.
  sources.financeDatabase = [&](int year) -> std::optional<std::string> {
    EXPECT_EQ(year, 2023);
    return previous.name();
  };
  const SynthesisOutcome outcome = computeSynthesis(connection, 2024, sources);
  EXPECT_TRUE(outcome.warnings.empty());
  storeSynthesis(connection, outcome.figures);
  const db::ResultSet rows = connection.query(
      "select f.kratki_opis,p.saldod,p.saldop from finsinpodaci p join finsinteza f on f.id=p.sinteza_id "
      "where f.izvj_svojstvo='->PretGod' and (p.saldod<>0 or p.saldop<>0) order by f.kratki_opis");
  // Sorted by kratki_opis: "012" carries the debit in saldod (column 1), and "107" carries the
  // credit in saldop (column 2).
  ASSERT_EQ(rows.size(), 3u);  // cash, the open result and the sales
  EXPECT_EQ(rows.at(0, 0).asString(), "012");
  EXPECT_DOUBLE_EQ(rows.at(0, 1).asDouble(), 400.10);
  EXPECT_EQ(rows.at(1, 0).asString(), "107");
  EXPECT_DOUBLE_EQ(rows.at(1, 2).asDouble(), 400.10);
  EXPECT_EQ(rows.at(2, 0).asString(), "202");
}

TEST_F(SynthesisTest, FailedQueryKeepsThePreviousFigures) {
  // Stores a first, valid result, so there is something that a failing computation could disturb.
  storeSynthesis(connection, computeSynthesis(connection, 2024, {}).figures);
  const long long before = connection.scalar("select count(*) from finsinpodaci").asInt();
  // The iznosd expression names a column that does not exist, so the query built for this
  // definition fails.
  connection.execute("insert into finsinteza(kratki_opis,reg_uslov,iznosd) values('X','^2','nema_kolone')");
  // The throw comes out of computeSynthesis, before any storeSynthesis, so the row count stored
  // earlier must stay the same.
  EXPECT_THROW(computeSynthesis(connection, 2024, {}), db::DbError);
  EXPECT_EQ(connection.scalar("select count(*) from finsinpodaci").asInt(), before);
}

TEST_F(SynthesisTest, QueryShapesFollowTheDefinition) {
  // Only the five definitions below exist, so each stored row maps to one of them in id order.
  connection.execute("delete from finsinteza");
  connection.execute(
      "insert into finsinteza(id,reg_uslov,iznosd,iznosp,gledajpstanje) values"
      "(1,'^2\"0','duguje','potrazuje','da'),"   // a quote in the pattern is a value, not SQL
      "(2,'^20','duguje','','da'),"              // no credit expression
      "(3,'','','','da'),"                       // nothing to sum
      "(4,'','duguje','potrazuje','ne'),"        // every account, no opening balance
      "(5,'^20','potrazuje','duguje','da')");    // expressions are SQL as written
  storeSynthesis(connection, computeSynthesis(connection, 2024, {}).figures);
  const db::ResultSet rows = connection.query(
      "select sinteza_id,iznosd,iznosp,saldod,saldop,psiznosd,psiznosp,tpiznosd,tpiznosp from finsinpodaci order by id");
  ASSERT_EQ(rows.size(), 5u);
  // The columns are iznosd, iznosp, saldod, saldop, psiznosd, psiznosp, tpiznosd, tpiznosp. Row 2
  // sums only debits: 11300 with opening 5000, giving turnover 6300. Row 4 matches every account,
  // and the posted books balance, so 89200 appears on both sides. Because gledajpstanje is 'ne',
  // its opening is 0. Row 5 swaps the expressions, so row 2's debit figures appear as credits.
  const double expected[5][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {11300, 0, 11300, 0, 5000, 0, 6300, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {89200, 89200, 0, 0, 0, 0, 89200, 89200},
      {5000, 11300, 0, 6300, 0, 5000, 5000, 6300},
  };
  for (std::size_t r = 0; r < 5; ++r) {
    // One stored row per definition, with sinteza_id following the definitions' ids 1 to 5.
    EXPECT_EQ(rows.at(r, 0).asInt(), static_cast<long long>(r + 1));
    for (std::size_t c = 0; c < 8; ++c) EXPECT_DOUBLE_EQ(rows.at(r, c + 1).asDouble(), expected[r][c]) << r << "," << c;
  }
}

// Combines the per-test folder and fixture workbook from WorkbookFiles with a scratch database.
// The tables are created in the test body, not in SetUp.
class SynthesisWorkbookTest : public workbook::testing::WorkbookFiles {
 protected:
  test::ScratchDatabase database{"yx"};
  db::Connection connection = database.connect();
};

// Negative kor_god values point at earlier years' workbooks: −1 reads the 2023 file, which is the
// fixture, and −2 reads 2022, which does not exist.
TEST_F(SynthesisWorkbookTest, CellsOfAnotherYearsWorkbook) {
  test::createYearEndTables(connection);
  connection.execute(
      "insert into finsinteza(id,kor_god,izvor_druge_godine,eid_druga_godina,sheet_ime) values"
      "(1,-1,'excel','B1',''),"            // B.Uspjeha by default
      "(2,-1,'excel','A2','B.Uspjeha'),"   // text: 0
      "(3,-1,'excel','A99','B.Uspjeha'),"  // beyond the sheet: no row
      "(4,-1,'excel','A2','UnosPod'),"     // a number with decimals
      "(5,-2,'excel','A1','')");           // that year's workbook is missing
  SynthesisSources sources;
  // The 2022 path is inside the test folder but never created, which yields the single warning
  // checked below.
  sources.inputWorkbook = [&](int year) { return year == 2023 ? fixture_ : folder_ / "ZO_PRED_2022.xlsx"; };
  const SynthesisOutcome outcome = computeSynthesis(connection, 2024, sources);
  ASSERT_EQ(outcome.warnings.size(), 1u);
  EXPECT_NE(outcome.warnings[0].find("ZO_PRED_2022.xlsx ne postoji ili je zauzet!"), std::string::npos);
  std::map<int, SynthesisFigures> byId;
  for (const auto& f : outcome.figures) byId[f.sintezaId] = f;
  // Only ids 1, 2 and 4 produce figures: id 3's cell lies beyond the sheet, and id 5's workbook is
  // missing.
  ASSERT_EQ(byId.size(), 3u);
  // B1 on B.Uspjeha holds 8. The value is used as the debit sum, so it also appears as saldod and
  // tpiznosd, and iznosp stays 0.
  EXPECT_DOUBLE_EQ(byId.at(1).iznosd, 8);
  EXPECT_DOUBLE_EQ(byId.at(1).saldod, 8);
  EXPECT_DOUBLE_EQ(byId.at(1).tpiznosd, 8);
  EXPECT_DOUBLE_EQ(byId.at(1).iznosp, 0);
  EXPECT_DOUBLE_EQ(byId.at(2).iznosd, 0);
  EXPECT_DOUBLE_EQ(byId.at(4).iznosd, 1234.56);
}

TEST(SynthesisFiguresTest, BalancesAreTakenAtWholeCents) {
  // 0.1 + 0.2 − 0.3 is a tiny positive double rather than 0. Taking the balance at whole cents
  // makes both saldod and saldop exactly 0, which EXPECT_EQ checks without tolerance.
  const SynthesisFigures f = figuresFromSums(1, 0.1 + 0.2, 0.3, 0, 0);
  EXPECT_EQ(f.saldod, 0);
  EXPECT_EQ(f.saldop, 0);
  // Sums of 150 and 30 with an opening of 100: saldod = 150 − 30 = 120, tpiznosd = 150 − 100 = 50,
  // and tpiznosp = 30 − 0 = 30.
  const SynthesisFigures g = figuresFromSums(1, 150, 30, 100, 0);
  EXPECT_DOUBLE_EQ(g.saldod, 120);
  EXPECT_DOUBLE_EQ(g.psaldod, 100);
  EXPECT_DOUBLE_EQ(g.tpiznosd, 50);
  EXPECT_DOUBLE_EQ(g.tpiznosp, 30);
}

}  // namespace
}  // namespace tarvo
