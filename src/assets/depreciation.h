#pragma once
// The yearly depreciation of one asset or of one change on it, worked in whole cents.
#include <array>
#include <optional>
#include <string>

#include "util/dates.h"

namespace tarvo::assets {

inline constexpr const char* kStatusUUpotrebi = "u_upotrebi";
inline constexpr const char* kStatusOtudjeno = "otudjeno";
inline constexpr const char* kStatusRashodovano = "rashodovano";

// One asset, or one change of an asset, carried through the calculation.
class TosnovnoSredstvo {
public:
    std::optional<Date> datumPocetka;        // start of use of the asset, or the date of the change
    double stopa = 0;                        // yearly rate in percent, of the asset
    std::string status = kStatusUUpotrebi;   // of the asset
    std::optional<Date> datumStatusa;        // date of the last change of status
    std::optional<Date> vijekTrajanja;
    double vrijednost = 0;                   // purchase value, or the amount of the change
    double otpisanaVrijednost = 0;           // written off up to the start of the year
    Date datumObracuna{};
    std::array<double, 13> mjesecneStope{};  // revaluation rates, months 1 to 12

    // Disposal or write-off date, from the status.
    std::optional<Date> datumOtudjenja() const;
    std::optional<Date> datumRashodovanja() const;
    // The last day that counts: the status date of a disposed or written-off asset, never later than the
    // calculation date.
    Date krajnjiDatum() const;
    // The months counted, m2 - m1, before the caps (may be 0 or negative).
    int mjeseciObracuna() const;
    // The depreciation for the year of the calculation date, to the cent. An asset that ended in an earlier
    // year, or whose use starts after its end date, gets 0.
    double amortizacija() const;
};

// value × rate / 100 × months / 12 in cents, rounded half to even. Rate in hundredths of a percent.
long long amortizacijaUCentima(long long vrijednostCenti, long long stopaStotinke, int mjeseci);

}  // namespace tarvo::assets
