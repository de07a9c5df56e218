#pragma once
#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kImportFmkUsage =
    "  tarvo-admin import-fmk KOPIJA [--original FOLDER] [--kodna-strana \"mix 437 i 852\"|437|852|\"ne znam\"]\n"
    "              [--firmi N | --firma FMK:KELMA] [--zajednicki-sifrarnici [--sifrarnici-u ID]] [--godina GGGG]\n"
    "              [--bez-prethodne] [--ponovljeni] [--kalk] [--fakt] [--port P] [--ex KATALOG]\n";

// tarvo-admin import-fmk: the other package's companies from the DBF tables in KOPIJA (refreshed first from
// --original when given) into the catalogue and their company years; the log goes to the output.
int importFmkCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
