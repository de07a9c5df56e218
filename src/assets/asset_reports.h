#pragma once
// The fixed-asset reports: which definition and which keys each print takes.
#include <string>
#include <string_view>

#include "util/dates.h"

namespace tarvo {
class TMyRep;
class TDataModule1;
}  // namespace tarvo

namespace tarvo::assets {

inline constexpr const char* kPopisnaLista = "1018";
inline constexpr const char* kObrazacPLDI1043 = "1156";
inline constexpr const char* kPopisnaListaSaAmortizacijom = "1157";
inline constexpr const char* kObracunAmortizacije = "1158";

// The place in an address remainder such as "71000 Sarajevo": split at blanks and commas, a first part
// beginning with a digit is the postal code, the rest joined by one blank.
std::string mjestoIzAdrese(std::string_view ostatakAdrese);

// Loads one of the four reports with the company's keys; `amDatum` is the depreciation date. False when
// the definition could not be loaded (the reason was shown).
bool pripremiIzvjestajOS(TMyRep& rep, TDataModule1& data, const std::string& number, Date amDatum);

}  // namespace tarvo::assets
