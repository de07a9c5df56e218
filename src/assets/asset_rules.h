#pragma once
// The rules an asset and a change on it must meet before they are saved.
#include <optional>
#include <string>

#include "journal/tables/table_editor.h"
#include "util/dates.h"

namespace tarvo::assets {

inline constexpr const char* kPraznInventurniBroj = "Inventurni broj ne može biti prazan!";
inline constexpr const char* kProvjeriteInventurniBroj = "Provjerite inventurni broj!";
inline constexpr const char* kPrazanDatumPocetka = "Datum početka upotrebe ne smije ostati prazan!";
inline constexpr const char* kPrazanDatumPromjene = "Datum promjene ne smije ostati prazan!";
inline constexpr const char* kPromjenaPoslijeOtpisa = "Datum promjene ne smije biti noviji od datuma otpisa!";
inline constexpr const char* kPromjenaPrijePrijema = "Datum promjene mora biti noviji od datuma prijema!";
inline constexpr const char* kNemaPromjena = "Nema promjena!";

struct AssetFacts {
    std::string id;
    std::string status;
    std::optional<Date> datumZadnjePromjeneStatusa;
    std::optional<Date> datumPocetkaUpotrebe;
    std::optional<Date> datumPrijema;
};

// Why the asset cannot be saved, and the field that gets the focus.
std::optional<tables::SaveRefusal> refusalForAsset(const AssetFacts& asset);
// Why a change dated `datumPromjene` cannot be saved on the asset.
std::optional<tables::SaveRefusal> refusalForChange(const AssetFacts& asset, std::optional<Date> datumPromjene);

}  // namespace tarvo::assets
