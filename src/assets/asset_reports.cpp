/*
 * Prepares the fixed-asset prints. pripremiIzvjestajOS binds the report to the company year's
 * context and reloads the numbered definition. It then sets the definition's keys from the
 * company's parameters, using mjestoIzAdrese to take the place out of the address remainder.
 */
#include "assets/asset_reports.h"

#include <vector>

#include "data/company_year/tdatamodule1.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"

namespace tarvo::assets {

std::string mjestoIzAdrese(std::string_view ostatakAdrese) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : ostatakAdrese) {
        if (c == ' ' || c == ',') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    std::string place;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only a first part that starts with a digit is dropped, e.g. "71000 Sarajevo, Centar"
        // gives "Sarajevo Centar"; splitting never yields an empty part, so [0] exists.
        if (i == 0 && parts[i][0] >= '0' && parts[i][0] <= '9') continue;
        place += (place.empty() ? "" : " ") + parts[i];
    }
    return place;
}

bool pripremiIzvjestajOS(TMyRep& rep, TDataModule1& data, const std::string& number, Date amDatum) {
    rep.setContext(reportContextOf(data));
    if (!rep.Reload(number)) return false;
    const auto param = [&rep](const char* key) { return rep.context().param(key); };
    rep.SetujKljucSql("whuslov", "");
    // The inventory list takes only the company name, under p2 instead of p1.
    if (number == kPopisnaLista) {
        rep.SetujKljuc("p2", param("imeFirme"));
        return true;
    }
    rep.SetujKljuc("p1", param("imeFirme"));
    rep.SetujKljuc("JIB_JMB", param("JIB_JMB"));
    rep.SetujKljuc("ulica", param("ulica"));
    rep.SetujKljuc("ostatakAdrese", param("ostatakAdrese"));
    rep.SetujKljuc("mjestoF", mjestoIzAdrese(param("ostatakAdrese")));
    std::string djelatnost = param("vrstaDjelatnosti");
    // Falls back to the new activity code when the old one is empty.
    if (djelatnost.empty()) djelatnost = param("vrstaDjelatnosti_novaSifra");
    rep.SetujKljuc("VDj", djelatnost);
    rep.SetujKljuc("DPer", "01.01-" + formatDateShort(amDatum));
    // Only the depreciation calculation also gets the year of the depreciation date.
    if (number == kObracunAmortizacije) rep.SetujKljuc("igod", static_cast<long long>(static_cast<int>(amDatum.year())));
    return true;
}

}  // namespace tarvo::assets
