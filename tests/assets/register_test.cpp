// The runs on a company's register: depreciation, cancellation, carry-over, the copy from the previous
// year, and deleting an asset with its changes.
#include <gtest/gtest.h>

#include "asset_company.h"
#include "assets/asset_register.h"
#include "data/catalogue/server_setup.h"
#include "lifecycle/demo/demo_assets.h"
#include "util/amounts.h"

namespace tarvo::test {
namespace {

using namespace tarvo::assets;

const Date kEndOfYear{std::chrono::year(2024), std::chrono::December, std::chrono::day(31)};

class Register : public AssetCompany {};

TEST_F(Register, DemoCompanyHasADozenAssets) {
    EXPECT_EQ(fin().scalar("select count(*) from osnovnosredstvo").asInt(), demo::kDemoAssets);
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena").asInt(), 2);
}

TEST_F(Register, DepreciationRunWritesEveryAssetAndChange) {
    // The six rows cover a full year, a start within the year, a write-off within it, a purchase
    // after it, a disposal before it and an asset nearly written off.
    replaceAssets({
        "'1', 'whole year', '2023-12-28', 12000, 20, 0, 'u_upotrebi', null",
        "'2', 'from March', '2024-03-15', 12000, 20, 0, 'u_upotrebi', null",
        "'3', 'written off 31.08.', '2021-03-03', 9000, 15, 4000, 'rashodovano', '2024-08-31'",
        "'4', 'next year', '2025-01-05', 12000, 20, 0, 'u_upotrebi', null",
        "'5', 'sold long ago', '2020-01-01', 5000, 20, 3000, 'otudjeno', '2023-10-10'",
        "'6', 'remaining only', '2019-06-01', 1000, 20, 950, 'u_upotrebi', null",
    });
    // Asset 5 was disposed of in 2023, so its expected 0 shows that the run overwrites the stale
    // 777 rather than skipping assets it does not depreciate.
    fin().execute("update osnovnosredstvo set amortizacija=777 where id='5'");  // stale from an earlier year
    // These three rows are what counts.promjena counts. The asset-3 change comes before that
    // asset's write-off, so its months also stop at August.
    fin().execute("insert into os_promjena (osid, datumPromjene, opis, iznos, otpisanaVrijednost) values"
                  " ('1', '2024-07-10', 'nadogradnja', 3000, 0), ('1', '2024-09-01', 'umanjenje', -600, 0),"
                  " ('3', '2024-02-02', 'servis', 1200, 0)");

    const RunCounts counts = registar().obracunajAmortizaciju(kEndOfYear);
    // All six assets are counted, those ending at 0 included, so sredstava counts rows written,
    // not rows depreciated.
    EXPECT_EQ(counts.sredstava, 6);
    EXPECT_EQ(counts.promjena, 3);
    // Traced: asset 1, received late in 2023, gets 12000 × 20 % = 2400; asset 2 from 15.03. counts
    // April to December, 12000 × 20 % × 9/12 = 1800; asset 3 written off 31.08. counts January to
    // August, 9000 × 15 % × 8/12 = 900; asset 6 would get 1000 × 20 % = 200, but only 1000 − 950 =
    // 50 is left, so it is capped at the remainder.
    const std::vector<std::pair<std::string, double>> expected = {
        {"1", 2400.00}, {"2", 1800.00}, {"3", 900.00}, {"4", 0.00}, {"5", 0.00}, {"6", 50.00}};
    // Compared as cents rather than as raw doubles; the id streamed after the check names the
    // failing asset.
    for (const auto& [id, amount] : expected) EXPECT_EQ(toCents(amortizacija(id)), toCents(amount)) << id;
    // Changes: 3000 × 20 % × 5/12 = 250; −600 × 20 % × 3/12 = −30; 1200 × 15 % × (9 − 3)/12 = 90.
    const db::ResultSet changes = fin().query("select amortizacija from os_promjena order by id");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(toCents(changes.at(0, 0).asDouble()), 25000);
    EXPECT_EQ(toCents(changes.at(1, 0).asDouble()), -3000);
    EXPECT_EQ(toCents(changes.at(2, 0).asDouble()), 9000);
}

TEST_F(Register, CancellationRestoresTheStateBeforeTheRun) {
    // Revaluation figures on asset 3 and on asset 4's change make the snapshot comparison also
    // cover fields the depreciation cancel must leave as they were.
    fin().execute("update osnovnosredstvo set revalDug=150.25, revalPot=30.10 where id='3'");
    fin().execute("update os_promjena set revalDug=12.50 where osid='4'");
    const std::string before = snapshot();
    registar().obracunajAmortizaciju(kEndOfYear);
    const std::string after = snapshot();
    ASSERT_NE(after, before) << "the run changed something";
    // Cancelling depreciation alone must bring back exactly the pre-run snapshot, revaluation
    // values included.
    registar().ponisti(Ponistavanje::Amortizacija);
    EXPECT_EQ(snapshot(), before);

    // A second run gives the revaluation cancel and the combined cancel something to undo.
    registar().obracunajAmortizaciju(kEndOfYear);
    // Cancelling revaluation zeroes revalDug and revalPot on assets and revalDug on changes, while
    // depreciation stays above zero; Oboje then clears depreciation in both tables as well.
    registar().ponisti(Ponistavanje::Revalorizacija);
    EXPECT_EQ(fin().scalar("select round(sum(revalDug)+sum(revalPot),2) from osnovnosredstvo").asDouble(), 0);
    EXPECT_EQ(fin().scalar("select round(sum(revalDug),2) from os_promjena").asDouble(), 0);
    EXPECT_GT(fin().scalar("select sum(amortizacija) from osnovnosredstvo").asDouble(), 0);
    registar().ponisti(Ponistavanje::Oboje);
    EXPECT_EQ(fin().scalar("select sum(amortizacija) from osnovnosredstvo").asDouble(), 0);
    EXPECT_EQ(fin().scalar("select sum(amortizacija) from os_promjena").asDouble(), 0);
    EXPECT_STREQ(ponistavanjePoruka(Ponistavanje::Oboje), "Amortizacija i revalorizacija poništene!");
}

TEST_F(Register, DeletingAnAssetWithAQuoteLeavesOtherChangesAlone) {
    // The first id contains double quotes and the words or "1"; the delete must treat it as a
    // plain value.
    replaceAssets({"'x\" or \"1', 'quoted', '2023-01-01', 100, 10, 0, 'u_upotrebi', null",
                   "'7', 'other', '2023-01-01', 100, 10, 0, 'u_upotrebi', null"});
    fin().execute("insert into os_promjena (osid, datumPromjene, opis, iznos) values"
                  " ('x\" or \"1', '2024-01-05', 'a', 10), ('7', '2024-01-06', 'b', 20), ('7', '2024-01-07', 'c', 30)");
    // This removes only that asset's single change and leaves asset 7's two.
    registar().brisiPromjene("x\" or \"1");
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena where osid='7'").asInt(), 2);
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena").asInt(), 2);
    // An id with single quotes matches no asset, so nothing is deleted and the count stays at 2.
    registar().brisiPromjene("x' or '1'='1");
    EXPECT_EQ(fin().scalar("select count(*) from os_promjena").asInt(), 2);
}

TEST_F(Register, NextInventoryNumber) {
    // With no assets, numbering starts at 1.
    replaceAssets({});
    EXPECT_EQ(registar().sljedeciInventurniBroj(), "1");
    replaceAssets({"'15/2020', 'a', '2020-01-01', 1, 1, 0, 'u_upotrebi', null",
                   "'7', 'b', '2020-01-01', 1, 1, 0, 'u_upotrebi', null",
                   "'A-99', 'c', '2020-01-01', 1, 1, 0, 'u_upotrebi', null"});
    // The expected "16" is the larger of 15 and 7, plus one: '15/2020' counts as 15 and 'A-99'
    // adds nothing.
    EXPECT_EQ(registar().sljedeciInventurniBroj(), "16");
}

TEST_F(Register, CarryOverAddsTheYearsFiguresAndZeroesThem) {
    // Worked figures: the run gives the asset 12000 × 20 % = 2400, and gives the 10.07. change
    // 3000 × 20 % × 5/12 = 250.
    replaceAssets({"'1', 'a', '2023-12-28', 12000, 20, 1000, 'u_upotrebi', null"});
    fin().execute("update osnovnosredstvo set revalDug=600, revalPot=120");
    fin().execute("insert into os_promjena (osid, datumPromjene, iznos, otpisanaVrijednost, revalDug, revalPot)"
                  " values ('1', '2024-07-10', 3000, 0, 60, 6)");
    registar().obracunajAmortizaciju(kEndOfYear);
    // The carry-over must follow the run, since it folds this year's figures into the opening
    // values.
    registar().prenosUNovuGodinu();
    const db::ResultSet asset = fin().query(
        "select nabavnaVrijednost, otpisanaVrijednost, amortizacija, revalDug, revalPot from osnovnosredstvo");
    // Purchase value 12000 plus revalDug 600 gives 12600.
    EXPECT_EQ(toCents(asset.at(0, 0).asDouble()), 1260000);
    // Written-off value is 1000 plus depreciation 2400 plus revalPot 120, which is 3520, written
    // as its three parts.
    EXPECT_EQ(toCents(asset.at(0, 1).asDouble()), 100000 + 240000 + 12000);
    EXPECT_EQ(asset.at(0, 2).asDouble() + asset.at(0, 3).asDouble() + asset.at(0, 4).asDouble(), 0);
    const db::ResultSet change =
        fin().query("select iznos, otpisanaVrijednost, amortizacija, revalDug, revalPot from os_promjena");
    // Change amount 3000 plus its revalDug 60 gives 3060.
    EXPECT_EQ(toCents(change.at(0, 0).asDouble()), 306000);
    // Change written-off value is 0 plus its depreciation 250 plus its revalPot 6, which is 256.
    EXPECT_EQ(toCents(change.at(0, 1).asDouble()), 25000 + 600);
}

TEST_F(Register, TransferIntoTheNextYearCarriesAssetsAndFigures) {
    // The old year is depreciated first, so the new year's carry-over has non-zero figures to
    // move.
    registar().obracunajAmortizaciju(kEndOfYear);
    const std::string previousYear = snapshot();
    // Registers the next business year in the catalogue. GetBazeFirme then fills next.db_fin with
    // its database name, and the check below stops if none was found.
    ASSERT_TRUE(registerCompanyYear(catalogue.dm, options.fid, options.naziv, kYear + 1, "PRED").ok());
    TFirma next(options.fid, options.naziv, kYear + 1);
    catalogue.dm.GetBazeFirme(next);
    ASSERT_FALSE(next.db_fin.empty());
    // What the new year holds already stays: an asset it has in common with the old year, one bought in it.
    fin().execute("insert into " + next.db_fin + ".osnovnosredstvo (id, naziv, partnerid, kontoid) values "
                  "('1', 'upisano ranije', 0, ''), ('999', 'nabavljeno u novoj godini', 0, '')");

    // The source is resolved through the catalogue rather than passed in, and must come out as
    // this year's db_fin.
    const std::string source = prethodnaGodinaBaza(catalogue.dm, options.fid, kYear + 1);
    EXPECT_EQ(source, firma.db_fin) << "found through the catalogue";
    FixedAssetRegister nextRegister(fin(), next.db_fin);
    // Asset '1' already exists in the new year, so it is passed over and keeps its name; this
    // gives kDemoAssets − 1 copied and 1 passed over. Asset '999' exists only in the new year and
    // stays untouched.
    const CopyOutcome outcome = nextRegister.prenosIzPrethodneGodine(source);
    ASSERT_TRUE(outcome.ok()) << outcome.message();
    EXPECT_EQ(outcome.copied.at(0), (std::pair<std::string, long long>{"osnovnosredstvo", demo::kDemoAssets - 1}));
    EXPECT_EQ(outcome.passedOver.at(0), (std::pair<std::string, long long>{"osnovnosredstvo", 1}));
    EXPECT_NE(outcome.message().find("osnovnosredstvo: prenesenih " + std::to_string(demo::kDemoAssets - 1) +
                                     ", preskočenih (već postoje) 1"),
              std::string::npos)
        << outcome.message();
    EXPECT_EQ(fin().scalar("select group_concat(naziv order by id) from " + next.db_fin +
                           ".osnovnosredstvo where id in ('1','999')").asString(),
              "upisano ranije,nabavljeno u novoj godini");

    nextRegister.prenosUNovuGodinu();
    // The join pairs each copied asset with its old-year row. '1' is left out because its new-year
    // row was not copied, and '999' drops out since it has no old-year row.
    const db::ResultSet carried = fin().query(
        "select n.id, round(n.otpisanaVrijednost,2), round(o.otpisanaVrijednost+o.amortizacija+o.revalPot,2),"
        " n.amortizacija, n.naziv=o.naziv from " + next.db_fin + ".osnovnosredstvo n join " + firma.db_fin +
        ".osnovnosredstvo o on o.id=n.id where n.id<>'1' order by n.id");
    ASSERT_EQ(carried.size(), static_cast<size_t>(demo::kDemoAssets - 1));
    for (const db::Row& row : carried.rows()) {
        // The new opening written-off value equals old written-off plus old depreciation plus old
        // revalPot, the same rule as in the carry-over test.
        EXPECT_EQ(toCents(row[1].asDouble()), toCents(row[2].asDouble())) << row[0].asString();
        EXPECT_EQ(row[3].asDouble(), 0);
        EXPECT_EQ(row[4].asInt(), 1);
    }
    // Both demo changes are copied.
    EXPECT_EQ(fin().scalar("select count(*) from " + next.db_fin + ".os_promjena").asInt(), 2);
    // The copy and the carry-over touch only the new year's database.
    EXPECT_EQ(snapshot(), previousYear) << "the previous year is left as it was";
}

TEST_F(Register, FailedCopyChangesNothing) {
    const std::string before = snapshot();
    // A source database that does not exist fails on the first table, osnovnosredstvo, and must
    // change nothing.
    const CopyOutcome outcome = registar().prenosIzPrethodneGodine("nema_takve_baze_os");
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.failedTable, "osnovnosredstvo");
    EXPECT_EQ(snapshot(), before);
    // The previous year's tables failing half way leave the current ones as they were.
    const std::string previous = firma.db_fin + "_os_prev";
    // This database holds only osnovnosredstvo, so the copy gets past the first table and fails on
    // os_promjena. The unchanged snapshot then shows that rows of the first table are not kept.
    fin().execute("create database " + previous);
    fin().execute("create table " + previous + ".osnovnosredstvo like " + firma.db_fin + ".osnovnosredstvo");
    fin().execute("insert into " + previous + ".osnovnosredstvo select * from " + firma.db_fin + ".osnovnosredstvo");
    const CopyOutcome halfway = registar().prenosIzPrethodneGodine(previous);
    // Dropped right after the call and before any check, so it does not outlive the test.
    fin().execute("drop database " + previous);
    EXPECT_EQ(halfway.failedTable, "os_promjena") << halfway.message();
    EXPECT_EQ(snapshot(), before);
    // Copying from the register's own database is refused.
    EXPECT_FALSE(registar().prenosIzPrethodneGodine(firma.db_fin).ok()) << "never from itself";
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace tarvo::test
