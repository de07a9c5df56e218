/*
 * Checks one asset, or one dated change on it, against the save rules. It returns the first
 * refusal met, with its message and the field to focus, or nothing when every rule holds.
 */
#include "assets/asset_rules.h"

#include "assets/depreciation.h"

namespace tarvo::assets {

std::optional<tables::SaveRefusal> refusalForAsset(const AssetFacts& asset) {
    // An empty id, or one made only of spaces, counts as blank.
    if (asset.id.find_first_not_of(' ') == std::string::npos) return tables::SaveRefusal{kPraznInventurniBroj, "id"};
    if (!asset.status.empty() && asset.status != kStatusUUpotrebi && !asset.datumZadnjePromjeneStatusa)
        return tables::SaveRefusal{"Datum zadnje promjene statusa \"" + asset.status + "\" mora biti upisan!",
                                   "datumZadnjePromjeneStatusa"};
    if (!asset.datumPocetkaUpotrebe) return tables::SaveRefusal{kPrazanDatumPocetka, "datumPocetkaUpotrebe"};
    return std::nullopt;
}

std::optional<tables::SaveRefusal> refusalForChange(const AssetFacts& asset, std::optional<Date> datumPromjene) {
    if (!datumPromjene) return tables::SaveRefusal{kPrazanDatumPromjene, "datumPromjene"};
    // A change dated after the status date of an asset no longer in use is refused. With no status
    // date this check is skipped.
    if (!asset.status.empty() && asset.status != kStatusUUpotrebi && asset.datumZadnjePromjeneStatusa &&
        *datumPromjene > *asset.datumZadnjePromjeneStatusa)
        return tables::SaveRefusal{kPromjenaPoslijeOtpisa, "datumPromjene"};
    if (asset.datumPrijema && *asset.datumPrijema > *datumPromjene)
        return tables::SaveRefusal{kPromjenaPrijePrijema, "datumPromjene"};
    return std::nullopt;
}

}  // namespace tarvo::assets
