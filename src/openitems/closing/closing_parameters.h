#pragma once

// The accounts and expressions of the card closing, kept in the company year's local parameters.

#include <string>

namespace tarvo {
class ParameterTable;
}

namespace tarvo::closing {

struct ClosingParameters {
    // Revenue and expense accounts as regular expressions (the main window holds these two).
    std::string prihodKontoRLike = "^6";
    std::string rashodKontoRLike = "^5";
    std::string prenosPrihoda = "699";
    std::string prenosRashoda = "599";
    std::string ukupniPrihodi = "710";
    std::string ukupniRashodi = "711";
    std::string obavezePorNaDobit = "4810";
    std::string nerasporedjenaDobit = "3410";
    std::string gubitak = "351";
    // The pairs of VAT receivable and VAT payable accounts; a pair with an empty account is skipped.
    std::string zatvaranjePDV_potraz1 = "270";
    std::string zatvaranjePDV_obaveza1 = "470";
    std::string zatvaranjePDV_potraz2;
    std::string zatvaranjePDV_obaveza2;
    // The profit tax rate in percent, as stored.
    std::string porezNaDobit = "10";
};

// Every key read with its default (a missing key is written with it).
ClosingParameters loadClosingParameters(ParameterTable& parameters);
// BBzapamtiClick: the revenue and expense expressions and the seven accounts of the year-end closing.
// False when a key could not be written.
bool saveYearEndParameters(ParameterTable& parameters, const ClosingParameters& values);
// BBzapamtiPDVClick: the two pairs of VAT accounts.
bool saveVatParameters(ParameterTable& parameters, const ClosingParameters& values);

inline constexpr const char* kParametersNotSaved = "Parametri nisu zapamćeni!";

}  // namespace tarvo::closing
