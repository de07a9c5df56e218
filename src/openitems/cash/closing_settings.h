#pragma once
// What the daily closing of the cash cards works with: the accounts with their "generisati?" switches, the
// cash-partner code, the type of the voucher it creates and the optional start date.
#include <string>

#include "util/dates.h"

namespace tarvo {
class ParameterTable;
}

namespace tarvo::cash {

struct ClosingAccount {
    std::string konto;
    bool generisati = true;
};

struct CashClosingSettings {
    ClosingAccount blagajna{"2050"};                 // kontoBlagajna
    ClosingAccount pologPazara{"20091"};             // prelazniTransRnPologPazara
    ClosingAccount cek{"20092"};                     // prelazniTransRnCek
    ClosingAccount povratSredstava{"20093"};         // prelazniTransRnPovratSredstava
    ClosingAccount sintetickiKupac{"21"};            // kontoSintetickiKupac
    ClosingAccount sintetickiDobavljac{"43"};        // kontoSintetickiDobavljac
    std::string gotovinskiPartneri = "1GOT";         // the start of a cash partner's `id2`
    std::string vrstaNaloga = "2";                   // zatvBlagIdVrsteNaloga
};

// The group "koristi početni datum različit od 1.1. ?".
struct ClosingStart {
    bool nePrviPrvi = false;
    Date datumOd;                  // "gledati od datuma:"
    std::string zadnjiBrDnevnika;  // "prethodna temeljnica/br. dnevnika", e.g. "40/9"
};

// Every key with its default; a switch is on when its value in lower case is "da".
CashClosingSettings readClosingSettings(ParameterTable& parameters);
// Ticking the group: the stored start date (1 January of the year when there is none) and numbers.
ClosingStart readClosingStart(ParameterTable& parameters, int businessYear);
// The run keeps the start date ("dd.mm.yyyy") and the numbers of a ticked group.
void saveClosingStart(ParameterTable& parameters, const ClosingStart& start);

}  // namespace tarvo::cash
