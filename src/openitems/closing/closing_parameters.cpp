/*
 * Maps each parameter key to its ClosingParameters member in tables, so that loading and both
 * saves walk the same key-member pairs. Loading reads every key with its local default, and each
 * save writes one table's keys in a single setParams call.
 */
#include "openitems/closing/closing_parameters.h"

#include <string_view>
#include <utility>

#include "data/params/parameter_keys.h"
#include "data/params/parameter_table.h"

namespace tarvo::closing {
namespace {

using Field = std::string ClosingParameters::*;

// The year-end keys, written together by saveYearEndParameters.
constexpr std::pair<std::string_view, Field> kYearEndKeys[] = {
    {"prihodKontoRLike", &ClosingParameters::prihodKontoRLike},
    {"rashodKontoRLike", &ClosingParameters::rashodKontoRLike},
    {"prenosPrihoda", &ClosingParameters::prenosPrihoda},
    {"prenosRashoda", &ClosingParameters::prenosRashoda},
    {"ukupniPrihodi", &ClosingParameters::ukupniPrihodi},
    {"ukupniRashodi", &ClosingParameters::ukupniRashodi},
    {"obavezePorNaDobit", &ClosingParameters::obavezePorNaDobit},
    {"nerasporedjenaDobit", &ClosingParameters::nerasporedjenaDobit},
    {"gubitak", &ClosingParameters::gubitak},
};

constexpr std::pair<std::string_view, Field> kVatKeys[] = {
    {"zatvaranjePDV_potraz1", &ClosingParameters::zatvaranjePDV_potraz1},
    {"zatvaranjePDV_potraz2", &ClosingParameters::zatvaranjePDV_potraz2},
    {"zatvaranjePDV_obaveza1", &ClosingParameters::zatvaranjePDV_obaveza1},
    {"zatvaranjePDV_obaveza2", &ClosingParameters::zatvaranjePDV_obaveza2},
};

// The profit tax rate's key, read on its own after the two tables.
constexpr std::pair<std::string_view, Field> kRateKey{"porezNaDobit%", &ClosingParameters::porezNaDobit};

template <size_t N>
bool save(ParameterTable& parameters, const ClosingParameters& values,
          const std::pair<std::string_view, Field> (&keys)[N]) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Rows follow the table's order, each key paired with the member's current text; the result is
    // whatever setParams returns.
    for (const auto& [key, field] : keys) rows.emplace_back(std::string(key), values.*field);
    return parameters.setParams(rows);
}

}  // namespace

ClosingParameters loadClosingParameters(ParameterTable& parameters) {
    ClosingParameters values;
    auto read = [&](std::string_view key, Field field) {
        // parameterDefault supplies the key's local default for the read.
        values.*field = parameters.sgetParam(key, parameterDefault(key, ParamScope::Local));
    };
    for (const auto& [key, field] : kYearEndKeys) read(key, field);
    for (const auto& [key, field] : kVatKeys) read(key, field);
    read(kRateKey.first, kRateKey.second);
    return values;
}

bool saveYearEndParameters(ParameterTable& parameters, const ClosingParameters& values) {
    return save(parameters, values, kYearEndKeys);
}

bool saveVatParameters(ParameterTable& parameters, const ClosingParameters& values) {
    return save(parameters, values, kVatKeys);
}

}  // namespace tarvo::closing
