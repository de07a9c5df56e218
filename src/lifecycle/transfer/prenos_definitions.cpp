#include "lifecycle/transfer/prenos_definitions.h"

#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/script.h"
#include "util/paths.h"
#include "util/sqltext.h"

namespace tarvo {

std::vector<PrenosDefinition> loadDefinitions(TDM_firma& catalogue, const std::string& vrsta) {
    const std::string ex = catalogue.names().ex;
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
            if (n > 0) d.links[n] = rows.at(i, "atrvezesat" + std::to_string(n + 1)).asString();
        }
        definitions.push_back(std::move(d));
    }
    return definitions;
}

std::string installDefaultDefinitions(TDM_firma& catalogue) {
    const std::filesystem::path own = familySubfolder("tabele") / "prenos.sql";
    std::error_code ignored;
    if (!std::filesystem::exists(own, ignored)) {
        const std::filesystem::path shipped = findShippedFile("tabele/prenos.sql");
        if (!shipped.empty()) std::filesystem::copy_file(shipped, own, ignored);
    }
    const std::filesystem::path file = findShippedFile("tabele/prenos.sql");
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) return "GREŠKA! Nema fajla tabele/prenos.sql";
    try {
        db::ConnectionParams params = catalogue.connectionParams();
        params.database = catalogue.names().ex;
        db::Connection connection(params);
        db::Transaction transaction(connection);
        db::runScript(connection, in, db::OnError::Stop);
        transaction.commit();
        return "OK";
    } catch (const db::DbError& e) {
        return std::string("GREŠKA! ") + e.what();
    }
}

std::string ensureDefaultDefinitions(TDM_firma& catalogue) {
    const long long rows =
        catalogue.MyConnection1().scalar("select count(*) from " + catalogue.names().ex + ".prenos").asInt();
    return rows == 0 ? installDefaultDefinitions(catalogue) : std::string();
}

}  // namespace tarvo
