#pragma once

// The compensation statement (report 1304): both parties, their documents side by side, the difference
// and the difference in words.

#include "openitems/compensation/compensations.h"

namespace tarvo {
class TMyRep;
}

namespace tarvo::compensation {

inline constexpr const char* kCompensationReport = "1304";

// "ss": the absolute balance, rounded to cents, in words, followed by " KM" ("nula KM" when settled).
std::string saldoUSlovima(double saldo);

// Loads report 1304 into `rep` (its context set to the company year) with the keys of compensation
// `kid`; the caller writes the document. False when the definition could not be loaded.
bool prepareCompensationPrint(TMyRep& rep, Compensations& compensations, const Kompenzacija& k, MojaFirma mojaFirma);

}  // namespace tarvo::compensation
