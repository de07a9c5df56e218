/*
 * Reads the closing's accounts, switches, cash-partner code and voucher type from the parameter
 * table, with each key's local default. It also reads and stores the optional start group.
 * readClosingStart and saveClosingStart use the same two keys, so a saved start is what the next
 * read returns.
 */
#include "openitems/cash/closing_settings.h"

#include "data/params/parameter_keys.h"
#include "data/params/parameter_table.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::cash {
namespace {

std::string read(ParameterTable& parameters, std::string_view key) {
    // A missing parameter falls back to the key's local-scope default.
    return parameters.sgetParam(key, parameterDefault(key, ParamScope::Local));
}

ClosingAccount account(ParameterTable& parameters, const std::string& key) {
    // The switch sits under the key plus "GD". It is trimmed and lower-cased, so "DA " turns it
    // on.
    return {trimmed(read(parameters, key)), utf8Lower(trimmed(read(parameters, key + "GD"))) == "da"};
}

}  // namespace

CashClosingSettings readClosingSettings(ParameterTable& parameters) {
    CashClosingSettings s;
    s.blagajna = account(parameters, "kontoBlagajna");
    s.pologPazara = account(parameters, "prelazniTransRnPologPazara");
    s.cek = account(parameters, "prelazniTransRnCek");
    s.povratSredstava = account(parameters, "prelazniTransRnPovratSredstava");
    s.sintetickiKupac = account(parameters, "kontoSintetickiKupac");
    s.sintetickiDobavljac = account(parameters, "kontoSintetickiDobavljac");
    s.gotovinskiPartneri = trimmed(read(parameters, "gotovinskiPartneri"));
    s.vrstaNaloga = trimmed(read(parameters, "zatvBlagIdVrsteNaloga"));
    return s;
}

ClosingStart readClosingStart(ParameterTable& parameters, int businessYear) {
    ClosingStart start;
    // Reading the group always marks it ticked.
    start.nePrviPrvi = true;
    // An empty or unreadable stored date gives 1 January of businessYear.
    start.datumOd = parseDate(read(parameters, "zatBlagOdDatuma"))
                        .value_or(Date{std::chrono::year(businessYear), std::chrono::January, std::chrono::day(1)});
    start.zadnjiBrDnevnika = read(parameters, "zatBlagZadBrDnevnika");
    return start;
}

void saveClosingStart(ParameterTable& parameters, const ClosingStart& start) {
    // The date and the numbers are stored together in one call.
    parameters.setParams(
        {{"zatBlagOdDatuma", formatDate(start.datumOd)}, {"zatBlagZadBrDnevnika", start.zadnjiBrDnevnika}});
}

}  // namespace tarvo::cash
