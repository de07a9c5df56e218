#pragma once
#include <array>
#include <string>
#include <vector>

namespace tarvo {

class TDM_firma;

// One stored transfer: up to four queries on the old year's database of a role, each filling a table of
// the new year's database; tables 2 to 4 take the id inserted for table 1 in their link column.
struct PrenosDefinition {
    int id = 0;
    std::string opis;
    int vbid = 0;
    std::string vbNaziv;  // "prodaja", "finansije", "materijal", "opl"
    std::string vrsta;    // "stanje" or "ostalo"
    std::array<std::string, 4> tables;
    std::array<std::string, 4> queries;
    std::array<std::string, 4> links;  // links[0] is unused
};

// The definitions of a kind, by id, with the role name from `vbaze`.
std::vector<PrenosDefinition> loadDefinitions(TDM_firma& catalogue, const std::string& vrsta);

// Installs the shipped definitions (replacing rows of the same id); the family folder's
// "tabele/prenos.sql" wins and is written from the shipped one when missing. Returns "OK" or "GREŠKA!"
// followed by the reason.
std::string installDefaultDefinitions(TDM_firma& catalogue);
// The same, only when `prenos` is empty; "" when nothing had to be done.
std::string ensureDefaultDefinitions(TDM_firma& catalogue);

}  // namespace tarvo
