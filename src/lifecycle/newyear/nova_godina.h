#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/firma.h"

namespace tarvo {

class CompanyLease;
class TDM_firma;
namespace db {
class Connection;
}
class UserPrompt;

// One check list of the new-year window: an application's table list with the ticks that say whose rows
// are carried over.
struct ListaTabela {
    std::string aplikacija;  // "Tarvo", "Kvedo", "Rulenbaro", "Zelu", "Zelu_virmani"
    std::vector<std::pair<std::string, bool>> tabele;
};

struct NovaGodinaOpcije {
    int godina = 0;                  // the year to open
    std::vector<ListaTabela> liste;  // in the order they are handled
    // "Generisati početno stanje" on the four tabs.
    bool stanjeTarvo = false;
    bool stanjeKvedo = false;
    bool stanjeRulenbaro = false;
    bool stanjeZelu = false;
    // "kopiraj obračune koji pripadaju novoj godini".
    bool obracuniZelu = true;
};

// The window's initial choice: the five lists in order, each table ticked by its carry-over flag, no
// opening balances, payroll runs copied.
NovaGodinaOpcije pocetneOpcije(int godina);

struct NovaGodinaRezultat {
    std::vector<int> otvorene;          // companies whose year was opened
    std::vector<std::string> failures;  // what went wrong, company by company
    bool vecOtvorena = false;           // a company's year was open, and whole, already
};

// The opening balances take every open card; revenue and expense cards (classes 5 and 6) left open would
// carry last year's result into the new year's income statement. The warning when `stara`'s books still
// have such cards, "" when they have none. Throws db::DbError.
std::string upozorenjeZaPrihodeIRashode(db::Connection& connection, const TFirma& stara);

// "Otvori novu godinu!": for one company (the year being left, with its databases) or for every company
// of the catalogue in its current year. For each company the new databases and their tables are made
// first and filled with the carried-over rows; only then the catalogue moves the company into the new year
// (one transaction). When anything of that fails the catalogue stays as it was and the databases this
// run created are dropped again. Afterwards come the opening balances (each in one transaction of its
// own), the payroll runs of the new year and the new year's working month. A year that already has
// databases registered is refused, never opened twice, unless a killed run left it unfinished: then the
// rerun carries what came after the catalogue. Runs for one company never overlap (its lease), and
// databases a killed run left before the catalogue changed are completed, never filled twice. Every statement goes to the log first; messages
// and the final "OTVARANJE NOVE GODINE JE IZVRŠENO!" go through the prompt. The catalogue connection is
// back on its database afterwards, whatever happened.
class OtvaranjeNoveGodine {
public:
    using Log = std::function<void(const std::string&)>;

    OtvaranjeNoveGodine(TDM_firma& catalogue, UserPrompt& prompt, Log log = {});

    NovaGodinaRezultat otvori(const std::optional<TFirma>& staraFirma, const NovaGodinaOpcije& opcije);

private:
    struct NovaFirma;
    // The closing message, with what failed.
    NovaGodinaRezultat zavrsi(NovaGodinaRezultat& rezultat);
    // The year a killed run was opening `godina` from, when it registered the year and did not finish.
    std::optional<int> nedovrsenaGodina(int fid, int godina);
    // False when the company's year was not opened.
    bool otvoriFirmu(const TFirma& stara, const NovaGodinaOpcije& opcije, NovaGodinaRezultat& rezultat);
    bool napraviBaze(const TFirma& stara, NovaFirma& nova, const NovaGodinaOpcije& opcije, NovaGodinaRezultat& rezultat);
    void prenesiTabele(const TFirma& stara, const NovaFirma& nova, const NovaGodinaOpcije& opcije,
                       NovaGodinaRezultat& rezultat);
    void upisiUKatalog(const TFirma& stara, const NovaFirma& nova);
    void ukloniNapravljeneBaze(const NovaFirma& nova);
    void pocetnaStanja(const TFirma& stara, const NovaGodinaOpcije& opcije, bool zelu, CompanyLease& lease,
                       NovaGodinaRezultat& rezultat);
    void obracuniNoveGodine(const TFirma& stara, const NovaFirma& nova, NovaGodinaRezultat& rezultat);
    void execute(const std::string& sql);

    TDM_firma& catalogue_;
    UserPrompt& prompt_;
    Log log_;
    bool virmaniGotovi_ = false;
};

}  // namespace tarvo
