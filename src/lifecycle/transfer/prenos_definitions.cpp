/*
 * Reads, edits and seeds the transfer definitions kept in the catalogue's prenos table.
 * loadDefinitions maps every row of one kind to a PrenosDefinition, taking the role name from
 * vbaze. definitionField and saveDefinitionField read and write one editable column by name.
 * ensureDefaultDefinitions runs the shipped prenos.sql through installDefaultDefinitions only
 * while the table is empty.
 */
#include "lifecycle/transfer/prenos_definitions.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/db/script.h"
#include "util/paths.h"
#include "util/sqltext.h"

namespace tarvo {

std::vector<PrenosDefinition> loadDefinitions(TDM_firma& catalogue, const std::string& vrsta) {
    const std::string ex = catalogue.names().ex;
    // The left join keeps definitions whose vbid has no vbaze row; ordering by id gives callers a
    // stable first match.
    const db::ResultSet rows = catalogue.MyConnection1().query(
        "select p.*,v.naziv as vbNaziv from " + ex + ".prenos p left join " + ex + ".vbaze v on v.id=p.vbid where p.vrsta=\"" +
        escapeSqlString(vrsta) + "\" order by p.id");
    std::vector<PrenosDefinition> definitions;
    for (size_t i = 0; i < rows.size(); ++i) {
        PrenosDefinition d;
        d.id = static_cast<int>(rows.at(i, "id").asInt());
        d.opis = rows.at(i, "opis").asString();
        d.vbid = static_cast<int>(rows.at(i, "vbid").asInt());
        d.vbNaziv = rows.at(i, "vbNaziv").asString();
        d.vrsta = rows.at(i, "vrsta").asString();
        for (size_t n = 0; n < 4; ++n) {
            d.tables[n] = rows.at(i, "imetabele" + std::to_string(n + 1)).asString();
            d.queries[n] = rows.at(i, "upittab" + std::to_string(n + 1)).asString();
            // Table 1 has no link column, so links[0] stays empty.
            if (n > 0) d.links[n] = rows.at(i, "atrvezesat" + std::to_string(n + 1)).asString();
        }
        definitions.push_back(std::move(d));
    }
    return definitions;
}

namespace {

// The longest text each editable column keeps, in characters.
size_t widthOf(std::string_view column) {
    if (column == "opis") return 255;
    if (column.starts_with("upittab")) return 4000;
    return 30;
}

size_t characters(std::string_view utf8) {
    // Counts every byte that is not a UTF-8 continuation byte, so "š" (two bytes) counts as one
    // character.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

const std::vector<std::string>& editableDefinitionColumns() {
    static const std::vector<std::string> columns{
        "opis",       "vbid",       "imetabele1", "upittab1",   "imetabele2", "atrvezesat2", "upittab2",
        "imetabele3", "atrvezesat3", "upittab3",  "imetabele4", "atrvezesat4", "upittab4"};
    return columns;
}

std::string definitionField(const PrenosDefinition& d, std::string_view column) {
    if (column == "opis") return d.opis;
    if (column == "vbid") return std::to_string(d.vbid);
    // The column's last character picks the slot, e.g. "upittab3" gives '3'-'1' = 2. A last
    // character below '1' wraps to a huge value and fails the next test.
    const size_t n = static_cast<size_t>(column.back() - '1');
    if (n >= 4) return {};
    if (column.starts_with("imetabele")) return d.tables[n];
    if (column.starts_with("upittab")) return d.queries[n];
    if (column.starts_with("atrvezesat")) return d.links[n];
    return {};
}

// Accepts only columns from the editable list and texts within the column's width in characters.
// Every value but vbid is written as a quoted, escaped string.
void saveDefinitionField(TDM_firma& catalogue, int id, const std::string& column, const std::string& value) {
    const std::vector<std::string>& editable = editableDefinitionColumns();
    if (std::find(editable.begin(), editable.end(), column) == editable.end())
        throw std::invalid_argument("Kolonu " + column + " nije moguće mijenjati!");
    if (characters(value) > widthOf(column))
        throw std::invalid_argument("Tekst u koloni " + column + " smije imati najviše " + std::to_string(widthOf(column)) +
                                    " znakova!");
    const std::string ex = catalogue.names().ex;
    db::Connection& connection = catalogue.MyConnection1();
    std::string literal = "\"" + escapeSqlString(value) + "\"";
    if (column == "vbid") {
        // One to three digits and an existing vbaze id are required before the value goes into SQL
        // unquoted.
        const bool digits = !value.empty() && value.size() < 4 &&
                            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || connection.scalar("select count(*) from " + ex + ".vbaze where id=" + value).asInt() == 0)
            throw std::invalid_argument("vbid mora biti broj jedne od baza podataka (tabela vbaze)!");
        literal = value;
    }
    connection.execute("update " + ex + ".prenos set " + column + "=" + literal + " where id=" + std::to_string(id));
}

std::string installDefaultDefinitions(TDM_firma& catalogue) {
    // A family-folder copy of the shipped script is made when missing, with errors ignored. The
    // statements, however, are run from the shipped script itself.
    const std::filesystem::path own = familySubfolder("tabele") / "prenos.sql";
    std::error_code ignored;
    if (!std::filesystem::exists(own, ignored)) {
        const std::filesystem::path shipped = findShippedFile("tabele/prenos.sql");
        if (!shipped.empty()) std::filesystem::copy_file(shipped, own, ignored);
    }
    const std::filesystem::path file = findShippedFile("tabele/prenos.sql");
    // Failures come back as "GREŠKA! …" text instead of an exception; only db::DbError is caught
    // below.
    if (file.empty() || !std::ifstream(file, std::ios::binary)) return "GREŠKA! Nema fajla tabele/prenos.sql";
    try {
        db::ConnectionParams params = catalogue.connectionParams();
        params.database = catalogue.names().ex;
        db::Connection connection(params);
        // A rerun reads the script again from its start.
        db::runTransaction(connection, [&] {
            std::ifstream in(file, std::ios::binary);
            db::runScript(connection, in, db::OnError::Stop);
        });
        return "OK";
    } catch (const db::DbError& e) {
        return std::string("GREŠKA! ") + e.what();
    }
}

std::string ensureDefaultDefinitions(TDM_firma& catalogue) {
    const long long rows =
        catalogue.MyConnection1().scalar("select count(*) from " + catalogue.names().ex + ".prenos").asInt();
    // Returns an empty string when definitions already exist, else the installer's "OK" or error
    // text.
    return rows == 0 ? installDefaultDefinitions(catalogue) : std::string();
}

}  // namespace tarvo
