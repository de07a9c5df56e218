#pragma once
// The yearly work on the fixed-asset register of one finance database: the depreciation run, its
// cancellation, the carry-over into the new year and the copy from the previous year's database.
#include <optional>
#include <string>
#include <vector>

#include "util/dates.h"

namespace tarvo {
class TDM_firma;
class ParameterTable;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::assets {

inline constexpr const char* kParamAmDatum = "OS_am_datum";
inline constexpr const char* kParamRevDatum = "OS_rev_datum";

inline constexpr const char* kPitanjeAmortizacija = "Zaista želite da obračunate amortizaciju?";
inline constexpr const char* kPitanjeRevalorizacija = "Zaista želite da obračunate revalorizaciju?";
inline constexpr const char* kPitanjePrenosUNovu =
    "Da li zaista želite da uvećate otpisanu vrijednost za iznos obračunate amortizacije, kao i nabavnu i "
    "otpisanu vrijednost za iznos obračunate revalorizacije?";
inline constexpr const char* kPitanjePrenosIzPrethodne =
    "OPREZ - ako ovo uradite povratka na sadašnje podatke nema!\r\n Da li zaista želite zamijeniti postojeće "
    "tabele osnovnih sredstava i\r\n promjena na njima sa tabelama iz prethodne godine?";
inline constexpr const char* kNemaRevalStopa = "Tabela revalorizacionih stopa je prazna!";
// The run computes no amounts: the user is told where they go.
inline constexpr const char* kRevalorizacijaRucno =
    "Datum obračuna revalorizacije je upisan. Iznose revalorizacije nabavne i otpisane vrijednosti upišite ručno "
    "na sredstvima i promjenama.";
inline constexpr const char* kPrenosZavrsen =
    "Prenos završen! Amortizacija i revalorizacija su nakon prenosa poništene!";

enum class Ponistavanje { Amortizacija, Revalorizacija, Oboje };

// The message shown after a cancellation.
const char* ponistavanjePoruka(Ponistavanje what);

struct RunCounts {
    int sredstava = 0;
    int promjena = 0;
};

// The outcome of the copy from the previous year: empty `failedTable` when every table was copied.
struct CopyOutcome {
    std::string failedTable;
    std::string error;
    std::vector<std::pair<std::string, long long>> copied;      // table, rows
    std::vector<std::pair<std::string, long long>> passedOver;  // table, rows whose key the year holds already
    bool ok() const { return failedTable.empty(); }
    std::string message() const;
};

class FixedAssetRegister {
public:
    // `finDatabase` names the company year's finance database the connection reaches.
    FixedAssetRegister(db::Connection& fin, std::string finDatabase);

    // Depreciation of every asset and every change as of `datumObracuna`, written in one transaction; an amount
    // its column cannot hold rolls the whole run back (db::DbError naming the field).
    RunCounts obracunajAmortizaciju(Date datumObracuna);
    // The revaluation run: the amounts are typed by hand, so it only checks the rate row exists
    // (nothing when it does not) and counts what it would cover.
    std::optional<RunCounts> obracunajRevalorizaciju(long long revalStopeId);
    // Both tables in one transaction.
    void ponisti(Ponistavanje what);
    // Depreciation and the revaluation of written-off value into `otpisanaVrijednost`, the revaluation of
    // value into the value; the three figures to 0. Both tables in one transaction.
    void prenosUNovuGodinu();
    // Replaces the assets, their changes and the revaluation rates by those of `previousDatabase`, in one
    // transaction: either every table is replaced or nothing changes.
    CopyOutcome prenosIzPrethodneGodine(const std::string& previousDatabase);
    // The changes of one asset (after the asset is deleted).
    void brisiPromjene(const std::string& osid);
    // 1 + the largest number before the first "/" of any inventory number; 1 for an empty register.
    std::string sljedeciInventurniBroj();

    std::string table(const char* name) const;

private:
    db::Connection& fin_;
    std::string database_;
};

// The finance database of the company's previous year, as the catalogue registers it ("" with a
// message from the catalogue when there is none).
std::string prethodnaGodinaBaza(TDM_firma& catalogue, int fid, int godina);

// The date a run stores: "dd.mm.yyyy".
bool upisiDatumObracuna(ParameterTable& parameters, const char* key, Date datum);
// The date of the last run, or 31.12. of the business year when none is stored.
Date datumObracuna(ParameterTable& parameters, const char* key, int godina);

}  // namespace tarvo::assets
