#pragma once

#include <string>
#include <vector>

namespace tarvo::admin {

inline constexpr const char* kOpenItemsUsage =
    "  tarvo-admin ios --company ID --year GGGG [--konto PREFIKS] [--od DD.MM.GGGG] [--do DD.MM.GGGG]\n"
    "              [--asistent TOLERANCIJA] [--partner ID | --svi | --specifikacija [--flowing]] [--port P]\n"
    "              [--ex KATALOG] [-o FAJL.pdf]\n"
    "  tarvo-admin kompenzacija BROJ --company ID --year GGGG [--moja-firma duznik|povjerilac] [--port P]\n"
    "              [--ex KATALOG] -o FAJL.pdf\n";

// Statements of open items: the assistant that closes balanced documents, then the statement for one
// partner or for all, or the "Specifikacija"; through the same core as the window.
int openItemsCommand(const std::vector<std::string>& args);
// The compensation statement of one compensation.
int compensationCommand(const std::vector<std::string>& args);

}  // namespace tarvo::admin
