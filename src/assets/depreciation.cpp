/*
 * Works out one asset's depreciation for the calculation year in whole cents. The end date comes
 * from the status and the calculation date, and the months are counted from the start of use to
 * that end. amortizacijaUCentima turns value, rate and months into cents, and the result is capped
 * by the value not yet written off.
 */
#include "assets/depreciation.h"

#include <algorithm>
#include <cmath>

#include "util/amounts.h"

namespace tarvo::assets {
namespace {

int yearOf(Date date) { return static_cast<int>(date.year()); }
int monthOf(Date date) { return static_cast<int>(static_cast<unsigned>(date.month())); }
int dayOf(Date date) { return static_cast<int>(static_cast<unsigned>(date.day())); }

}  // namespace

long long amortizacijaUCentima(long long vrijednostCenti, long long stopaStotinke, int mjeseci) {
    // cents × (percent × 100) × months / (100 × 100 × 12), exactly, halves to the even cent.
    const long long numerator = vrijednostCenti * stopaStotinke * mjeseci;
    // 120000 = 100 for the percent × 100 for hundredths of a percent × 12 months.
    constexpr long long kDenominator = 120000;
    long long quotient = numerator / kDenominator;
    long long remainder = numerator % kDenominator;
    // C++ division truncates toward zero; a negative numerator is shifted to floor division so the
    // remainder lies in 0..119999.
    if (remainder < 0) {
        quotient -= 1;
        remainder += kDenominator;
    }
    // Half rounds to even. For example, numerator 60000 gives quotient 0 and remainder 60000,
    // which stays 0; numerator 180000 gives quotient 1 and remainder 60000, which becomes 2.
    if (2 * remainder > kDenominator || (2 * remainder == kDenominator && quotient % 2 != 0)) quotient += 1;
    return quotient;
}

std::optional<Date> TosnovnoSredstvo::datumOtudjenja() const {
    return status == kStatusOtudjeno ? datumStatusa : std::nullopt;
}

std::optional<Date> TosnovnoSredstvo::datumRashodovanja() const {
    return status == kStatusRashodovano ? datumStatusa : std::nullopt;
}

Date TosnovnoSredstvo::krajnjiDatum() const {
    std::optional<Date> end = datumOtudjenja();
    if (!end) end = datumRashodovanja();
    if (!end || *end > datumObracuna) return datumObracuna;
    return *end;
}

int TosnovnoSredstvo::mjeseciObracuna() const {
    const Date end = krajnjiDatum();
    if (!datumPocetka) return 0;
    // Counting starts from January when use began in an earlier year, else from the month after
    // the start month. For example, a start on 15 Mar and an end on 31 Dec of the same year give
    // m1 = 4, m2 = 13 and 9 months.
    const int m1 = yearOf(*datumPocetka) < yearOf(end) ? 1 : monthOf(*datumPocetka) + 1;
    // An end on the 28th or later counts its month in full.
    const int m2 = dayOf(end) < 28 ? monthOf(end) : monthOf(end) + 1;
    return m2 - m1;
}

double TosnovnoSredstvo::amortizacija() const {
    const Date end = krajnjiDatum();
    // Ended in an earlier year: nothing of this year, and no stale figure left from before.
    if (yearOf(end) < yearOf(datumObracuna)) return 0;
    // Not yet in use at the end date (also: put into use in a later year).
    if (!datumPocetka || *datumPocetka > end) return 0;
    const int months = mjeseciObracuna();
    if (months <= 0) return 0;

    // A negative value is worked as positive and the sign restored at the end, so rounding and the
    // cap behave alike both ways.
    const int sign = amountSign(vrijednost) < 0 ? -1 : 1;
    const long long value = sign * toCents(vrijednost);
    const long long written = sign * toCents(otpisanaVrijednost);
    // The percent rate becomes hundredths: 12.5 becomes 1250.
    const long long rate = std::llround(stopa * 100);
    long long result = amortizacijaUCentima(value, rate, months);
    const long long remaining = value - written;
    // The result never exceeds what is left to write off. For example, value 100.00, written off
    // 95.00 and computed 10.00 give 5.00.
    if (remaining - result < 0) result = remaining;
    // A value already written off beyond its amount gives 0, not a negative figure.
    result = std::max(result, 0LL);
    return static_cast<double>(sign * result) / 100.0;
}

}  // namespace tarvo::assets
