#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/roles.h"

namespace tarvo {

class TDM_firma;
class TFirma;

// One tab of the populate window: an application's table list with its ticks.
struct PopunaLista {
    std::string aplikacija;  // "Tarvo", "Kvedo", "Rulenbaro", "Zelu"
    bool potvrdjeno = false; // "potvrdi izbor tabela za prenos sadržaja"
    std::vector<std::pair<std::string, bool>> tabele;
};

// The global parameters naming the template databases, by role, with their defaults.
struct IzvornaBaza {
    DbRole role;
    const char* aplikacija;
    const char* kljuc;         // "ImeDBIzvoraTarvo", ...
    const char* podrazumijevano;  // "finansije", ...
};
const std::vector<IzvornaBaza>& izvorneBaze();

// The four tabs in order, each table ticked by its carry-over flag, none confirmed.
std::vector<PopunaLista> pocetnePopune();

// "KREIRAJ BAZE I PREUZMI ODABRANE TABELE": the company's four databases, then for every confirmed tab each
// table of its list once (the first tab that names it decides), created in the company's database of its
// role and, when ticked, filled with the rows of the template database of that role (`izvori`). A template
// that does not exist is refused before anything is made. A table that already exists keeps its rows.
// Every statement goes to the log. Throws db::DbError (with the server's text) when a statement is
// refused: what was made until then stays. The catalogue connection is back on its database afterwards.
void kreirajIPreuzmi(TDM_firma& catalogue, const TFirma& firma, const std::vector<PopunaLista>& liste,
                     const std::map<DbRole, std::string>& izvori, const std::function<void(const std::string&)>& log);

}  // namespace tarvo
