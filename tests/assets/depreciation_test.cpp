// Depreciation cases worked out by hand, to the cent.
#include <gtest/gtest.h>

#include "assets/asset_reports.h"
#include "assets/asset_rules.h"
#include "assets/depreciation.h"
#include "util/amounts.h"

namespace tarvo::assets {
namespace {

// Arguments are in the order day, month, year, as dates are written in the case names.
Date d(int day, int month, int year) {
    return Date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                std::chrono::day(static_cast<unsigned>(day))};
}

struct Case {
    const char* what;
    std::optional<Date> start;
    double value;
    double writtenOff;
    double rate;
    const char* status;
    std::optional<Date> statusDate;
    Date calculation;
    double expected;  // worked out by hand
};

// value × rate / 100 × (m2 − m1) / 12; m1 = 1 for a start in an earlier year, else start month + 1;
// m2 = end month, + 1 from the 28th.
const Case kCases[] = {
    {"whole year: 28.12. of the year before", d(28, 12, 2023), 12000, 0, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 2400.00},
    {"put into use 15.03.: months 4..12", d(15, 3, 2024), 12000, 0, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 1800.00},
    {"start 10.05., calculated 27.12.: months 6..11", d(10, 5, 2024), 10000, 0, 10, kStatusUUpotrebi, {}, d(27, 12, 2024), 500.00},
    {"disposed 15.06.: months 1..5", d(1, 2, 2022), 6000, 1500, 25, kStatusOtudjeno, d(15, 6, 2024), d(31, 12, 2024), 625.00},
    {"written off 31.08.: months 1..8", d(3, 3, 2021), 9000, 4000, 15, kStatusRashodovano, d(31, 8, 2024), d(31, 12, 2024), 900.00},
    {"disposed after the calculation date: whole year", d(1, 1, 2023), 4800, 0, 10, kStatusOtudjeno, d(15, 3, 2025), d(31, 12, 2024), 480.00},
    {"put into use in a later year", d(5, 1, 2025), 12000, 0, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 0.00},
    {"put into use on the calculation date", d(31, 12, 2024), 12000, 0, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 0.00},
    {"no start of use", {}, 12000, 0, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 0.00},
    {"disposed in an earlier year: stale figure cleared", d(1, 1, 2020), 5000, 3000, 20, kStatusOtudjeno, d(10, 10, 2023), d(31, 12, 2024), 0.00},
    {"only the remaining value", d(1, 6, 2019), 1000, 950, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 50.00},
    {"fully depreciated", d(1, 6, 2015), 1000, 1000, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 0.00},
    {"written off more than the value", d(1, 6, 2015), 1000, 1010, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 0.00},
    {"revalued: value and written-off value raised by the revaluation", d(1, 1, 2023), 12600, 2520, 20, kStatusUUpotrebi, {}, d(31, 12, 2024), 2520.00},
    {"a reduction: negative like its counterpart", d(1, 4, 2023), -1200, 0, 10, kStatusUUpotrebi, {}, d(31, 12, 2024), -120.00},
    {"a reduction capped at its remaining value", d(1, 4, 2023), -1200, -1150, 10, kStatusUUpotrebi, {}, d(31, 12, 2024), -50.00},
    {"half a cent rounds to even: 1,055 -> 1,06", d(15, 11, 2024), 126.60, 0, 10, kStatusUUpotrebi, {}, d(31, 12, 2024), 1.06},
    {"half a cent rounds to even: 1,065 -> 1,06", d(15, 11, 2024), 127.80, 0, 10, kStatusUUpotrebi, {}, d(31, 12, 2024), 1.06},
    {"rate with decimals: 1.234,56 at 12,5 % for 7 months", d(20, 5, 2024), 1234.56, 0, 12.5, kStatusUUpotrebi, {}, d(31, 12, 2024), 90.02},
};

class Depreciation : public ::testing::TestWithParam<Case> {};

// Worked example, "put into use 15.03.": m1 is 4 and m2 is 13 (31.12. is past the 28th). So 12000
// × 20 / 100 × 9 / 12 = 1800,00. Comparing in cents avoids floating-point differences below a
// cent.
TEST_P(Depreciation, MatchesTheHandWorkedFigure) {
    const Case& c = GetParam();
    TosnovnoSredstvo sredstvo;
    sredstvo.datumPocetka = c.start;
    sredstvo.vrijednost = c.value;
    sredstvo.otpisanaVrijednost = c.writtenOff;
    sredstvo.stopa = c.rate;
    sredstvo.status = c.status;
    sredstvo.datumStatusa = c.statusDate;
    sredstvo.datumObracuna = c.calculation;
    // The failure message names the case and prints the computed figure.
    EXPECT_EQ(toCents(sredstvo.amortizacija()), toCents(c.expected)) << c.what << ": " << sredstvo.amortizacija();
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Depreciation, ::testing::ValuesIn(kCases));

TEST(DepreciationCents, TiesGoToTheEvenCentBothWays) {
    // 0,5 cent -> 0; 1,5 -> 2; 2,5 -> 2; -1,5 -> -2.
    EXPECT_EQ(amortizacijaUCentima(60, 1000, 1), 0);
    EXPECT_EQ(amortizacijaUCentima(180, 1000, 1), 2);
    EXPECT_EQ(amortizacijaUCentima(300, 1000, 1), 2);
    EXPECT_EQ(amortizacijaUCentima(-180, 1000, 1), -2);
    // Read as cents, hundredths of a percent and months, this call matches the whole-year case:
    // 12000,00 at 20 % for 12 months is 240000 cents. The first call then gives 60 × 1000 / 10000
    // / 12 = 0,5 cent.
    EXPECT_EQ(amortizacijaUCentima(1200000, 2000, 12), 240000);
}

TEST(DepreciationEndDate, StatusDateCappedAtTheCalculationDate) {
    TosnovnoSredstvo sredstvo;
    sredstvo.datumObracuna = d(31, 12, 2024);
    sredstvo.status = kStatusRashodovano;
    sredstvo.datumStatusa = d(31, 8, 2024);
    // A status date before the calculation date ends the period for a written-off asset, which has
    // a write-off date but no disposal date.
    EXPECT_EQ(sredstvo.krajnjiDatum(), d(31, 8, 2024));
    EXPECT_EQ(sredstvo.datumRashodovanja(), d(31, 8, 2024));
    EXPECT_FALSE(sredstvo.datumOtudjenja());
    sredstvo.datumStatusa = d(1, 2, 2025);
    // A status date after the calculation date is capped at the calculation date.
    EXPECT_EQ(sredstvo.krajnjiDatum(), d(31, 12, 2024));
    sredstvo.status = kStatusUUpotrebi;
    sredstvo.datumStatusa = d(1, 2, 2024);
    // For an asset in use the status date is ignored, and the period runs to the calculation date.
    EXPECT_EQ(sredstvo.krajnjiDatum(), d(31, 12, 2024));
}

TEST(AssetRules, MessagesInTheirOrder) {
    AssetFacts asset{"7", kStatusOtudjeno, {}, d(1, 2, 2024), d(1, 1, 2024)};
    auto refusal = refusalForAsset(asset);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Datum zadnje promjene statusa \"otudjeno\" mora biti upisan!");
    EXPECT_EQ(refusal->field, "datumZadnjePromjeneStatusa");
    asset.datumZadnjePromjeneStatusa = d(30, 6, 2024);
    EXPECT_FALSE(refusalForAsset(asset));
    // With an empty start of use the message changes to the start-date one.
    asset.datumPocetkaUpotrebe.reset();
    EXPECT_EQ(refusalForAsset(asset)->message, kPrazanDatumPocetka);
    asset.id = " ";
    // With both the start date and the id empty, the inventory-number message wins, so the id is
    // checked first.
    EXPECT_EQ(refusalForAsset(asset)->message, kPraznInventurniBroj);

    asset = {"7", kStatusOtudjeno, d(30, 6, 2024), d(1, 2, 2024), d(10, 1, 2024)};
    // A change date must be present. A change after 30.06. is refused for a disposed asset, and a
    // change before 10.01. is refused. A change on 30.06. itself is accepted.
    EXPECT_EQ(refusalForChange(asset, {})->message, kPrazanDatumPromjene);
    EXPECT_EQ(refusalForChange(asset, d(1, 7, 2024))->message, kPromjenaPoslijeOtpisa);
    EXPECT_EQ(refusalForChange(asset, d(9, 1, 2024))->message, kPromjenaPrijePrijema);
    EXPECT_FALSE(refusalForChange(asset, d(30, 6, 2024)));
    asset.status = kStatusUUpotrebi;
    // Once the asset is back in use, the same 1.07. change is accepted.
    EXPECT_FALSE(refusalForChange(asset, d(1, 7, 2024)));
}

TEST(AssetReports, PlaceFromTheAddressRemainder) {
    EXPECT_EQ(mjestoIzAdrese("71000 Sarajevo"), "Sarajevo");
    // A leading postal number is dropped and the remaining parts are joined by single spaces,
    // without commas. Text without a number is returned as it stands.
    EXPECT_EQ(mjestoIzAdrese("75000,  Tuzla ,Slavinovići"), "Tuzla Slavinovići");
    EXPECT_EQ(mjestoIzAdrese("Banja Luka"), "Banja Luka");
    EXPECT_EQ(mjestoIzAdrese(""), "");
}

}  // namespace
}  // namespace tarvo::assets
