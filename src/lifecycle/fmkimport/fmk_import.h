#pragma once
// "Prenos podataka iz FMK u KELMA": companies kept in the other package's DBF tables taken over into the
// catalogue and the company years' databases.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lifecycle/fmkimport/fmk_text.h"

namespace tarvo {

class TDM_firma;

namespace fmkimport {

inline constexpr int kProgressMax = 300000;
inline constexpr const char* kPrenosZavrsen = "PRENOS ZAVRŠEN!";
inline constexpr const char* kPrenosNijeIzvrsen = "GREŠKA! Prenos nije izvršen.";
inline constexpr const char* kPitanjePonovljeniPrenos =
    "Ponovljeni prenos briše sadržaj tabela u KELMA-u prije prenošenja (kontni plan, partneri, vrste naloga, "
    "artikli, nalozi i stavke). Nastaviti?";
inline constexpr const char* kPelkoNijeMoguc =
    "Prenos Pelko->KELMA nije moguć: nije poznato koja kolona (p1, p2, ...) tabela EPMD i FPDP nosi koji podatak.";

// A company of the package (`source`, the n of its folders) and the company it becomes.
struct FmkCompany {
    int source = 1;
    int target = 1;
};
// Companies 1 to `count`, each into the company of the same number.
std::vector<FmkCompany> firstCompanies(int count);

struct FmkImportOptions {
    std::filesystem::path original;  // "Lokacija originala FMK"
    std::filesystem::path copy;      // "Lokacija kopije FMK": the tables read
    bool refreshCopy = true;
    std::vector<FmkCompany> companies = firstCompanies(50);
    bool separateCodeTables = true;  // SIF + n per company, else SIF once
    int sharedCodeTarget = 1;        // the company the shared code tables go into
    bool fin = true;                 // vouchers and parameters; KALK and FAKT only widen the refresh
    bool kalk = false;
    bool fakt = false;
    int currentYear = 2012;
    bool previousYear = true;
    bool repeat = false;  // "Ponovljeni prenos": empty each target table first
    FmkKodnaStrana kodnaStrana = FmkKodnaStrana::Mix437i852;
};

// The window's defaults for the two locations: the package's base folder in the home folder, the copy in
// the family folder.
std::filesystem::path defaultOriginalLocation();
std::filesystem::path defaultCopyLocation();

struct FmkImportCallbacks {
    std::function<void(const std::string&)> log;
    std::function<void(int)> progress;  // 0 to kProgressMax
    // Asked once, with kPitanjePonovljeniPrenos, before a repeated import empties its first table.
    std::function<bool(const std::string&)> confirm;
};

struct FmkImportResult {
    int failures = 0;  // files and steps that were not done (each in the log)
    bool cancelled = false;  // the user kept the tables of a repeated import
    bool completed = false;  // every pass ran to its end ("PRENOS ZAVRŠEN!")
    bool ok() const { return failures == 0 && completed; }
};

// The import: for each pass (the previous year, when chosen, then the current one) the shared code tables,
// then each company: its databases registered and created, its code tables, parameters and vouchers.
// A refresh that may not run (a location missing, or one inside the other) stops it before anything; so
// does an empty company list. A file that cannot be taken over is logged and the next one follows.
FmkImportResult importFromFmk(TDM_firma& catalogue, const FmkImportOptions& options,
                              const FmkImportCallbacks& callbacks);

}  // namespace fmkimport
}  // namespace tarvo
