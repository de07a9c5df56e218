#pragma once
#include <array>
#include <string>
#include <string_view>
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

// The columns "omogući ispravke vrsta prenosa" lets the user change, in the grid's order.
const std::vector<std::string>& editableDefinitionColumns();
// A definition's value of one of those columns.
std::string definitionField(const PrenosDefinition& definition, std::string_view column);
// Writes one field of a stored definition. Throws std::invalid_argument with the user's message for a
// column that may not be changed, a text longer than its column or a `vbid` that is no database role;
// db::DbError when the server refuses.
void saveDefinitionField(TDM_firma& catalogue, int id, const std::string& column, const std::string& value);

// Installs the shipped definitions (replacing rows of the same id); the family folder's
// "tabele/prenos.sql" wins and is written from the shipped one when missing. Returns "OK" or "GREŠKA!"
// followed by the reason.
std::string installDefaultDefinitions(TDM_firma& catalogue);
// The same, only when `prenos` is empty; "" when nothing had to be done.
std::string ensureDefaultDefinitions(TDM_firma& catalogue);

}  // namespace tarvo
